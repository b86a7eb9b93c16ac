#include "import/views/ImportViews.h"

#include "app/AppController.h"
#include "import/ImportReader.h"
#include "import/views/BackupsSection.h"
#include "import/views/ImportButton.h"
#include "import/views/ImportView.h"
#include "platform/Platform.h"
#include "selfcheck/views/PreviewRenderer.h"
#include "settings/views/SettingsCards.h"
#include "storage/Database.h"

namespace ImportViews {
namespace {

// A Toggl Track export of three good rows and one with an unreadable date.
const QString sample = QStringLiteral(
    "User,Email,Client,Project,Task,Description,Billable,Start date,Start time,End date,End time,Duration\n"
    "J,j@example.org,Atelier Karvel,Refonte du site,,Maquette accueil,Yes,2026-10-05,09:00:00,2026-10-05,10:30:00,"
    "01:30:00\n"
    "J,j@example.org,Studio Brume,Maquettes appli,,Écrans v2,Yes,2026-10-05,11:00:00,2026-10-05,12:15:00,01:15:00\n"
    "J,j@example.org,,Prospection,,Appels,No,2026-10-05,14:00:00,2026-10-05,14:45:00,00:45:00\n"
    "J,j@example.org,Atelier Karvel,Refonte du site,,,Yes,pas une date,,,,\n");

}

void registerViews() {
    SettingsCards::registerCard(SettingsCards::Slot::backups, [](const ShellServices&) -> QWidget* {
        return new BackupsSection(Database::defaultURL(), Platform::shared().relauncher(), [] {
            if (AppController* app = AppController::shared())
                app->requestQuit();
        });
    });
    SettingsCards::registerCard(SettingsCards::Slot::importButton, [](const ShellServices& services) -> QWidget* {
        return services.workspace ? new ImportButton(*services.workspace) : nullptr;
    });
    PreviewRenderer::registerView(PreviewRenderer::Route::Kind::import,
                                  [](const PreviewRenderer::Route&, const ShellServices& services) -> QWidget* {
                                      const auto preview = ImportReader::preview(sample);
                                      if (!services.workspace || !preview)
                                          return nullptr;
                                      return new ImportView(*services.workspace, *preview,
                                                            QStringLiteral("toggl-octobre.csv"));
                                  });
}

}

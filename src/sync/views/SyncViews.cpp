#include "sync/views/SyncViews.h"

#include "settings/views/SettingsCards.h"
#include "sync/SyncSetup.h"
#include "sync/views/SyncSettingsSection.h"

namespace SyncViews {

void registerViews() {
    SettingsCards::registerCard(SettingsCards::Slot::sync, [](const ShellServices&) -> QWidget* {
        return new SyncSettingsSection(SyncSetup::shared());
    });
}

}

// The recorded-data card, the data card and the sidebar's footer say where the
// data stay: this computer alone, or also the user's own sync server while sync
// is switched on.
#include "app/AppModel.h"
#include "app/ShellServices.h"
#include "app/Sidebar.h"
#include "app/ui/KitLabel.h"
#include "app/ui/SettingsSection.h"
#include "settings/views/DataSection.h"
#include "platform/Settings.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeSecretStore.h"
#include "settings/views/PreferenceCards.h"
#include "sync/CloudSync.h"
#include "sync/SyncSetup.h"
#include "sync/views/SyncSettingsSection.h"

#include "CardTestHelpers.h"
#include "LanguageScope.h"
#include "TempDatabase.h"

#include <memory>

namespace {

const QString here = QStringLiteral("Tout reste sur cet ordinateur. Aucun compte, aucune statistique d'usage.");
const QString hereAndServer = QStringLiteral("Tout reste sur cet ordinateur et sur votre serveur de synchronisation. "
                                             "Aucun compte, aucune statistique d'usage.");

class RecordedDataCard : public ::testing::Test {
protected:
    void SetUp() override { SecretStore::setShared(&secrets); }
    void TearDown() override {
        CloudSync::setShared(nullptr);
        SecretStore::setShared(nullptr);
    }
    static QString location(QWidget& card) {
        auto* line = find<QWidget>(card, "dataLocation");
        if (!line)
            return QString();
        auto* label = line->findChild<KitLabel*>();
        return label ? label->text() : QString();
    }
    LanguageScope language;
    TemporarySettings temp;
    FakePlatform platform;
    FakeSecretStore secrets;
    TempDatabase database;
};

}

TEST_F(RecordedDataCard, WithoutSyncTheDataStaysOnThisComputer) {
    std::unique_ptr<QWidget> card(PreferenceCards::recordedData());
    EXPECT_EQ(location(*card), here);
}

TEST_F(RecordedDataCard, TheLineFollowsTheSyncSwitch) {
    SyncSetup setup(database.db());
    CloudSync::setShared(&setup.sync());
    SyncSettingsSection syncCard(&setup);
    std::unique_ptr<QWidget> card(PreferenceCards::recordedData());
    const struct {
        bool on;
        QString line;
    } steps[] = {{false, here}, {true, hereAndServer}, {false, here}, {true, hereAndServer}};
    for (const auto& step : steps) {
        syncCard.setEnabledByUser(step.on);
        ASSERT_EQ(syncCard.error(), QString());
        // The card on screen follows at once; one made afresh reads the same.
        EXPECT_EQ(location(*card), step.line) << step.on;
        std::unique_ptr<QWidget> fresh(PreferenceCards::recordedData());
        EXPECT_EQ(location(*fresh), step.line) << step.on;
    }
}

TEST_F(RecordedDataCard, TheDataCardAndTheSidebarFollowTheSyncSwitch) {
    SyncSetup setup(database.db());
    CloudSync::setShared(&setup.sync());
    SyncSettingsSection syncCard(&setup);
    AppModel model;
    Sidebar sidebar(model);
    DataSection data{ShellServices{}};
    const auto footer = [&] {
        auto* box = sidebar.findChild<QWidget*>(QStringLiteral("sidebarFooter"));
        return box ? box->findChild<KitLabel*>()->text() : QString();
    };
    const auto subtitle = [&] { return data.findChild<SettingsSection*>()->subtitleLabel()->text(); };
    for (const bool on : {false, true, false}) {
        SCOPED_TRACE(on);
        syncCard.setEnabledByUser(on);
        ASSERT_EQ(syncCard.error(), QString());
        EXPECT_EQ(footer(), on ? QStringLiteral("Ici et sur votre serveur") : QStringLiteral("Vos données restent ici"));
        EXPECT_EQ(sidebar.findChild<QWidget*>(QStringLiteral("sidebarFooter"))->toolTip().isEmpty(), !on);
        EXPECT_EQ(subtitle().contains(QStringLiteral("serveur de synchronisation")), on) << subtitle().toStdString();
        EXPECT_TRUE(subtitle().contains(QStringLiteral("sur cet ordinateur")));
    }
}

// Titles are read under X11 and under the Wayland desktops that tell them; the
// card says so rather than naming X11 alone.
TEST_F(RecordedDataCard, TheTitleLineNamesEverySessionThatReadsTitles) {
    std::unique_ptr<QWidget> card(PreferenceCards::recordedData());
    QString line;
    for (auto* label : card->findChildren<KitLabel*>())
        if (label->text().startsWith(QStringLiteral("Le titre de la fenêtre active")))
            line = label->text();
    EXPECT_EQ(line, QStringLiteral("Le titre de la fenêtre active, sous X11 et sous Wayland avec GNOME (par l'extension "
                                   "d'Orvalie), KDE ou un compositeur wlroots (Sway…)."));
}

#include "app/AppModel.h"
#include "app/ui/Appearance.h"
#include "app/Updater.h"
#include "app/ui/AppIcon.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Pill.h"
#include "app/ui/SoftButton.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SoftButton.h"
#include "app/ui/StatusDot.h"
#include "app/ui/Switch.h"
#include "platform/Settings.h"
#include "platform/fake/FakePlatform.h"
#include "platform/fake/FakeSystemAppearance.h"
#include "settings/views/PreferenceCards.h"
#include "settings/views/SettingsView.h"
#include "storage/Format.h"

#include "CardTestHelpers.h"
#include "LanguageScope.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

class SettingsCardsTest : public ::testing::Test {
protected:
    TemporarySettings temp;
    Settings& prefs() { return temp.settings(); }
};

}

TEST_F(SettingsCardsTest, HeaderNamesTheGroup) {
    EXPECT_EQ(SettingsView::headerTitle(SettingsGroup::data), QStringLiteral("Réglages · Données"));
    EXPECT_EQ(SettingsView::headerTitle(SettingsGroup::tracking), QStringLiteral("Réglages · Suivi"));
}

TEST_F(SettingsCardsTest, IdleDelayShowsTheReadersValueAndWritesOnlyWhenPicked) {
    const struct {
        QVariant stored;
        QVariant shown;
    } cases[] = {{QVariant(), 300.0}, {0.0, 300.0}, {-4.0, 300.0}, {600.0, 600.0}, {450.0, 450.0}};
    for (const auto& c : cases) {
        if (c.stored.isValid())
            prefs().setValue(QStringLiteral("idleSeconds"), c.stored);
        else
            prefs().remove(QStringLiteral("idleSeconds"));
        std::unique_ptr<QWidget> card(PreferenceCards::tracking());
        auto* control = find<SegmentedControl>(*card, "idleSeconds");
        ASSERT_NE(control, nullptr);
        int selected = -1;
        for (int i = 0; i < control->options().size(); ++i)
            if (control->isSelected(i))
                selected = i;
        if (c.shown.toDouble() == 450.0)
            EXPECT_EQ(selected, -1);
        else
            EXPECT_EQ(control->options().value(selected).value.toDouble(), c.shown.toDouble());
        EXPECT_EQ(prefs().contains(QStringLiteral("idleSeconds")), c.stored.isValid());
    }
    std::unique_ptr<QWidget> card(PreferenceCards::tracking());
    card->resize(600, 200);
    auto* control = find<SegmentedControl>(*card, "idleSeconds");
    control->resize(control->sizeHint().expandedTo(QSize(320, 28)));
    pick(*control, 120.0);
    EXPECT_EQ(prefs().doubleValue(QStringLiteral("idleSeconds"), 0), 120.0);
}

TEST_F(SettingsCardsTest, WorkRhythmDefaultsAndWrites) {
    std::unique_ptr<QWidget> card(PreferenceCards::work());
    auto* breaks = find<QComboBox>(*card, "breakEveryMinutes");
    auto* away = find<QComboBox>(*card, "awayPromptMinutes");
    EXPECT_EQ(breaks->currentData().toInt(), 60);
    EXPECT_EQ(breaks->count(), 5);
    EXPECT_EQ(breaks->itemText(0), QStringLiteral("Jamais"));
    EXPECT_EQ(breaks->itemText(2), QStringLiteral("45 min de travail"));
    EXPECT_EQ(away->currentData().toInt(), 10);
    EXPECT_TRUE(switchOf(*card, "callPrompt")->isChecked());
    EXPECT_FALSE(switchOf(*card, "workHoursEnabled")->isChecked());
    auto* hoursRow = find<QWidget>(*card, "workHoursRow");
    EXPECT_FALSE(hoursRow->isVisibleTo(card.get()));
    for (const char* key : {"breakEveryMinutes", "awayPromptMinutes", "callPrompt", "workHoursEnabled"})
        EXPECT_FALSE(prefs().contains(QString::fromLatin1(key))) << key;

    switchOf(*card, "workHoursEnabled")->click();
    EXPECT_TRUE(hoursRow->isVisibleTo(card.get()));
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("workHoursEnabled"), false));
    EXPECT_EQ(find<QComboBox>(*card, "workHoursStart")->currentData().toInt(), 8);
    EXPECT_EQ(find<QComboBox>(*card, "workHoursEnd")->currentData().toInt(), 19);
    EXPECT_FALSE(prefs().contains(QStringLiteral("workDays")));
    EXPECT_FALSE(prefs().contains(QStringLiteral("workHoursStart")));

    choose(*breaks, 45);
    choose(*away, 0);
    choose(*find<QComboBox>(*card, "workHoursStart"), 9);
    choose(*find<QComboBox>(*card, "workHoursEnd"), 17);
    switchOf(*card, "callPrompt")->click();
    EXPECT_EQ(prefs().intValue(QStringLiteral("breakEveryMinutes"), -1), 45);
    EXPECT_EQ(prefs().intValue(QStringLiteral("awayPromptMinutes"), -1), 0);
    EXPECT_EQ(prefs().intValue(QStringLiteral("workHoursStart"), -1), 9);
    EXPECT_EQ(prefs().intValue(QStringLiteral("workHoursEnd"), -1), 17);
    EXPECT_FALSE(prefs().boolValue(QStringLiteral("callPrompt"), true));
}

TEST_F(SettingsCardsTest, WorkDaysTapsAndTheEmptyWarning) {
    prefs().setValue(QStringLiteral("workHoursEnabled"), true);
    std::unique_ptr<QWidget> card(PreferenceCards::work());
    auto* warning = find<KitLabel>(*card, "noWorkDay");
    EXPECT_FALSE(warning->isVisibleTo(card.get()));
    find<QAbstractButton>(*card, "weekday-1")->click();  // Sunday in
    find<QAbstractButton>(*card, "weekday-2")->click();  // Monday out
    EXPECT_EQ(prefs().intList(QStringLiteral("workDays")), (QList<int>{1, 3, 4, 5, 6}));
    for (int day : {1, 3, 4, 5, 6})
        find<QAbstractButton>(*card, qPrintable(QStringLiteral("weekday-%1").arg(day)))->click();
    EXPECT_EQ(prefs().intList(QStringLiteral("workDays")), QList<int>{});
    EXPECT_TRUE(warning->isVisibleTo(card.get()));
}

TEST_F(SettingsCardsTest, OutOfRangeValuesShowNoEntryAndStay) {
    prefs().setValue(QStringLiteral("breakEveryMinutes"), 20);
    prefs().setValue(QStringLiteral("awayPromptMinutes"), 20);
    prefs().setValue(QStringLiteral("workHoursStart"), 4);
    prefs().setValue(QStringLiteral("workHoursEnd"), 24);
    prefs().setValue(QStringLiteral("workHoursEnabled"), true);
    std::unique_ptr<QWidget> card(PreferenceCards::work());
    auto* breaks = find<QComboBox>(*card, "breakEveryMinutes");
    EXPECT_EQ(breaks->currentData().toInt(), 20);
    EXPECT_EQ(breaks->count(), 6);
    EXPECT_EQ(find<QComboBox>(*card, "awayPromptMinutes")->currentIndex(), -1);
    EXPECT_EQ(find<QComboBox>(*card, "workHoursStart")->currentIndex(), -1);
    EXPECT_EQ(find<QComboBox>(*card, "workHoursEnd")->currentIndex(), -1);
    EXPECT_EQ(prefs().intValue(QStringLiteral("awayPromptMinutes"), 0), 20);
    EXPECT_EQ(prefs().intValue(QStringLiteral("workHoursEnd"), 0), 24);
}

TEST_F(SettingsCardsTest, NotificationTogglesWriteTheirOwnKey) {
    std::unique_ptr<QWidget> card(PreferenceCards::notifications());
    EXPECT_TRUE(switchOf(*card, "dailyReviewReminder")->isChecked());
    EXPECT_TRUE(switchOf(*card, "weeklyRecap")->isChecked());
    switchOf(*card, "dailyReviewReminder")->click();
    EXPECT_FALSE(prefs().boolValue(QStringLiteral("dailyReviewReminder"), true));
    EXPECT_FALSE(prefs().contains(QStringLiteral("weeklyRecap")));
}

TEST_F(SettingsCardsTest, UnavailableServicesKeepTheirKeys) {
    prefs().setValue(QStringLiteral("showCalendarEvents"), true);
    std::unique_ptr<QWidget> calendar(PreferenceCards::calendar(nullptr));
    EXPECT_TRUE(switchOf(*calendar, "showCalendarEvents")->isChecked());
    EXPECT_FALSE(find<DescribedToggle>(*calendar, "showCalendarEvents")->isEnabled());
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("showCalendarEvents"), false));
}

TEST_F(SettingsCardsTest, LoginSwitchEndsOnTheSystemsState) {
    FakePlatform platform;
    platform.login.enabled = true;
    std::unique_ptr<QWidget> card(PreferenceCards::general());
    Switch* login = switchOf(*card, "opensAtLogin");
    auto* refusal = find<KitLabel>(*card, "loginError");
    EXPECT_TRUE(login->isChecked());
    login->click();
    EXPECT_FALSE(platform.login.enabled);
    EXPECT_FALSE(login->isChecked());
    EXPECT_FALSE(refusal->isVisibleTo(card.get()));

    platform.login.failure = QStringLiteral("Le système a refusé : disque plein");
    login->click();
    EXPECT_FALSE(login->isChecked());
    EXPECT_TRUE(refusal->isVisibleTo(card.get()));
    EXPECT_EQ(refusal->text(), *platform.login.failure);

    platform.login.failure.reset();
    login->click();
    EXPECT_TRUE(login->isChecked());
    EXPECT_FALSE(refusal->isVisibleTo(card.get()));
}

TEST_F(SettingsCardsTest, AppearanceAppliesAtOnceAndCurrencyWritesOnlyWhenChosen) {
    Appearance::instance().setSystemSource(std::make_unique<FakeSystemAppearance>(false));
    FakePlatform platform;
    prefs().setValue(QStringLiteral("appearance"), QString());
    std::unique_ptr<QWidget> card(PreferenceCards::general());
    card->resize(900, 400);
    auto* appearance = find<SegmentedControl>(*card, "appearance");
    appearance->resize(330, appearance->sizeHint().height());
    EXPECT_EQ(appearance->value().toString(), QStringLiteral("system"));
    pick(*appearance, QStringLiteral("system"));
    EXPECT_EQ(prefs().stringValue(QStringLiteral("appearance"), QStringLiteral("?")), QString());
    pick(*appearance, QStringLiteral("dark"));
    EXPECT_EQ(prefs().stringValue(QStringLiteral("appearance")), QStringLiteral("dark"));
    EXPECT_TRUE(Appearance::instance().isDark());
    pick(*appearance, QStringLiteral("system"));
    EXPECT_EQ(prefs().stringValue(QStringLiteral("appearance")), QStringLiteral("system"));
    EXPECT_FALSE(Appearance::instance().isDark());

    auto* currency = find<QComboBox>(*card, "currency");
    EXPECT_EQ(currency->count(), 5);
    EXPECT_EQ(currency->currentData().toString(), Format::currency());
    EXPECT_FALSE(prefs().contains(QStringLiteral("currency")));
    choose(*currency, QStringLiteral("CHF"));
    EXPECT_EQ(prefs().stringValue(QStringLiteral("currency")), QStringLiteral("CHF"));
    EXPECT_EQ(Format::currency(), QStringLiteral("CHF"));
}

// The picker names each currency in the interface language, the dollar and the
// pound as well as the franc.
TEST_F(SettingsCardsTest, CurrencyPickerNamesEveryCurrencyInTheInterfaceLanguage) {
    FakePlatform platform;
    const struct {
        const char* language;
        QStringList labels;
    } cases[] = {{"fr",
                  {QStringLiteral("EUR (euro)"), QStringLiteral("USD (dollar des États-Unis)"),
                   QStringLiteral("GBP (livre sterling)"), QStringLiteral("CHF (franc suisse)"),
                   QStringLiteral("CAD (dollar canadien)")}},
                 {"en",
                  {QStringLiteral("EUR (Euro)"), QStringLiteral("USD (US Dollar)"), QStringLiteral("GBP (British Pound)"),
                   QStringLiteral("CHF (Swiss Franc)"), QStringLiteral("CAD (Canadian Dollar)")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageScope language(QString::fromLatin1(c.language));
        std::unique_ptr<QWidget> card(PreferenceCards::general());
        auto* currency = find<QComboBox>(*card, "currency");
        ASSERT_NE(currency, nullptr);
        QStringList labels;
        for (int i = 0; i < currency->count(); ++i)
            labels << currency->itemText(i);
        EXPECT_EQ(labels.join(QStringLiteral(", ")).toStdString(), c.labels.join(QStringLiteral(", ")).toStdString());
    }
}

TEST_F(SettingsCardsTest, PageRebuildsItsCardsFresh) {
    AppModel model;
    ShellServices services;
    services.model = &model;
    for (SettingsGroup group : SettingsGroups::all) {
        SettingsView view(services, group);
        EXPECT_GE(view.findChildren<QWidget*>().size(), 1);
    }
    SettingsView notifications(services, SettingsGroup::notifications);
    EXPECT_NE(notifications.findChild<DescribedToggle*>(QStringLiteral("weeklyRecap")), nullptr);
    EXPECT_EQ(notifications.findChild<DescribedToggle*>(QStringLiteral("callPrompt")), nullptr);
}

TEST_F(SettingsCardsTest, PermissionsFollowTheRecordersOwnProbe) {
    FakePlatform platform;
    {
        std::unique_ptr<QWidget> card(PreferenceCards::permissions());
        EXPECT_TRUE(find<QWidget>(*card, "permissionsCompact")->isVisibleTo(card.get()));
        EXPECT_FALSE(find<QWidget>(*card, "permissionsDetails")->isVisibleTo(card.get()));
    }
    platform.front.state = Availability::no(QStringLiteral("Session Wayland : le titre des fenêtres n'est pas lisible."));
    std::unique_ptr<QWidget> card(PreferenceCards::permissions());
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("permissionsCompact")), nullptr);
    EXPECT_TRUE(find<QWidget>(*card, "permissionsDetails")->isVisibleTo(card.get()));
    bool reasonShown = false;
    for (KitLabel* label : card->findChildren<KitLabel*>())
        reasonShown = reasonShown || label->text() == platform.front.state.reason;
    EXPECT_TRUE(reasonShown);
}

// A desktop's extension answers after the card was built: the card follows.
TEST_F(SettingsCardsTest, PermissionsFollowAnAnswerThatComesLater) {
    FakePlatform platform;
    std::unique_ptr<QWidget> card(PreferenceCards::permissions());
    EXPECT_NE(card->findChild<QWidget*>(QStringLiteral("permissionsCompact")), nullptr);
    platform.extension.current = DesktopExtension::State::notInstalled;
    platform.front.state = Availability::no(DesktopExtension::missingText(platform.extension.current));
    Q_EMIT platform.front.availabilityChanged();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("permissionsCompact")), nullptr);
    EXPECT_EQ(find<StatusDot>(*card, "titlesStatus")->label(), DesktopExtension::stateText(platform.extension.current));
    EXPECT_TRUE(find<SoftButton>(*card, "installExtension")->isVisibleTo(card.get()));
}

// Each browser row starts with the browser's icon.
TEST_F(SettingsCardsTest, BrowserRowsStartWithTheirIcon) {
    FakePlatform platform;
    platform.apps.apps.insert(QStringLiteral("org.mozilla.firefox"), {QStringLiteral("Firefox"), std::nullopt});
    platform.apps.apps.insert(QStringLiteral("org.chromium.Chromium"), {QStringLiteral("Chromium"), std::nullopt});
    std::unique_ptr<QWidget> card(PreferenceCards::permissions());
    card->resize(900, 600);
    find<QWidget>(*card, "permissionsDetails")->show();
    QCoreApplication::processEvents();
    QStringList shown;
    for (AppIcon* icon : card->findChildren<AppIcon*>(QStringLiteral("browserIcon"))) {
        shown << icon->bundleID().value_or(QString());
        EXPECT_EQ(icon->sizeHint(), QSize(22, 22));
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("org.chromium.Chromium"), QStringLiteral("org.mozilla.firefox")}));
    for (KitLabel* name : card->findChildren<KitLabel*>()) {
        if (name->text() != QLatin1String("Firefox"))
            continue;
        for (AppIcon* icon : card->findChildren<AppIcon*>(QStringLiteral("browserIcon")))
            if (icon->bundleID() == QStringLiteral("org.mozilla.firefox")) {
                EXPECT_LT(icon->mapTo(card.get(), QPoint()).x(), name->mapTo(card.get(), QPoint()).x());
            }
    }
}

// Firefox's row holds the switch that allows reading its front tab; the other
// browsers keep their window title and say so.
TEST_F(SettingsCardsTest, FirefoxRowSwitchesTheReadingOfItsTab) {
    FakePlatform platform;
    platform.apps.apps.insert(QStringLiteral("org.mozilla.firefox"), {QStringLiteral("Firefox"), std::nullopt});
    platform.apps.apps.insert(QStringLiteral("org.chromium.Chromium"), {QStringLiteral("Chromium"), std::nullopt});
    std::unique_ptr<QWidget> card(PreferenceCards::permissions());
    const QList<Switch*> switches = card->findChildren<Switch*>(QStringLiteral("readFirefoxTab"));
    ASSERT_EQ(switches.size(), 1);
    Switch* read = switches.front();
    EXPECT_FALSE(read->isChecked());
    read->click();
    EXPECT_EQ(prefs().stringList(QStringLiteral("enabledBrowsers")), QStringList{QStringLiteral("org.mozilla.firefox")});
    read->click();
    EXPECT_TRUE(prefs().stringList(QStringLiteral("enabledBrowsers")).isEmpty());
    int unread = 0;
    for (StatusDot* dot : card->findChildren<StatusDot*>())
        unread += dot->label().startsWith(QStringLiteral("Onglet non lu")) ? 1 : 0;
    EXPECT_EQ(unread, 1);  // Chromium's
    // Shown again, the card reads the stored choice.
    prefs().setValue(QStringLiteral("enabledBrowsers"), QStringList{QStringLiteral("org.mozilla.firefox")});
    card.reset(PreferenceCards::permissions());
    EXPECT_TRUE(find<Switch>(*card, "readFirefoxTab")->isChecked());
}

// The card names the folder Firefox's session is read from, and says so when
// Firefox is allowed but no session file is there to read.
TEST_F(SettingsCardsTest, FirefoxCardNamesTheFolderReadAndAMissingSession) {
    FakePlatform platform;
    platform.apps.apps.insert(QStringLiteral("org.mozilla.firefox"), {QStringLiteral("Firefox"), std::nullopt});
    platform.details.sessions.places = {QDir::homePath() + QStringLiteral("/.config/mozilla/firefox")};
    platform.details.sessions.profilesFound = true;
    platform.details.sessions.sessionFound = false;
    std::unique_ptr<QWidget> card(PreferenceCards::permissions());
    const QString help = find<KitLabel>(*card, "browsersHelp")->text();
    EXPECT_TRUE(help.contains(QStringLiteral("(~/.config/mozilla/firefox)"))) << help.toStdString();
    EXPECT_FALSE(help.contains(QStringLiteral("~/.mozilla/firefox"))) << help.toStdString();
    const auto missing = [&] {
        int shown = 0;
        for (StatusDot* dot : card->findChildren<StatusDot*>(QStringLiteral("firefoxSessionMissing"))) {
            EXPECT_EQ(dot->label(), QStringLiteral("Aucune session de Firefox trouvée\u202f: ses onglets restent sans site."));
            shown += dot->isHidden() ? 0 : 1;
        }
        return shown;
    };
    EXPECT_EQ(missing(), 0) << "Firefox not allowed: nothing to say";
    find<Switch>(*card, "readFirefoxTab")->click();
    EXPECT_EQ(missing(), 1);
    // Shown again while allowed: the short line says it too.
    card.reset(PreferenceCards::permissions());
    EXPECT_GE(missing(), 1);
    // A session found: all is well.
    platform.details.sessions.sessionFound = true;
    card.reset(PreferenceCards::permissions());
    EXPECT_EQ(missing(), 0);
}

// The updates card: this build's version and build number, and the line that
// says where new versions come from; no switch or button that could never act.
TEST_F(SettingsCardsTest, UpdatesShowTheBuildsVersionAndWhereUpdatesComeFrom) {
    std::unique_ptr<QWidget> card(PreferenceCards::updates());
    card->resize(900, card->sizeHint().height());
    card->show();
    QCoreApplication::processEvents();
    auto* pill = card->findChild<Pill*>();
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->text(), QStringLiteral("Version %1 (%2)").arg(Updater::shortVersion(), Updater::buildNumber()));
    EXPECT_FALSE(Updater::shortVersion().isEmpty());
    EXPECT_FALSE(Updater::buildNumber().isEmpty());
    EXPECT_EQ(card->findChild<SoftButton*>(), nullptr);
    EXPECT_EQ(card->findChild<DescribedToggle*>(), nullptr);
    EXPECT_EQ(card->findChildren<Switch*>().size(), 0);
    bool noteShown = false;
    for (const KitLabel* label : card->findChildren<KitLabel*>())
        noteShown = noteShown || (label->isVisible() && label->text() == Updater::manualUpdateText());
    EXPECT_TRUE(noteShown);
}

// GNOME under Wayland: the card shows the extension's state and installs it.
TEST_F(SettingsCardsTest, PermissionsInstallTheGnomeExtensionAndSayWhenItLoads) {
    FakePlatform platform;
    platform.extension.current = DesktopExtension::State::installed;
    platform.front.state = Availability::no(DesktopExtension::missingText(platform.extension.current));
    std::unique_ptr<QWidget> card(PreferenceCards::permissions());
    auto* dot = find<StatusDot>(*card, "titlesStatus");
    EXPECT_EQ(dot->label(), DesktopExtension::stateText(DesktopExtension::State::installed));
    auto* install = find<SoftButton>(*card, "installExtension");
    EXPECT_TRUE(install->isVisibleTo(card.get()));
    install->click();
    EXPECT_EQ(platform.extension.installs, 1);
    EXPECT_FALSE(install->isVisibleTo(card.get()));
    EXPECT_EQ(dot->label(), DesktopExtension::stateText(DesktopExtension::State::enabled));
    bool sentenceShown = false;
    for (KitLabel* label : card->findChildren<KitLabel*>())
        sentenceShown = sentenceShown || label->text().contains(DesktopExtension::loginSentence());
    EXPECT_TRUE(sentenceShown);

    // Elsewhere nothing is offered.
    platform.extension.current = DesktopExtension::State::notNeeded;
    std::unique_ptr<QWidget> other(PreferenceCards::permissions());
    EXPECT_FALSE(find<SoftButton>(*other, "installExtension")->isVisibleTo(other.get()));
}

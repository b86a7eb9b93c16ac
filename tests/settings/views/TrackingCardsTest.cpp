#include "app/ui/Chip.h"
#include "app/ui/KitLabel.h"
#include "app/ui/SoftButton.h"
#include "app/ui/SymbolButton.h"
#include "focus/Holidays.h"
#include "platform/Settings.h"
#include "platform/fake/FakePlatform.h"
#include "settings/views/NeverTrackSection.h"
#include "settings/views/PreferenceCards.h"

#include "CardTestHelpers.h"
#include "LanguageScope.h"

#include <QLineEdit>
#include <QMenu>
#include <memory>

namespace {

class TrackingCards : public ::testing::Test {
protected:
    Settings& prefs() { return temp.settings(); }
    QStringList stored(const char* key) { return prefs().stringList(QString::fromLatin1(key)); }
    static void enter(QLineEdit* field, const QString& text) {
        field->setText(text);
        Q_EMIT field->returnPressed();
    }
    LanguageScope language;
    TemporarySettings temp;
    FakePlatform platform;
};

}

TEST_F(TrackingCards, NeverTrackWritesWholeListsAndEmptiesItsFields) {
    // A one-entry list, as the preferences file gives it back: the entry alone.
    prefs().setValue(QStringLiteral("excludedKeywords"), QStringLiteral("banque"));
    prefs().setValue(QStringLiteral("excludedDomains"), QStringList{QStringLiteral("exemple.fr")});
    NeverTrackSection card;
    EXPECT_EQ(card.keywords(), QStringList{QStringLiteral("banque")});
    EXPECT_EQ(card.domains(), QStringList{QStringLiteral("exemple.fr")});

    enter(card.siteField(), QStringLiteral("https://WWW.Banque.example.fr/compte?x=1"));
    enter(card.siteField(), QStringLiteral("banque.example.fr"));
    EXPECT_TRUE(card.siteField()->text().isEmpty());
    EXPECT_EQ(stored("excludedDomains"), (QStringList{QStringLiteral("exemple.fr"), QStringLiteral("banque.example.fr")}));

    card.wordField()->setText(QStringLiteral("  "));
    EXPECT_FALSE(card.wordButton()->isEnabled());
    Q_EMIT card.wordField()->returnPressed();
    EXPECT_TRUE(card.wordField()->text().isEmpty());
    EXPECT_EQ(stored("excludedKeywords"), QStringList{QStringLiteral("banque")});
    card.wordField()->setText(QStringLiteral(" Médical "));
    EXPECT_TRUE(card.wordButton()->isEnabled());
    card.wordButton()->click();
    enter(card.wordField(), QStringLiteral("médical"));
    EXPECT_EQ(stored("excludedKeywords"),
              (QStringList{QStringLiteral("banque"), QStringLiteral("Médical"), QStringLiteral("médical")}));

    auto* chip = card.findChild<Chip*>(QStringLiteral("chip-exemple.fr"));
    ASSERT_NE(chip, nullptr);
    chip->removeButton()->click();
    EXPECT_EQ(stored("excludedDomains"), QStringList{QStringLiteral("banque.example.fr")});
    EXPECT_EQ(card.domains(), QStringList{QStringLiteral("banque.example.fr")});
}

TEST_F(TrackingCards, NeverTrackOffersRunningApplicationsOnly) {
    platform.running.apps = {{QStringLiteral("org.kde.krita"), QStringLiteral("Krita")},
                             {QStringLiteral("orvalie-dev"), QStringLiteral("Orvalie")},
                             {QStringLiteral("firefox-esr"), QStringLiteral("Firefox")}};
    prefs().setValue(QStringLiteral("excludedApps"), QStringList{QStringLiteral("firefox-esr")});
    NeverTrackSection card;
    card.loadRunningApps();
    QStringList offered;
    for (QAction* action : card.appMenu()->actions())
        offered.append(action->data().toString());
    EXPECT_EQ(offered, QStringList{QStringLiteral("org.kde.krita")});
    card.appMenu()->actions().front()->trigger();
    card.addApp(QStringLiteral("org.kde.krita"));
    EXPECT_EQ(stored("excludedApps"), (QStringList{QStringLiteral("firefox-esr"), QStringLiteral("org.kde.krita")}));

    platform.running.availability_ = Availability::no(QStringLiteral("Session Wayland : liste indisponible."));
    card.loadRunningApps();
    ASSERT_EQ(card.appMenu()->actions().size(), 1);
    EXPECT_FALSE(card.appMenu()->actions().front()->isEnabled());
    EXPECT_EQ(card.appMenu()->actions().front()->text(), QStringLiteral("Session Wayland : liste indisponible."));
}

TEST_F(TrackingCards, CaptureCardWritesTheTerminalAndKeepsTheOthers) {
    prefs().setValue(QStringLiteral("captureMail"), true);
    std::unique_ptr<QWidget> card(PreferenceCards::capture());
    EXPECT_FALSE(find<DescribedToggle>(*card, "captureMail")->isEnabled());
    EXPECT_TRUE(switchOf(*card, "captureMail")->isChecked());
    EXPECT_FALSE(find<DescribedToggle>(*card, "captureAITitles")->isEnabled());
    Switch* terminal = switchOf(*card, "captureTerminal");
    EXPECT_FALSE(terminal->isChecked());
    terminal->click();
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("captureTerminal"), false));
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("captureMail"), false));
    EXPECT_FALSE(prefs().contains(QStringLiteral("captureAITitles")));
}

TEST_F(TrackingCards, HolidaysShowTheCountryInForceAndWriteOnlyWhenPicked) {
    const bool builtIn = Holidays::builtInOnly;
    Holidays::builtInOnly = true;
    prefs().setValue(QStringLiteral("holidayCountry"), QStringLiteral("xx"));
    std::unique_ptr<QWidget> block(PreferenceCards::holidays(nullptr));
    auto* country = find<QComboBox>(*block, "holidayCountry");
    EXPECT_EQ(country->currentData().toString(), Holidays::country().rawValue());
    EXPECT_EQ(prefs().stringValue(QStringLiteral("holidayCountry")), QStringLiteral("xx"));
    EXPECT_EQ(block->findChild<DescribedToggle*>(QStringLiteral("holidaysFromMacCalendar")), nullptr);

    choose(*country, QStringLiteral("be"));
    EXPECT_EQ(prefs().stringValue(QStringLiteral("holidayCountry")), QStringLiteral("be"));
    EXPECT_FALSE(find<DescribedToggle>(*block, "alsaceMoselle")->isVisibleTo(block.get()));
    EXPECT_EQ(find<KitLabel>(*block, "holidayScope")->text(), QStringLiteral("Les 10 jours fériés légaux."));
    EXPECT_EQ(find<KitLabel>(*block, "holidaySource")->text(),
              QStringLiteral("Source\u202f: règles intégrées pour Belgique, calculées sur cet ordinateur. Si vous "
                             "affichez vos rendez-vous, Orvalie pourra aussi lire le calendrier «\u00a0Jours "
                             "fériés\u00a0» du système."))
        << "no calendar can be read without a calendar source";

    choose(*country, QStringLiteral("fr"));
    EXPECT_TRUE(find<DescribedToggle>(*block, "alsaceMoselle")->isVisibleTo(block.get()));
    switchOf(*block, "alsaceMoselle")->click();
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("alsaceMoselle"), false));
    EXPECT_TRUE(find<KitLabel>(*block, "holidaySource")->text().contains(QStringLiteral("France (Alsace-Moselle)")));
    EXPECT_TRUE(find<QWidget>(*block, "upcomingHolidays")->isVisibleTo(block.get()));
    Holidays::builtInOnly = builtIn;
}

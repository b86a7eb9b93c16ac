// The calendar card over a scripted calendar store: what it says about the
// calendars read, and the holiday calendar it offers as the store changes.
#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "focus/CalendarSource.h"
#include "focus/Holidays.h"
#include "focus/SystemHolidayCalendar.h"
#include "platform/Settings.h"
#include "platform/fake/FakeCalendarStore.h"
#include "platform/fake/FakeClock.h"
#include "settings/views/PreferenceCards.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"

#include "CardTestHelpers.h"
#include "LanguageScope.h"

#include <QTimeZone>
#include <memory>

namespace {

class CalendarCard : public ::testing::Test {
protected:
    CalendarCard() : clock_(0), holidays_(&store_) {
        ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris"));
        clock_.set(Format::calendar().date(2026, 6, 1, 12));
        Clock::setShared(&clock_);
        SystemHolidayCalendar::setShared(&holidays_);
        builtInOnly_ = Holidays::builtInOnly;
        Holidays::builtInOnly = false;
        temp_.settings().setValue(QStringLiteral("holidayCountry"), QStringLiteral("fr"));
        store_.setAccess(CalendarStore::Access::fullAccess);
        store_.addCalendar({QStringLiteral("work"), QStringLiteral("Travail"), false, true});
        store_.addCalendar({QStringLiteral("birthdays"), QStringLiteral("Anniversaires"), true, false});
    }
    ~CalendarCard() override {
        Holidays::builtInOnly = builtInOnly_;
        SystemHolidayCalendar::setShared(nullptr);
        Clock::setShared(nullptr);
        ProgramCalendar::setCurrentZone(std::nullopt);
    }
    // A subscribed holiday calendar with one day off in 2026, announced by the store.
    void subscribe() {
        store_.addCalendar({QStringLiteral("fr"), QStringLiteral("Jours fériés en France"), false, false});
        const double day = Format::calendar().date(2026, 7, 14);
        store_.addEvent({QStringLiteral("j"), QStringLiteral("Fête nationale"), true, day, day + 86400,
                         QStringLiteral("fr"), {}});
        store_.emitChanged();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    static QString sourceLine(QWidget& card) { return find<KitLabel>(card, "holidaySource")->text(); }

    LanguageScope language_;
    TemporarySettings temp_;
    FakeClock clock_;
    FakeCalendarStore store_;
    SystemHolidayCalendar holidays_;
    bool builtInOnly_ = true;
};

}

TEST_F(CalendarCard, TheSwitchNamesTheCalendarsReadAndFollowsTheStore) {
    CalendarSource source(&store_);
    std::unique_ptr<QWidget> card(PreferenceCards::calendar(&source));
    auto* toggle = find<DescribedToggle>(*card, "showCalendarEvents");
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_EQ(toggle->help(), QStringLiteral("Lus localement dans les calendriers du bureau («\u00a0Travail\u00a0»), "
                                             "pour compter une réunion pour un client en un clic."))
        << "birthdays are no calendar of the user's own";
    store_.addCalendar({QStringLiteral("home"), QStringLiteral("Famille"), false, true});
    store_.emitChanged();
    settle();
    EXPECT_EQ(toggle->help(), QStringLiteral("Lus localement dans les calendriers du bureau («\u00a0Travail\u00a0», "
                                             "«\u00a0Famille\u00a0»), pour compter une réunion pour un client en un "
                                             "clic."));
    toggle->toggle()->click();
    EXPECT_TRUE(temp_.settings().boolValue(QStringLiteral("showCalendarEvents"), false));
}

TEST_F(CalendarCard, WithoutACalendarServiceTheSwitchSaysWhyAndKeepsItsKey) {
    store_.setAccess(CalendarStore::Access::restricted);
    store_.reason = QStringLiteral("KDE garde ses agendas dans Akonadi.");
    temp_.settings().setValue(QStringLiteral("showCalendarEvents"), true);
    CalendarSource source(&store_);
    std::unique_ptr<QWidget> card(PreferenceCards::calendar(&source));
    auto* toggle = find<DescribedToggle>(*card, "showCalendarEvents");
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(toggle->help(), store_.reason);
    EXPECT_TRUE(sourceLine(*card).endsWith(QStringLiteral("Si vous affichez vos rendez-vous, Orvalie pourra aussi lire "
                                                          "le calendrier «\u00a0Jours fériés\u00a0» du système.")))
        << sourceLine(*card).toStdString();
    EXPECT_EQ(card->findChild<DescribedToggle*>(QStringLiteral("holidaysFromMacCalendar")), nullptr);
}

TEST_F(CalendarCard, AHolidayCalendarSubscribedWhileShownIsOfferedAndUsed) {
    CalendarSource source(&store_);
    std::unique_ptr<QWidget> card(PreferenceCards::calendar(&source));
    EXPECT_EQ(card->findChild<DescribedToggle*>(QStringLiteral("holidaysFromMacCalendar")), nullptr);
    EXPECT_EQ(sourceLine(*card),
              QStringLiteral("Source\u202f: règles intégrées pour France, calculées sur cet ordinateur. Aucun "
                             "calendrier «\u00a0Jours fériés\u00a0» n'a été trouvé dans les calendriers du bureau pour "
                             "ce pays."));

    subscribe();
    auto* use = find<DescribedToggle>(*card, "holidaysFromMacCalendar");
    ASSERT_TRUE(use);
    EXPECT_TRUE(use->isOn());
    EXPECT_EQ(sourceLine(*card), QStringLiteral("Source\u202f: calendrier «\u00a0Jours fériés en France\u00a0» du "
                                                "système, lu sur cet ordinateur."));
    EXPECT_EQ(Holidays::holidaysOfYear(2026).size(), 1);

    // Off: the preference keeps its stored name, and the built-in rules answer.
    use->toggle()->click();
    EXPECT_FALSE(temp_.settings().boolValue(QStringLiteral("holidaysFromMacCalendar"), true));
    EXPECT_EQ(sourceLine(*card),
              QStringLiteral("Source\u202f: règles intégrées pour France, calculées sur cet ordinateur."));
    EXPECT_EQ(Holidays::holidaysOfYear(2026).size(), 11);

    // Removed from the desktop: the offer goes.
    store_.removeCalendar(QStringLiteral("fr"));
    store_.emitChanged();
    settle();
    EXPECT_EQ(card->findChild<DescribedToggle*>(QStringLiteral("holidaysFromMacCalendar")), nullptr);
}

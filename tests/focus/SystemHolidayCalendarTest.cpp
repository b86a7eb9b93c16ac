#include "focus/SystemHolidayCalendar.h"
#include "platform/Settings.h"
#include "platform/fake/FakeCalendarStore.h"
#include "platform/fake/FakeClock.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

double at(int y, int m, int d, int h = 0) { return Format::calendar().date(y, m, d, h); }

// A reader over a fake store with full access, in mid-2026, with its own preferences.
class SystemHolidayCalendarTest : public ::testing::Test {
protected:
    SystemHolidayCalendarTest() : clock_(0), reader_(&store_) {
        ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris"));
        clock_.set(at(2026, 6, 1, 12));
        Clock::setShared(&clock_);
        store_.setAccess(CalendarStore::Access::fullAccess);
        choose(HolidayCountry::france);
    }
    ~SystemHolidayCalendarTest() override {
        Clock::setShared(nullptr);
        ProgramCalendar::setCurrentZone(std::nullopt);
    }
    void choose(HolidayCountry country) {
        settings_.settings().setValue(QStringLiteral("holidayCountry"), country.rawValue());
    }
    // A read-only calendar with `count` all-day events in 2026.
    void addCalendar(const QString& id, const QString& title, int count, bool writable = false,
                     bool birthdays = false) {
        store_.addCalendar({id, title, birthdays, writable});
        for (int i = 0; i < count; ++i)
            allDay(id, QStringLiteral("Jour %1").arg(i + 1), QDate(2026, 1, 1).addDays(i), 1);
    }
    void allDay(const QString& calendar, const std::optional<QString>& title, QDate first, int days) {
        const ProgramCalendar cal = Format::calendar();
        store_.addEvent({{}, title, true, cal.startOfDay(first), cal.startOfDay(first.addDays(days)), calendar, {}});
    }
    QStringList describe(const std::optional<HolidayList>& list) {
        QStringList out;
        if (!list)
            return {QStringLiteral("none")};
        for (const Holiday& h : *list)
            out << h.date.toString(Qt::ISODate) + QLatin1Char(' ') + h.name;
        return out;
    }

    TemporarySettings settings_;
    FakeClock clock_;
    FakeCalendarStore store_;
    SystemHolidayCalendar reader_;
};

struct CalendarSpec {
    const char* title;
    int count;
    bool writable = false;
    bool birthdays = false;
    const char* address = "";  // a subscription's address
};

struct ChoiceCase {
    const char* name;
    HolidayCountry country;
    std::vector<CalendarSpec> calendars;
    const char* expected;  // nullptr: none
};

TEST_F(SystemHolidayCalendarTest, ChoosesTheCalendarThatFitsTheCountry) {
    const ChoiceCase cases[] = {
        {"French title, folded", HolidayCountry::france, {{"Jours fériés en France", 3}}, "Jours fériés en France"},
        {"US as a whole word", HolidayCountry::unitedStates, {{"US Holidays", 2}}, "US Holidays"},
        {"naming beats a bigger count", HolidayCountry::unitedStates,
         {{"Russian Holidays", 9}, {"US Holidays", 1}}, "US Holidays"},
        {"another country is refused", HolidayCountry::unitedKingdom, {{"Holidays in United States", 5}}, nullptr},
        {"plain title accepted", HolidayCountry::unitedKingdom, {{"Holidays", 4}}, "Holidays"},
        {"plain loses to named", HolidayCountry::unitedKingdom, {{"Holidays", 10}, {"UK Holidays", 1}},
         "UK Holidays"},
        {"more events wins", HolidayCountry::germany, {{"Feiertage Deutschland", 5}, {"German Holidays", 9}},
         "German Holidays"},
        {"tie keeps the first", HolidayCountry::germany, {{"Feiertage Deutschland", 5}, {"German Holidays", 5}},
         "Feiertage Deutschland"},
        {"birthdays and writable never", HolidayCountry::france,
         {{"Holidays", 5, false, true}, {"Jours fériés", 5, true, false}}, nullptr},
        {"needs an all-day event this year", HolidayCountry::france, {{"Jours fériés", 0}}, nullptr},
        {"needs a holiday word", HolidayCountry::france, {{"Travail France", 5}}, nullptr},
        {"Dutch title", HolidayCountry::belgium, {{"Feestdagen in België", 3}}, "Feestdagen in België"},
        // A subscription named by the user: its address tells what it holds.
        {"holiday word in the address", HolidayCountry::france,
         {{"Abonnement", 3, false, false,
           "https://calendar.google.com/calendar/ical/fr.french%23holiday%40group.v.calendar.google.com/public/"
           "basic.ics"}},
         "Abonnement"},
        {"country in the address", HolidayCountry::unitedKingdom,
         {{"Holidays", 9}, {"Abonnement", 1, false, false,
                            "https://calendar.google.com/calendar/ical/en.uk%23holiday%40group.v.calendar.google.com/"
                            "public/basic.ics"}},
         "Abonnement"},
        {"another country in the address", HolidayCountry::france,
         {{"Abonnement", 3, false, false, "webcal://example.org/holidays/United%20States.ics"}}, nullptr},
        {"no holiday word anywhere", HolidayCountry::france,
         {{"Abonnement", 3, false, false, "https://example.org/team/planning.ics"}}, nullptr},
    };
    for (const ChoiceCase& c : cases) {
        FakeCalendarStore store;
        store.setAccess(CalendarStore::Access::fullAccess);
        SystemHolidayCalendar reader(&store);
        int n = 0;
        for (const CalendarSpec& spec : c.calendars) {
            const QString id = QStringLiteral("c%1").arg(++n);
            store.addCalendar(
                {id, QString::fromUtf8(spec.title), spec.birthdays, spec.writable, QString::fromUtf8(spec.address)});
            for (int i = 0; i < spec.count; ++i) {
                const QDate d = QDate(2026, 3, 1).addDays(i);
                store.addEvent({{}, QStringLiteral("Jour"), true, Format::calendar().startOfDay(d),
                                Format::calendar().startOfDay(d.addDays(1)), id, {}});
            }
        }
        // Events of another year do not make a calendar fit.
        store.addEvent({{}, QStringLiteral("Jour"), true, at(2027, 1, 1), at(2027, 1, 2), QStringLiteral("c1"), {}});
        choose(c.country);
        const auto title = reader.detectedTitle();
        if (c.expected)
            EXPECT_EQ(title, QString::fromUtf8(c.expected)) << c.name;
        else
            EXPECT_FALSE(title) << c.name << ": " << title.value_or(QString()).toStdString();
    }
}

TEST_F(SystemHolidayCalendarTest, ReadsAllDayHolidaysOfTheYear) {
    store_.addCalendar({QStringLiteral("h"), QStringLiteral("Jours fériés"), false, false});
    allDay(QStringLiteral("h"), QStringLiteral("Noël"), QDate(2026, 12, 25), 1);
    allDay(QStringLiteral("h"), QStringLiteral("Christmas"), QDate(2026, 12, 25), 1);
    allDay(QStringLiteral("h"), QStringLiteral("Noël"), QDate(2026, 12, 25), 1);  // adds nothing
    allDay(QStringLiteral("h"), QStringLiteral("  Fête nationale\t"), QDate(2026, 7, 14), 1);
    allDay(QStringLiteral("h"), QStringLiteral("Fête des mères"), QDate(2026, 5, 31), 1);
    allDay(QStringLiteral("h"), QStringLiteral("Halloween"), QDate(2026, 10, 31), 1);
    allDay(QStringLiteral("h"), QStringLiteral("Veille de Noël"), QDate(2026, 12, 24), 1);
    allDay(QStringLiteral("h"), QStringLiteral("Passage à l'heure d'été"), QDate(2026, 3, 29), 1);
    allDay(QStringLiteral("h"), QStringLiteral("   "), QDate(2026, 8, 1), 1);
    allDay(QStringLiteral("h"), std::nullopt, QDate(2026, 8, 2), 1);
    allDay(QStringLiteral("h"), QStringLiteral("Pont"), QDate(2026, 11, 9), 3);
    store_.addEvent({{}, QStringLiteral("Réunion"), false, at(2026, 9, 1, 10), at(2026, 9, 1, 11),
                     QStringLiteral("h"), {}});
    allDay(QStringLiteral("h"), QStringLiteral("Réveil"), QDate(2026, 12, 31), 3);

    EXPECT_EQ(describe(reader_.holidays(2026)),
              QStringList({"2026-07-14 Fête nationale", "2026-11-09 Pont", "2026-11-10 Pont", "2026-11-11 Pont",
                           "2026-12-25 Noël / Christmas", "2026-12-31 Réveil"}));
    // The event crossing the new year gives its later days to the later year.
    EXPECT_EQ(describe(reader_.holidays(2027)), QStringList({"2027-01-01 Réveil", "2027-01-02 Réveil"}));
    EXPECT_EQ(reader_.activeTitle(), QStringLiteral("Jours fériés"));
}

TEST_F(SystemHolidayCalendarTest, GatesLeaveTheBuiltInRulesInCharge) {
    addCalendar(QStringLiteral("h"), QStringLiteral("Jours fériés"), 3);
    ASSERT_TRUE(reader_.holidays(2026));

    settings_.settings().setValue(QStringLiteral("alsaceMoselle"), true);
    EXPECT_FALSE(reader_.holidays(2026));
    EXPECT_FALSE(reader_.activeTitle());
    EXPECT_EQ(reader_.detectedTitle(), QStringLiteral("Jours fériés"));
    settings_.settings().remove(QStringLiteral("alsaceMoselle"));

    settings_.settings().setValue(QStringLiteral("holidaysFromMacCalendar"), false);
    EXPECT_FALSE(reader_.holidays(2026));
    EXPECT_FALSE(reader_.activeTitle());
    settings_.settings().remove(QStringLiteral("holidaysFromMacCalendar"));

    Holidays::builtInOnly = true;
    EXPECT_FALSE(reader_.holidays(2026));
    EXPECT_FALSE(reader_.activeTitle());
    EXPECT_FALSE(reader_.detectedTitle());
    Holidays::builtInOnly = false;
    EXPECT_TRUE(reader_.holidays(2026));
}

TEST_F(SystemHolidayCalendarTest, CachesYearsAndSearchesOncePerCountry) {
    addCalendar(QStringLiteral("h"), QStringLiteral("Holidays"), 3);
    EXPECT_FALSE(reader_.holidays(2031));  // a year the calendar does not cover
    const int queries = store_.eventQueries;
    EXPECT_FALSE(reader_.holidays(2031));
    EXPECT_TRUE(reader_.holidays(2026));
    EXPECT_TRUE(reader_.holidays(2026));
    EXPECT_EQ(store_.eventQueries, queries + 1);
    EXPECT_EQ(store_.calendarListings, 1);

    // A new country searches again and drops the cached years.
    choose(HolidayCountry::germany);
    EXPECT_TRUE(reader_.holidays(2026));
    EXPECT_EQ(store_.calendarListings, 2);

    // A change in the store does the same.
    store_.emitChanged();
    EXPECT_TRUE(reader_.holidays(2026));
    EXPECT_EQ(store_.calendarListings, 3);

    reader_.invalidate();
    EXPECT_TRUE(reader_.holidays(2026));
    EXPECT_EQ(store_.calendarListings, 4);
}

TEST_F(SystemHolidayCalendarTest, AccessIsReadAtMostOnceAMinute) {
    addCalendar(QStringLiteral("h"), QStringLiteral("Jours fériés"), 3);
    EXPECT_TRUE(reader_.holidays(2026));
    store_.setAccess(CalendarStore::Access::denied);
    clock_.set(clock_.now() + 30);
    EXPECT_TRUE(reader_.holidays(2026));  // the reading is still fresh
    clock_.set(clock_.now() + 31);
    EXPECT_FALSE(reader_.holidays(2026));
    EXPECT_FALSE(reader_.detectedTitle());

    store_.setAccess(CalendarStore::Access::fullAccess);
    reader_.invalidate();
    EXPECT_TRUE(reader_.holidays(2026));
}

// The desktop's store does not know yet while its service has not answered:
// once it has, the holiday calendar is found at the next reading, not a minute later.
TEST_F(SystemHolidayCalendarTest, AnAccessNotKnownYetIsAskedAgainAtTheNextReading) {
    addCalendar(QStringLiteral("h"), QStringLiteral("Jours fériés"), 3);
    store_.setAccess(CalendarStore::Access::notDetermined);
    EXPECT_FALSE(reader_.holidays(2026));
    store_.setAccess(CalendarStore::Access::fullAccess);
    EXPECT_TRUE(reader_.holidays(2026));
    EXPECT_EQ(reader_.detectedTitle(), QStringLiteral("Jours fériés"));
}

TEST_F(SystemHolidayCalendarTest, WithoutAccessTheStoreIsNeverRead) {
    for (const auto access : {CalendarStore::Access::notDetermined, CalendarStore::Access::restricted,
                              CalendarStore::Access::denied, CalendarStore::Access::writeOnly}) {
        FakeCalendarStore store;
        store.setAccess(access);
        store.addCalendar({QStringLiteral("h"), QStringLiteral("Jours fériés"), false, false});
        SystemHolidayCalendar reader(&store);
        EXPECT_FALSE(reader.holidays(2026));
        EXPECT_FALSE(reader.activeTitle());
        EXPECT_FALSE(reader.detectedTitle());
        EXPECT_EQ(store.calendarListings + store.eventQueries, 0);
    }
}

TEST(SystemHolidayCalendarFoldTest, CaseAndDiacriticsRemoved) {
    EXPECT_EQ(SystemHolidayCalendar::fold(QStringLiteral("Jours Fériés")), QStringLiteral("jours feries"));
    EXPECT_EQ(SystemHolidayCalendar::fold(QStringLiteral("ŚWIĘTA Państwowe")), QStringLiteral("swieta panstwowe"));
    EXPECT_EQ(SystemHolidayCalendar::fold(QStringLiteral("Pyhäpäivät")), QStringLiteral("pyhapaivat"));
    EXPECT_EQ(SystemHolidayCalendar::titleWords().size(), 13);
    EXPECT_EQ(SystemHolidayCalendar::observances().size(), 57);
}

TEST(LinuxCalendarStoreTest, NeverGrantsAccess) {
    CalendarStore& store = CalendarStore::shared();
    EXPECT_NE(store.access(), CalendarStore::Access::fullAccess);
    EXPECT_TRUE(store.calendars().isEmpty());
    EXPECT_TRUE(store.events(0, 1e10).isEmpty());
    // The system's reader therefore answers nothing.
    EXPECT_FALSE(SystemHolidayCalendar::shared().holidays(2026));
    EXPECT_FALSE(SystemHolidayCalendar::shared().detectedTitle());
}

}

#include "focus/CalendarSource.h"
#include "focus/SystemHolidayCalendar.h"
#include "platform/Settings.h"
#include "platform/fake/FakeCalendarStore.h"
#include "platform/linux/LinuxCalendarStore.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"

#include <QCoreApplication>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

double at(int y, int m, int d, int h = 0, int min = 0) { return Format::calendar().date(y, m, d, h, min); }

class CalendarSourceTest : public ::testing::Test {
protected:
    CalendarSourceTest() {
        ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris"));
        store_.setAccess(CalendarStore::Access::fullAccess);
        store_.addCalendar({QStringLiteral("work"), QStringLiteral("Travail"), false, true});
        store_.addCalendar({QStringLiteral("home"), QStringLiteral("Maison"), false, true});
        settings_.settings().setValue(QStringLiteral("showCalendarEvents"), true);
    }
    ~CalendarSourceTest() override { ProgramCalendar::setCurrentZone(std::nullopt); }

    void add(const QString& id, const std::optional<QString>& title, double start, double end,
             const QString& calendar = QStringLiteral("work"), bool allDay = false) {
        store_.addEvent({id, title, allDay, start, end, calendar, {}});
    }

    TemporarySettings settings_;
    FakeCalendarStore store_;
};

TEST_F(CalendarSourceTest, TimedEventsOfTheDayClippedAndInOrder) {
    add(QStringLiteral("late"), QStringLiteral("Démo"), at(2026, 3, 10, 23), at(2026, 3, 11, 1));
    add(QStringLiteral("a"), QStringLiteral("Point A"), at(2026, 3, 10, 10), at(2026, 3, 10, 11));
    add(QStringLiteral("b"), QStringLiteral("Point B"), at(2026, 3, 10, 10), at(2026, 3, 10, 10, 30),
        QStringLiteral("home"));
    add(QStringLiteral("early"), std::nullopt, at(2026, 3, 10, 8), at(2026, 3, 10, 9));
    add(QStringLiteral("empty"), QString(), at(2026, 3, 10, 12), at(2026, 3, 10, 13));
    add(QStringLiteral("allday"), QStringLiteral("Congés"), at(2026, 3, 10), at(2026, 3, 11), QStringLiteral("home"),
        true);
    add(QStringLiteral("zero"), QStringLiteral("Rappel"), at(2026, 3, 10, 14), at(2026, 3, 10, 14));

    CalendarSource source(&store_);
    const QList<CalendarSource::Event> day = source.events(at(2026, 3, 10, 15));
    const QList<CalendarSource::Event> expected = {
        {QStringLiteral("early"), QStringLiteral("Rendez-vous"), at(2026, 3, 10, 8), at(2026, 3, 10, 9),
         QStringLiteral("Travail")},
        {QStringLiteral("a"), QStringLiteral("Point A"), at(2026, 3, 10, 10), at(2026, 3, 10, 11),
         QStringLiteral("Travail")},
        {QStringLiteral("b"), QStringLiteral("Point B"), at(2026, 3, 10, 10), at(2026, 3, 10, 10, 30),
         QStringLiteral("Maison")},
        {QStringLiteral("empty"), QString(), at(2026, 3, 10, 12), at(2026, 3, 10, 13), QStringLiteral("Travail")},
        {QStringLiteral("late"), QStringLiteral("Démo"), at(2026, 3, 10, 23), at(2026, 3, 11),
         QStringLiteral("Travail")},
    };
    EXPECT_EQ(day, expected);

    const QList<CalendarSource::Event> next = source.events(at(2026, 3, 11, 9));
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next[0].id, QStringLiteral("late"));
    EXPECT_EQ(next[0].start, at(2026, 3, 11));
    EXPECT_EQ(next[0].end, at(2026, 3, 11, 1));
}

TEST_F(CalendarSourceTest, DayOfTwentyThreeHoursWhenClocksChange) {
    add(QStringLiteral("night"), QStringLiteral("Astreinte"), at(2026, 3, 28, 22), at(2026, 3, 30, 2));
    CalendarSource source(&store_);
    const auto day = source.events(at(2026, 3, 29, 12));
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day[0].start, at(2026, 3, 29));
    EXPECT_EQ(day[0].end, at(2026, 3, 30));
    EXPECT_EQ(day[0].end - day[0].start, 23 * 3600);
}

TEST_F(CalendarSourceTest, EventWithoutIdentifierKeepsOneAcrossReadings) {
    add(QString(), QStringLiteral("Revue"), at(2026, 3, 10, 23), at(2026, 3, 11, 1));
    add(QString(), QStringLiteral("Revue"), at(2026, 3, 10, 9), at(2026, 3, 10, 10));
    CalendarSource source(&store_);
    const auto first = source.events(at(2026, 3, 10));
    const auto again = source.events(at(2026, 3, 10));
    const auto nextDay = source.events(at(2026, 3, 11));
    ASSERT_EQ(first.size(), 2);
    EXPECT_FALSE(first[0].id.isEmpty());
    EXPECT_NE(first[0].id, first[1].id);
    EXPECT_EQ(first, again);
    ASSERT_EQ(nextDay.size(), 1);
    EXPECT_EQ(nextDay[0].id, first[1].id);
}

TEST_F(CalendarSourceTest, NothingWithoutThePreferenceOrAccess) {
    add(QStringLiteral("a"), QStringLiteral("Point"), at(2026, 3, 10, 10), at(2026, 3, 10, 11));
    settings_.settings().remove(QStringLiteral("showCalendarEvents"));
    CalendarSource granted(&store_);
    EXPECT_TRUE(granted.authorized());
    EXPECT_TRUE(granted.events(at(2026, 3, 10)).isEmpty());

    settings_.settings().setValue(QStringLiteral("showCalendarEvents"), true);
    for (const auto access : {CalendarStore::Access::notDetermined, CalendarStore::Access::restricted,
                              CalendarStore::Access::denied, CalendarStore::Access::writeOnly}) {
        store_.setAccess(access);
        CalendarSource refused(&store_);
        EXPECT_FALSE(refused.authorized());
        EXPECT_TRUE(refused.events(at(2026, 3, 10)).isEmpty());
    }
}

TEST_F(CalendarSourceTest, AnsweredRequestSetsAccessAndResetsTheHolidayCalendar) {
    FakeCalendarStore holidayStore;
    holidayStore.setAccess(CalendarStore::Access::fullAccess);
    SystemHolidayCalendar reader(&holidayStore);
    SystemHolidayCalendar::setShared(&reader);
    reader.holidays(2026);
    const int readings = holidayStore.accessReads;

    store_.setAccess(CalendarStore::Access::notDetermined);
    CalendarSource source(&store_);
    int changes = 0;
    QObject::connect(&source, &CalendarSource::authorizedChanged, [&] { ++changes; });

    std::optional<bool> answer;
    store_.answerToRequest = true;
    source.requestAccess([&](bool granted) { answer = granted; });
    EXPECT_EQ(answer, true);
    EXPECT_TRUE(source.authorized());
    EXPECT_EQ(changes, 1);
    reader.holidays(2026);  // the access is read afresh after the reset
    EXPECT_EQ(holidayStore.accessReads, readings + 1);

    store_.answerToRequest = false;
    source.requestAccess([&](bool granted) { answer = granted; });
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(source.authorized());
    EXPECT_EQ(changes, 2);
    reader.holidays(2026);
    EXPECT_EQ(holidayStore.accessReads, readings + 2);
    SystemHolidayCalendar::setShared(nullptr);
}

TEST(LinuxCalendarSourceTest, RequestIsAnsweredLaterAndRefused) {
    // A KDE session without the calendar service (the user's own bus is never asked).
    LinuxCalendarStore store(LinuxCalendarStore::Session{true, false, QStringLiteral("KDE"), {}});
    CalendarSource source(&store);
    EXPECT_FALSE(source.authorized());
    std::optional<bool> answer;
    source.requestAccess([&](bool granted) { answer = granted; });
    EXPECT_FALSE(answer);
    QCoreApplication::processEvents();
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(source.authorized());
}

}

TEST_F(CalendarSourceTest, StoreChangesReachTheViewsOnItsThreadAndNameTheCalendars) {
    store_.addCalendar({QStringLiteral("bd"), QStringLiteral("Anniversaires"), true, false});
    CalendarSource source(&store_);
    EXPECT_EQ(source.calendarTitles(), (QStringList{QStringLiteral("Travail"), QStringLiteral("Maison")}));
    EXPECT_TRUE(source.unavailableReason().isEmpty());
    int heard = 0;
    QObject::connect(&source, &CalendarSource::storeChanged, [&] { ++heard; });
    store_.emitChanged();
    EXPECT_EQ(heard, 0) << "delivered through the event loop, whatever thread the store signals on";
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 1);

    FakeCalendarStore refused;
    refused.setAccess(CalendarStore::Access::restricted);
    refused.reason = QStringLiteral("Pas de service de calendriers.");
    refused.addCalendar({QStringLiteral("work"), QStringLiteral("Travail"), false, true});
    CalendarSource without(&refused);
    EXPECT_TRUE(without.calendarTitles().isEmpty());
    EXPECT_EQ(without.unavailableReason(), refused.reason);
}

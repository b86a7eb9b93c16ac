#include "../support/LanguageScope.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const QTimeZone paris("Europe/Paris");

// An instant from Paris wall-clock time, computed apart from the calendar under test.
double at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return static_cast<double>(QDateTime(QDate(y, mo, d), QTime(h, mi, s), paris).toMSecsSinceEpoch()) / 1000.0;
}

ProgramCalendar frenchCalendar() { return ProgramCalendar(paris, 2, 4, QLocale(QLocale::French, QLocale::France)); }

TEST(ProgramCalendarTest, FrenchWeekOfSunday25October2026StartsMonday19) {
    const ProgramCalendar cal = frenchCalendar();
    EXPECT_EQ(cal.firstWeekday(), 2);
    EXPECT_EQ(cal.minimumDaysInFirstWeek(), 4);
    EXPECT_EQ(cal.startOfWeek(at(2026, 10, 25, 15, 30)), at(2026, 10, 19));
    EXPECT_EQ(cal.startOfWeek(at(2026, 10, 19)), at(2026, 10, 19));
    EXPECT_EQ(cal.startOfWeek(at(2026, 10, 26, 0, 0, 1)), at(2026, 10, 26));
}

TEST(ProgramCalendarTest, FormatCalendarIsFrenchInFrench) {
    LanguageScope scope(QStringLiteral("fr"));
    const ProgramCalendar cal = Format::calendar();
    EXPECT_EQ(cal.firstWeekday(), 2);
    EXPECT_EQ(cal.minimumDaysInFirstWeek(), 4);
    EXPECT_EQ(cal.startOfWeek(at(2026, 10, 22)), at(2026, 10, 19));
    EXPECT_EQ(cal.timeZone().id(), QByteArray("Europe/Paris"));
}

TEST(ProgramCalendarTest, EnglishCalendarFollowsTheRegion) {
    {
        LanguageScope scope(QStringLiteral("en"), "Europe/Paris", QLocale(QLocale::English, QLocale::UnitedStates));
        const ProgramCalendar cal = Format::calendar();
        EXPECT_EQ(cal.firstWeekday(), 1);
        EXPECT_EQ(cal.startOfWeek(at(2026, 10, 22)), at(2026, 10, 18));
        // The week holding 1 January is week 1 in the United States.
        EXPECT_EQ(cal.weekOfYear(at(2026, 12, 31)), 1);
        EXPECT_EQ(cal.yearForWeekOfYear(at(2026, 12, 31)), 2027);
    }
    {
        LanguageScope scope(QStringLiteral("en"), "Europe/Paris", QLocale(QLocale::English, QLocale::UnitedKingdom));
        EXPECT_EQ(Format::calendar().firstWeekday(), 2);
        EXPECT_EQ(Format::calendar().minimumDaysInFirstWeek(), 4);
    }
    {
        // Qt has no English data for France; the week rules still follow the region.
        LanguageScope scope(QStringLiteral("en"));
        Format::setEnglish(QLocale(QLocale::English, QLocale::UnitedStates), QLocale::France);
        EXPECT_EQ(Format::calendar().firstWeekday(), 2);
        EXPECT_EQ(Format::calendar().minimumDaysInFirstWeek(), 4);
    }
}

TEST(ProgramCalendarTest, WeekdaysAreGregorianNumbers) {
    const ProgramCalendar cal = frenchCalendar();
    EXPECT_EQ(cal.weekday(at(2026, 10, 25, 12)), 1);  // Sunday
    EXPECT_EQ(cal.weekday(at(2026, 10, 19, 12)), 2);  // Monday
    EXPECT_EQ(cal.weekday(at(2026, 10, 24, 12)), 7);  // Saturday
    EXPECT_TRUE(cal.isWeekend(at(2026, 10, 24, 23, 59)));
    EXPECT_FALSE(cal.isWeekend(at(2026, 10, 26, 0, 0)));
}

TEST(ProgramCalendarTest, FrenchWeekNumbersAreIsoWeeks) {
    const ProgramCalendar cal = frenchCalendar();
    struct Case {
        QDate day;
        int week;
        int year;
    };
    const Case cases[] = {
        {QDate(2026, 1, 1), 1, 2026},    // Thursday: its week has four days in 2026
        {QDate(2027, 1, 1), 53, 2026},   // Friday: belongs to the last week of 2026
        {QDate(2027, 1, 4), 1, 2027},
        {QDate(2024, 12, 30), 1, 2025},  // Monday of the week holding Thursday 2 January
        {QDate(2026, 10, 22), 43, 2026},
        {QDate(2021, 1, 3), 53, 2020},
    };
    for (const Case& c : cases) {
        const double t = at(c.day.year(), c.day.month(), c.day.day(), 12);
        EXPECT_EQ(cal.weekOfYear(t), c.week) << c.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(cal.yearForWeekOfYear(t), c.year) << c.day.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(cal.weekOfYear(t), c.day.weekNumber()) << "ISO week";
    }
}

TEST(ProgramCalendarTest, DaysFollowLocalTimeAcrossDaylightSaving) {
    const ProgramCalendar cal = frenchCalendar();
    // Autumn: Sunday 25 October 2026 lasts 25 hours.
    EXPECT_EQ(cal.startOfDay(at(2026, 10, 25, 15)), at(2026, 10, 25));
    EXPECT_EQ(cal.endOfDay(at(2026, 10, 25, 15)) - cal.startOfDay(at(2026, 10, 25, 15)), 25 * 3600.0);
    EXPECT_EQ(cal.addDays(at(2026, 10, 24, 12), 1) - at(2026, 10, 24, 12), 25 * 3600.0);
    EXPECT_EQ(cal.addDays(at(2026, 10, 24, 12), 1), at(2026, 10, 25, 12));
    // Spring: Sunday 29 March 2026 lasts 23 hours.
    EXPECT_EQ(cal.addDays(at(2026, 3, 28, 12), 1) - at(2026, 3, 28, 12), 23 * 3600.0);
    EXPECT_EQ(cal.addDays(at(2026, 3, 30), -1), at(2026, 3, 29));
    EXPECT_EQ(cal.daysBetween(at(2026, 10, 24, 23), at(2026, 10, 26, 0, 30)), 2);
    EXPECT_EQ(cal.addDays(at(2026, 10, 19), 7), at(2026, 10, 26));
    EXPECT_TRUE(cal.isSameDay(at(2026, 10, 25, 0, 0), at(2026, 10, 25, 23, 59, 59)));
    EXPECT_FALSE(cal.isSameDay(at(2026, 10, 25, 23, 59, 59), at(2026, 10, 26)));
}

TEST(ProgramCalendarTest, DayStartsAfterAMidnightGap) {
    // Brazil moved its clocks from 00:00 to 01:00 on 4 November 2018: that day began at 01:00.
    const QTimeZone saoPaulo("America/Sao_Paulo");
    const ProgramCalendar cal(saoPaulo, 2, 4, QLocale(QLocale::Portuguese, QLocale::Brazil));
    const auto local = [&](int h) {
        return static_cast<double>(QDateTime(QDate(2018, 11, 4), QTime(h, 0), saoPaulo).toMSecsSinceEpoch()) / 1000.0;
    };
    EXPECT_EQ(cal.startOfDay(local(12)), local(1));
    EXPECT_EQ(cal.date(2018, 11, 4), local(1));
    EXPECT_EQ(cal.endOfDay(local(12)) - cal.startOfDay(local(12)), 23 * 3600.0);
}

TEST(ProgramCalendarTest, AdditionKeepsFractionsOfSeconds) {
    const ProgramCalendar cal = frenchCalendar();
    const double t = at(2026, 10, 24, 12) + 0.25;
    EXPECT_EQ(cal.addDays(t, 0), t);
    EXPECT_EQ(cal.addDays(t, 1), at(2026, 10, 25, 12) + 0.25);
}

TEST(ProgramCalendarTest, DatesFromPartsRollOverAndSkipGaps) {
    const ProgramCalendar cal = frenchCalendar();
    EXPECT_EQ(cal.date(2026, 10, 5), at(2026, 10, 5));
    EXPECT_EQ(cal.date(2026, 13, 1), at(2027, 1, 1));
    EXPECT_EQ(cal.date(2026, 3, 0), at(2026, 2, 28));
    EXPECT_EQ(cal.date(2026, 10, 5, 25, 0), at(2026, 10, 6, 1));
    // 02:30 does not exist on 29 March 2026 in Paris: the first instant after the gap.
    EXPECT_EQ(cal.date(2026, 3, 29, 2, 30), at(2026, 3, 29, 3, 0));
    EXPECT_EQ(cal.atTime(at(2026, 3, 29, 18), 2, 30), at(2026, 3, 29, 3, 0));
    // 02:30 happens twice on 25 October 2026: the first one, still in summer time.
    EXPECT_EQ(cal.date(2026, 10, 25, 2, 30),
              QDateTime(QDate(2026, 10, 25), QTime(0, 30), QTimeZone::utc()).toSecsSinceEpoch());
    EXPECT_EQ(cal.atTime(at(2026, 10, 25, 0, 10), 17, 0), at(2026, 10, 25, 17, 0));
    EXPECT_EQ(cal.daysInMonth(at(2028, 2, 10)), 29);
    EXPECT_EQ(cal.date(1899, 12, 30), at(1899, 12, 30));
    EXPECT_EQ(cal.daysBetween(cal.date(1899, 12, 30), cal.date(2026, 10, 31)), 46326);
}

TEST(ProgramCalendarTest, MonthsAndYears) {
    const ProgramCalendar cal = frenchCalendar();
    EXPECT_EQ(cal.startOfMonth(at(2026, 10, 25, 15)), at(2026, 10, 1));
    EXPECT_EQ(cal.startOfYear(at(2026, 10, 25, 15)), at(2026, 1, 1));
    EXPECT_EQ(cal.addMonths(at(2026, 1, 31), 1), at(2026, 2, 28));
    EXPECT_EQ(cal.addMonths(at(2026, 10, 1), 1), at(2026, 11, 1));
    EXPECT_EQ(cal.addYears(at(2028, 2, 29), 1), at(2029, 2, 28));
    const ProgramCalendar::Parts p = cal.parts(at(2026, 10, 19, 9, 5, 7));
    EXPECT_EQ(p.year, 2026);
    EXPECT_EQ(p.month, 10);
    EXPECT_EQ(p.day, 19);
    EXPECT_EQ(p.hour, 9);
    EXPECT_EQ(p.minute, 5);
    EXPECT_EQ(p.second, 7);
    EXPECT_EQ(p.weekday, 2);
}

TEST(ProgramCalendarTest, UnusableTimesNeverBreakTheCalendar) {
    const ProgramCalendar cal = frenchCalendar();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double t : {nan, inf, -inf, 1e300, -1e300, 9.3e18}) {
        EXPECT_TRUE(std::isfinite(cal.startOfDay(t)));
        EXPECT_TRUE(std::isfinite(cal.addDays(t, 1)));
        EXPECT_TRUE(std::isfinite(cal.addDays(0, std::numeric_limits<qint64>::max())));
        EXPECT_TRUE(std::isfinite(cal.startOfWeek(t)));
        EXPECT_GE(cal.weekday(t), 1);
        EXPECT_LE(cal.weekday(t), 7);
        EXPECT_GE(cal.weekOfYear(t), 1);
    }
    EXPECT_EQ(cal.day(nan), QDate(1970, 1, 1));
    EXPECT_EQ(cal.year(cal.date(2026, 1, std::numeric_limits<int>::max())), 9999);
    EXPECT_EQ(cal.year(cal.date(2026, 1, std::numeric_limits<int>::min())), 1);
    EXPECT_EQ(cal.year(cal.date(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 1)), 9999);
    EXPECT_EQ(cal.year(inf), 9999);
    EXPECT_EQ(cal.year(-inf), 1);
}

}  // namespace

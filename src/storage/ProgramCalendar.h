#pragma once
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <optional>

// The calendar the whole program cuts days, weeks, months and years with,
// instead of the system's: Gregorian, in one time zone, with week rules of its
// own (the French rules are Monday first and a four-day first week, as ISO 8601).
// Instants are seconds since 1970 (UTC) as double, like every time of the program.
//
// Weekdays are numbered as in the Gregorian calendar whatever the first weekday:
// 1 Sunday, 2 Monday ... 7 Saturday.
//
// Every operation takes any double: not-a-number reads as 0 (1970) and values
// beyond the years 1 to 9999 are brought back within them, so nothing breaks
// on a corrupted time.
class ProgramCalendar {
public:
    struct Parts {
        int year = 1970;
        int month = 1;   // 1 to 12
        int day = 1;     // day of the month
        int hour = 0;
        int minute = 0;
        int second = 0;
        int weekday = 5;  // 1 Sunday ... 7 Saturday
    };

    ProgramCalendar(QTimeZone zone, int firstWeekday, int minimumDaysInFirstWeek, QLocale locale);

    // The French rules in the current time zone.
    static ProgramCalendar french();
    // The week rules of a region (first day and first-week rule), with `locale`
    // for names. The region defaults to the locale's own; give it when the locale
    // stands in for a language and region pair that has no locale data of its own.
    static ProgramCalendar forLocale(const QLocale& locale, QLocale::Territory region = QLocale::AnyTerritory);

    // The current time zone: the system's, unless a test or self-check pins one.
    static QTimeZone currentZone();
    // Pins the zone used by every calendar made afterwards; nullopt restores the system's.
    static void setCurrentZone(const std::optional<QTimeZone>& zone);

    int firstWeekday() const { return firstWeekday_; }
    int minimumDaysInFirstWeek() const { return minimumDays_; }
    QTimeZone timeZone() const { return zone_; }
    QLocale locale() const { return locale_; }

    // Conversions between instants and local dates and times.
    QDateTime dateTime(double time) const;
    double time(const QDateTime& dateTime) const;
    QDate day(double time) const;
    Parts parts(double time) const;
    int weekday(double time) const;
    int hour(double time) const;
    int minute(double time) const;
    int year(double time) const;

    // The instant of a local date and time; a time that does not exist (a spring
    // DST gap) gives the next instant that does. Out-of-range fields roll over
    // (month 13 is January of the next year, day 0 the last day of the month before).
    double date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;

    // The instant at a wall-clock time of the local day of `day` (a time in a gap
    // gives the first instant after it), as used for working hours and reminders.
    double atTime(double day, int hour, int minute, int second = 0) const;
    int daysInMonth(double time) const;

    // The first instant of a local day (midnight, or the first instant after a gap).
    double startOfDay(double time) const;
    double startOfDay(const QDate& day) const;
    // The first instant of the next local day.
    double endOfDay(double time) const;
    bool isSameDay(double a, double b) const;
    bool isWeekend(double time) const;

    // Calendar arithmetic keeps the local wall-clock time across DST changes
    // (a day is 23 or 25 hours long on the days the clocks change).
    double addDays(double time, qint64 days) const;
    double addMonths(double time, int months) const;
    double addYears(double time, int years) const;
    // Whole local days from the day of `from` to the day of `to` (negative when before).
    qint64 daysBetween(double from, double to) const;

    // Weeks by the calendar's rules.
    QDate startOfWeek(const QDate& day) const;
    double startOfWeek(double time) const;
    int weekOfYear(double time) const;
    int yearForWeekOfYear(double time) const;

    double startOfMonth(double time) const;
    double startOfYear(double time) const;

    // Brings any double within the range the calendar handles (see above).
    static double sanitized(double time);

private:
    QDate firstWeekStart(int year) const;
    QTimeZone zone_;
    int firstWeekday_;
    int minimumDays_;
    QLocale locale_;
};

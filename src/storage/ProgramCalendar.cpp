#include "storage/ProgramCalendar.h"

#include <QMutex>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {
// 2 January of year 1 and 30 December 9999 (UTC): a day's margin on each side
// keeps every local date of the range valid whatever the zone.
constexpr double kEarliest = -62135510400.0;
constexpr double kLatest = 253402128000.0;

QMutex zoneMutex;
std::optional<QTimeZone> pinnedZone;

QTimeZone systemZone() {
    // Made once: building the system zone reads the zone files again.
    static const QTimeZone zone = [] {
        QTimeZone z = QTimeZone::systemTimeZone();
        return z.isValid() ? z : QTimeZone(QTimeZone::utc());
    }();
    return zone;
}

// Gregorian weekday number of a date: 1 Sunday ... 7 Saturday.
int gregorianWeekday(const QDate& d) { return d.dayOfWeek() % 7 + 1; }

qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Regions whose first week of the year is the first with four days in it.
bool fourDayFirstWeek(QLocale::Territory territory) {
    using T = QLocale::Territory;
    static const QSet<T> regions = {
        T::Andorra, T::Austria, T::AlandIslands, T::Belgium, T::Bulgaria, T::Switzerland,
        T::Czechia, T::Germany, T::Denmark, T::Estonia, T::Spain, T::Finland, T::Fiji,
        T::FaroeIslands, T::France, T::UnitedKingdom, T::FrenchGuiana, T::Guernsey,
        T::Gibraltar, T::Guadeloupe, T::Greece, T::Hungary, T::Ireland, T::IsleOfMan,
        T::Iceland, T::Italy, T::Jersey, T::Liechtenstein, T::Lithuania, T::Luxembourg,
        T::Monaco, T::Martinique, T::Netherlands, T::Norway, T::Poland, T::Portugal,
        T::Reunion, T::Russia, T::Sweden, T::SvalbardAndJanMayen, T::Slovakia,
        T::SanMarino, T::VaticanCity};
    return regions.contains(territory);
}
}

ProgramCalendar::ProgramCalendar(QTimeZone zone, int firstWeekday, int minimumDaysInFirstWeek, QLocale locale)
    : zone_(zone.isValid() ? std::move(zone) : QTimeZone(QTimeZone::utc())),
      firstWeekday_(std::clamp(firstWeekday, 1, 7)),
      minimumDays_(std::clamp(minimumDaysInFirstWeek, 1, 7)),
      locale_(std::move(locale)) {}

ProgramCalendar ProgramCalendar::french() {
    static const QLocale french(QLocale::French, QLocale::France);
    return ProgramCalendar(currentZone(), 2, 4, french);
}

ProgramCalendar ProgramCalendar::forLocale(const QLocale& locale, QLocale::Territory region) {
    if (region == QLocale::AnyTerritory)
        region = locale.territory();
    // Week rules belong to the region: English in France starts weeks on Monday
    // even where Qt has no English locale data for France.
    const QLocale rules = region == locale.territory() ? locale : QLocale(QLocale::AnyLanguage, region);
    // Qt numbers Monday 1 ... Sunday 7; the calendar numbers Sunday 1 ... Saturday 7.
    const int first = static_cast<int>(rules.firstDayOfWeek()) % 7 + 1;
    return ProgramCalendar(currentZone(), first, fourDayFirstWeek(region) ? 4 : 1, locale);
}

QTimeZone ProgramCalendar::currentZone() {
    QMutexLocker lock(&zoneMutex);
    return pinnedZone ? *pinnedZone : systemZone();
}

void ProgramCalendar::setCurrentZone(const std::optional<QTimeZone>& zone) {
    QMutexLocker lock(&zoneMutex);
    pinnedZone = zone;
}

double ProgramCalendar::sanitized(double time) {
    if (std::isnan(time))
        return 0;
    return std::clamp(time, kEarliest, kLatest);
}

QDateTime ProgramCalendar::dateTime(double time) const {
    const auto ms = static_cast<qint64>(std::llround(sanitized(time) * 1000.0));
    return QDateTime::fromMSecsSinceEpoch(ms, zone_);
}

double ProgramCalendar::time(const QDateTime& dateTime) const {
    if (!dateTime.isValid())
        return 0;
    return static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0;
}

QDate ProgramCalendar::day(double time) const { return dateTime(time).date(); }

ProgramCalendar::Parts ProgramCalendar::parts(double time) const {
    const QDateTime dt = dateTime(time);
    const QDate d = dt.date();
    const QTime t = dt.time();
    return Parts{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), gregorianWeekday(d)};
}

int ProgramCalendar::weekday(double time) const { return gregorianWeekday(day(time)); }
int ProgramCalendar::hour(double time) const { return dateTime(time).time().hour(); }
int ProgramCalendar::minute(double time) const { return dateTime(time).time().minute(); }
int ProgramCalendar::year(double time) const { return day(time).year(); }

double ProgramCalendar::date(int year, int month, int day, int hour, int minute, int second) const {
    // Roll months, then days and the time of day over, as a calendar does.
    const qint64 months0 = static_cast<qint64>(month) - 1;
    const qint64 y = year + floorDiv(months0, 12);
    const int m = static_cast<int>(months0 - floorDiv(months0, 12) * 12) + 1;
    const qint64 secondsOfDay = static_cast<qint64>(hour) * 3600 + static_cast<qint64>(minute) * 60 + second;
    const qint64 extraDays = floorDiv(secondsOfDay, 86400);
    const int rest = static_cast<int>(secondsOfDay - extraDays * 86400);
    const qint64 clampedYear = std::clamp<qint64>(y, 1, 9999);
    const qint64 dayOffset = static_cast<qint64>(day) - 1 + extraDays;
    const QDate d = QDate(static_cast<int>(clampedYear), m, 1).addDays(dayOffset);
    const QTime t = QTime::fromMSecsSinceStartOfDay(rest * 1000);
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return dayOffset < 0 ? kEarliest : kLatest;

    // The wall-clock time read with each offset in force around it: the earliest
    // reading that gives it back wins (the first of the two at the autumn change).
    const qint64 asUtc = QDateTime(d, t, QTimeZone::utc()).toMSecsSinceEpoch();
    std::optional<qint64> found;
    for (const qint64 around : {-2 * 86400000LL, 0LL, 2 * 86400000LL}) {
        const int offset = zone_.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(asUtc + around, QTimeZone::utc()));
        const qint64 candidate = asUtc - offset * 1000LL;
        const QDateTime back = QDateTime::fromMSecsSinceEpoch(candidate, zone_);
        if (back.date() == d && back.time() == t && (!found || candidate < *found))
            found = candidate;
    }
    if (found)
        return sanitized(static_cast<double>(*found) / 1000.0);
    // The wall-clock time falls in a gap (clocks moved forward): the first instant
    // after the gap, which is the transition itself. Read with the offset in force
    // before the gap, the wall-clock time lies at or after that transition.
    const int offsetBefore =
        zone_.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(asUtc - 2 * 86400000LL, QTimeZone::utc()));
    const QDateTime probe = QDateTime::fromMSecsSinceEpoch(asUtc - offsetBefore * 1000LL + 1, QTimeZone::utc());
    const QTimeZone::OffsetData previous = zone_.previousTransition(probe);
    if (previous.atUtc.isValid() && previous.atUtc.msecsTo(probe) <= 86400000LL)
        return sanitized(static_cast<double>(previous.atUtc.toMSecsSinceEpoch()) / 1000.0);
    const QDateTime local(d, t, zone_);
    return sanitized(local.isValid() ? time(local) : static_cast<double>(asUtc) / 1000.0);
}

double ProgramCalendar::atTime(double day, int hour, int minute, int second) const {
    const QDate d = this->day(day);
    return date(d.year(), d.month(), d.day(), hour, minute, second);
}

int ProgramCalendar::daysInMonth(double time) const { return day(time).daysInMonth(); }

double ProgramCalendar::startOfDay(const QDate& day) const {
    return sanitized(time(day.startOfDay(zone_)));
}

double ProgramCalendar::startOfDay(double time) const { return startOfDay(day(time)); }

double ProgramCalendar::endOfDay(double time) const { return startOfDay(day(time).addDays(1)); }

bool ProgramCalendar::isSameDay(double a, double b) const { return day(a) == day(b); }

bool ProgramCalendar::isWeekend(double time) const {
    const int w = weekday(time);
    return w == 1 || w == 7;
}

namespace {
// Calendar arithmetic on the whole seconds, the fraction carried over unchanged.
template <typename Step>
double shifted(const ProgramCalendar& cal, double time, Step step) {
    const double t = ProgramCalendar::sanitized(time);
    const double whole = std::floor(t);
    const QDateTime moved = step(cal.dateTime(whole));
    if (!moved.isValid())
        return t;
    return ProgramCalendar::sanitized(cal.time(moved) + (t - whole));
}
}

double ProgramCalendar::addDays(double time, qint64 days) const {
    // Beyond the calendar's range anyway; keeps QDate's arithmetic from overflowing.
    days = std::clamp<qint64>(days, -4000000, 4000000);
    return shifted(*this, time, [days](const QDateTime& dt) { return dt.addDays(days); });
}

double ProgramCalendar::addMonths(double time, int months) const {
    months = std::clamp(months, -130000, 130000);
    return shifted(*this, time, [months](const QDateTime& dt) { return dt.addMonths(months); });
}

double ProgramCalendar::addYears(double time, int years) const {
    years = std::clamp(years, -11000, 11000);
    return shifted(*this, time, [years](const QDateTime& dt) { return dt.addYears(years); });
}

qint64 ProgramCalendar::daysBetween(double from, double to) const { return day(from).daysTo(day(to)); }

QDate ProgramCalendar::startOfWeek(const QDate& day) const {
    const int back = (gregorianWeekday(day) - firstWeekday_ + 7) % 7;
    return day.addDays(-back);
}

double ProgramCalendar::startOfWeek(double time) const { return startOfDay(startOfWeek(day(time))); }

QDate ProgramCalendar::firstWeekStart(int year) const {
    const QDate january1(year, 1, 1);
    const QDate start = startOfWeek(january1);
    const qint64 daysInYear = 7 - start.daysTo(january1);
    return daysInYear >= minimumDays_ ? start : start.addDays(7);
}

int ProgramCalendar::yearForWeekOfYear(double time) const {
    const QDate d = day(time);
    const int y = d.year();
    if (d < firstWeekStart(y))
        return y - 1;
    if (d >= firstWeekStart(y + 1))
        return y + 1;
    return y;
}

int ProgramCalendar::weekOfYear(double time) const {
    const QDate d = day(time);
    const QDate first = firstWeekStart(yearForWeekOfYear(time));
    return static_cast<int>(first.daysTo(startOfWeek(d)) / 7) + 1;
}

double ProgramCalendar::startOfMonth(double time) const {
    const QDate d = day(time);
    return startOfDay(QDate(d.year(), d.month(), 1));
}

double ProgramCalendar::startOfYear(double time) const { return startOfDay(QDate(day(time).year(), 1, 1)); }

#include "focus/Holidays.h"

#include "focus/SystemHolidayCalendar.h"
#include "platform/Settings.h"
#include "storage/Format.h"

#include <QLocale>
#include <QSet>
#include <cmath>

namespace Holidays {
bool builtInOnly = false;

HolidayCountry country() {
    const QVariant stored = Settings::standard().value(QStringLiteral("holidayCountry"));
    if (stored.isValid())
        if (auto chosen = HolidayCountry::fromRaw(stored.toString()))
            return *chosen;
    const QLocale::Territory region = QLocale().territory();
    if (region != QLocale::AnyTerritory)
        if (auto local = HolidayCountry::fromRaw(QLocale::territoryToCode(region).toLower()))
            return *local;
    return HolidayCountry::france;
}

bool prefersSystemCalendar() { return Settings::standard().boolValue(QStringLiteral("holidaysFromMacCalendar"), true); }

bool alsaceMoselle() { return Settings::standard().boolValue(QStringLiteral("alsaceMoselle"), false); }
}

double Holiday::start() const { return Format::calendar().startOfDay(date); }

namespace Holidays {
namespace {
bool isWeekendDay(QDate d) { return d.dayOfWeek() >= Qt::Saturday; }
bool usable(double t) { return std::isfinite(t); }
}

HolidayList holidaysOfYear(int year) {
    const bool alsace = alsaceMoselle();
    if (auto fromSystem = SystemHolidayCalendar::shared().holidays(year))
        return *fromSystem;
    return builtIn(year, country(), alsace);
}

HolidayList holidays(double from, double to) {
    if (!usable(from) || !usable(to))
        return {};
    const ProgramCalendar cal = Format::calendar();
    const QDate first = cal.day(from);
    const double start = cal.startOfDay(first);
    HolidayList out;
    for (int year = first.year(); year <= cal.year(to); ++year)
        for (const Holiday& h : holidaysOfYear(year)) {
            const double t = cal.startOfDay(h.date);
            if (t >= start && t < to)
                out.append(h);
        }
    return out;
}

bool isHoliday(QDate day) {
    if (!day.isValid())
        return false;
    for (const Holiday& h : holidaysOfYear(day.year()))
        if (h.date == day)
            return true;
    return false;
}

bool isHoliday(double day) { return usable(day) && isHoliday(Format::calendar().day(day)); }

HolidayList upcoming(int count, double from) {
    if (!usable(from) || count <= 0)
        return {};
    const ProgramCalendar cal = Format::calendar();
    const double start = cal.startOfDay(from);
    HolidayList list = holidays(start, cal.addYears(start, 1));
    if (list.size() > count)
        list.resize(count);
    return list;
}

HolidayList weekdayHolidays(double from, double to) {
    HolidayList out;
    for (const Holiday& h : holidays(from, to))
        if (!isWeekendDay(h.date))
            out.append(h);
    return out;
}

int workingDays(double from, double to) {
    if (!usable(from) || !usable(to))
        return 0;
    QSet<QDate> off;
    for (const Holiday& h : holidays(from, to))
        off.insert(h.date);
    const ProgramCalendar cal = Format::calendar();
    int count = 0;
    for (QDate d = cal.day(from); cal.startOfDay(d) < to; d = d.addDays(1))
        if (!isWeekendDay(d) && !off.contains(d))
            ++count;
    return count;
}
}

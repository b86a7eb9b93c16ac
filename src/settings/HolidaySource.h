#pragma once
#include "focus/HolidayCountry.h"
#include "focus/Holidays.h"

#include <QLocale>
#include <QString>
#include <optional>

// What the holidays block of the calendar card says about where the holidays
// in force come from.
namespace HolidaySource {

// What the system's calendars offer for the holidays.
struct SystemCalendar {
    std::optional<QString> active;    // the title of the holiday calendar in use
    std::optional<QString> detected;  // the title of the one found for the country, in use or not
    bool preferred = true;            // "holidaysFromMacCalendar"
    bool authorized = false;          // the calendars may be read
};

// The system holiday calendar in use when there is one, else the built-in
// rules for the country (" (Alsace-Moselle)" after France with its two days),
// followed by what keeps the system's calendar out when one could be used.
QString line(const SystemCalendar& system, HolidayCountry country, bool alsaceMoselle);
// "ven. 25 déc. · Noël": the abbreviated weekday, day and month in the
// locale's own order, then the holiday's name.
QString pill(const Holiday& holiday, const QLocale& locale);
QString shortDate(const QDate& date, const QLocale& locale);

}

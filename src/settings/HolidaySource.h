#pragma once
#include "focus/HolidayCountry.h"
#include "focus/Holidays.h"

#include <QLocale>
#include <QString>
#include <optional>

// What the holidays block of the calendar card says about where the holidays
// in force come from.
namespace HolidaySource {

// The system holiday calendar in use when there is one, else the built-in
// rules for the country (" (Alsace-Moselle)" after France with its two days).
QString line(const std::optional<QString>& activeTitle, HolidayCountry country, bool alsaceMoselle);
// "ven. 25 déc. · Noël": the abbreviated weekday, day and month in the
// locale's own order, then the holiday's name.
QString pill(const Holiday& holiday, const QLocale& locale);
QString shortDate(const QDate& date, const QLocale& locale);

}

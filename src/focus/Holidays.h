#pragma once
#include "focus/HolidayCountry.h"

#include <QDate>
#include <QList>
#include <QString>

// One public holiday: a local day of the program's calendar and its display name.
struct Holiday {
    QDate date;
    QString name;
    // The instant at which the day begins in the program's calendar (seconds since 1970).
    double start() const;
    bool operator==(const Holiday&) const = default;
};

// Sorted by date, at most one entry per date.
using HolidayList = QList<Holiday>;

// Public holidays and working days.
namespace Holidays {
// While true, holidays come from the built-in rules only (set for every
// self-check before any option runs).
extern bool builtInOnly;

// The chosen country: the preference `holidayCountry` when it holds a supported
// code, else the current locale's region when supported, else France. Read
// afresh each time, so a change in the settings applies at the next query.
HolidayCountry country();
// Whether the system's holiday calendar is preferred to the built-in rules
// (preference `holidaysFromMacCalendar`, true when absent).
bool prefersSystemCalendar();
// The Alsace-Moselle extras of France (preference `alsaceMoselle`, false when absent).
bool alsaceMoselle();

// Easter Sunday of a Gregorian year (invalid before year 1).
QDate easter(int year);
// The holidays of one year by the program's own rules, names in the user's
// language. `alsaceMoselle` matters for France only. Empty before year 1.
HolidayList builtIn(int year, HolidayCountry country, bool alsaceMoselle);
// The display name of a French rule name; a moved day's suffix is translated
// on its own, except for New Year's Day whose moved names are keys of their own.
QString localizedName(const QString& name);

// The holidays of one year for the chosen country: the system's holiday
// calendar when it gives a list, else the built-in rules.
HolidayList holidaysOfYear(int year);
// The holidays whose day lies in [start of the day of `from`, `to`).
// Instants are seconds since 1970; days are cut by the program's calendar.
HolidayList holidays(double from, double to);
// Whether the local day of `day` is a holiday.
bool isHoliday(double day);
bool isHoliday(QDate day);
// At most `count` holidays from the start of the day of `from`, within one year.
HolidayList upcoming(int count, double from);
// The holidays of the span that fall Monday to Friday.
HolidayList weekdayHolidays(double from, double to);
// The days from the start of the day of `from` whose start is before `to` and
// that are neither a Saturday, a Sunday nor a holiday.
int workingDays(double from, double to);
}

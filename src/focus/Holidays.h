#pragma once
#include "focus/HolidayCountry.h"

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
bool prefersMacCalendar();
// The Alsace-Moselle extras of France (preference `alsaceMoselle`, false when absent).
bool alsaceMoselle();
}

#pragma once
#include <QDate>
#include <QLocale>
#include <QString>

// Numbers and dates of the reports and their exports, in the report locale: the
// program's language, French or English, read afresh at every call.
//
// Where Qt has no English locale for the user's region (English in France reads
// as English of the United States), the region's own decimal mark and date order
// are kept, with the English words: the numbers look as the user's region writes them.
namespace ReportFormat {

// The locale whose decimal mark and date order the exports use.
QLocale numberLocale();

// Exactly `digits` fraction digits, no grouping, ties to even on the value's
// shortest decimal form (0.125 → "0,12" in French, 1234.5 → "1234,50").
QString decimal(double value, int digits);
// The calendar day: "dd/MM/yyyy" in French, else the report locale's numeric
// order widened to two-digit day and month and four-digit year ("MM/dd/yyyy" in the US).
QString date(double time);
// The date pattern behind date().
QString datePattern();
// Time of day "HH:mm:ss", 24-hour whatever the locale.
QString time(double time);
// A count of days with up to two decimals and the unit: "1,5 j".
QString days(double value);

// "2026-10-31": the day in the program calendar's time zone, read at each call.
QString isoDay(double time);

// Widens a locale's short date pattern to dd, MM and yyyy in its own order and
// separators ("M/d/yy" → "MM/dd/yyyy"); empty when it names no day, month and year.
QString widenedDatePattern(const QString& shortPattern);

// Shortest text that reads back to the same double: plain decimal notation
// ("1100", "2.5", "0.00001"). Not-finite values give an empty text.
QString plainNumber(double value);
// The same with at least one fraction digit ("550.0"), exponent form below 1e-4
// and from 2^53 on ("1.1574074074074073e-05"). Not-finite values give an empty text.
QString cellNumber(double value);

// Half away from zero at two decimals: hours of exports (5400 s → 1.5).
double hoursRounded(double seconds);
// The same hours as text with two decimals in the report locale: a duration
// reads the same in every file of an export (2322 s → 0,65, as in JSON).
QString hours(double seconds);

}

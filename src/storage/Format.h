#pragma once
#include "storage/ProgramCalendar.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The short texts shown on every page, in the menu bar, in notifications, in
// exports and in the agent tools' answers, and the calendar that cuts days and
// weeks. Texts follow the program's language (L10n): the locale "fr_FR" in
// French, Format::english() otherwise. Instants are seconds since 1970 as double.
//
// No operation fails: not-a-number, infinities and out-of-range values are
// brought back to the nearest value that can be shown.
namespace Format {
// The two display locales and the one the program uses now.
QLocale french();
// The user's locale with its language set to English (its region kept).
QLocale english();
// The user's region, whose week rules the English calendar follows; it differs
// from english().territory() where Qt has no English data for the region.
QLocale::Territory englishRegion();
// Replaces the English locale and region (self-checks set them and write the
// former values back); no region means the locale's own.
void setEnglish(const QLocale& locale, QLocale::Territory region = QLocale::AnyTerritory);
QLocale locale();

// The program's calendar, made afresh at each call: French rules (Monday first,
// four-day first week) in French, the English locale's own week rules otherwise.
ProgramCalendar calendar();

// Currencies offered in the settings, in order.
QStringList currencies();
// The preference `currency` unchanged when set; else the locale's currency when it
// is one of currencies(); else "EUR".
QString currency();
// The rule behind currency(), with the stored preference and the user's locale given.
QString resolveCurrency(const std::optional<QString>& stored, const QLocale& userLocale);
// The symbol of currency() in the program's locale ("€" for EUR in French).
QString currencySymbol();
QString currencySymbol(const QString& code, const QLocale& locale);
// The name of the symbol drawn for a currency's sign beside money figures:
// "eurosign", "dollarsign", "sterlingsign" or "francsign" (".circle" added when
// `circled`), "banknote" for any other code.
QString currencySignSymbol(const QString& code, bool circled = false);

// An amount in cents as money in the current currency: no decimals for whole
// units, exactly two otherwise ("1 100 €", "10,50 €" in French).
QString euros(std::int64_t cents);
// The same with the currency code and the locale given.
QString money(std::int64_t cents, const QString& code, const QLocale& locale);

// "< 1 min", "45 min" (in English too), "2 h 10".
QString duration(double seconds);
// A number of hours with at most one decimal: "2,5 h", "2 h"; under an hour,
// the minutes as duration() writes them: "2 min".
QString hours(double seconds);
// Minutes and seconds of a count-down, rounded up: "1:31", "60:00", "0:00".
QString clock(double seconds);
QString countdown(double seconds);

// Time of day of an instant, hours and minutes: "09:05" (English "9:05 AM").
QString clockTime(double time);
QString clock(const QDateTime& dateTime);
// Time of day with seconds, always 24-hour: "09:05:07".
QString time(double time);
// Hour label of a timeline: "9 h", "9 h 05" (English "9 AM", "9:05 AM").
QString hourMark(double time);
// Two letters of the weekday and the day of the month: "lu 19" (English "Mo 19").
QString shortDay(double time);
// Weekday, day and month, capitalised: "Lundi 19 octobre".
QString longDay(double time);
// The week starting on `start`: "Semaine du 19 → 25 octobre".
QString week(double start);

// A captured text (a window title) as every view shows it: between first-strong
// isolate and pop directional isolate, so that an Arabic or Hebrew title keeps
// its own direction and a stray override inside it cannot reorder the text
// around it.
QString isolated(const QString& text);

// A text with its no-break spaces (U+00A0, U+202F) made plain spaces: what the
// formatters above give, as files and self-check lines carry it, French
// typography being for the interface only.
QString plainSpaces(QString text);
}

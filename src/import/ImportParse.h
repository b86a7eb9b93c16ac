#pragma once
#include "import/ImportMapping.h"

#include <QString>
#include <optional>

// Reading the cells of other trackers' exports. Dates and times are read with
// fixed patterns in the "en_US_POSIX" conventions, strictly: the whole text, in
// the pattern's own field order, in the current time zone. A repeated autumn
// hour reads as its first instant; a time inside the spring gap does not exist.
namespace ImportParse {

// What a date written with two numbers before the year says of their order:
// nothing (not such a date, or one no order reads), day first (its first
// number is over 12), month first (its second is), either (both equal, so both
// orders read the same day), or ambiguous (both 12 or under).
enum class DateSign { none, dayFirst, monthFirst, either, ambiguous };
DateSign dateSign(const QString& text);

// Seconds since 1970. Slashed dates follow `order`; without one, they are read
// day first, and month first with a 12-hour marker ("AM"/"PM").
std::optional<double> dateTime(const QString& text, std::optional<DateOrder> order = std::nullopt);
// Midnight of the day, seconds since 1970. Slashed dates follow `order`, day first
// without one; months written as words read in French and in English ("16 mars
// 2026", "Mar 17 2026").
std::optional<double> date(const QString& text, std::optional<DateOrder> order = std::nullopt);
// True when the text is a date and time with its own offset from UTC ("Z", "+02:00").
bool hasOffset(const QString& text);
// Seconds since midnight; "9h30" and "12h" too, and "24:00" as 86 400, the day's end.
std::optional<double> time(const QString& text);
// Seconds: "1:30", "1:30:00", "1h30", "90m", "45 min", or a number of hours ("1,5").
std::optional<double> duration(const QString& text);

struct Path {
    std::optional<QString> client;
    QString project;
    bool operator==(const Path&) const = default;
};
// "Client ▸ Project" (or " > ", "›", " / "): the first piece is the client.
std::optional<Path> splitPath(const QString& text);
std::optional<bool> billable(const QString& text);

// The local wall time of `dayStart`'s day at `seconds` after midnight; none in the spring gap.
std::optional<double> atTimeOfDay(double dayStart, double seconds);
// The same wall time one calendar day later; none when it does not exist.
std::optional<double> nextDay(double moment);
// Whether a wall time is one that the spring clock change skips: the day and
// seconds after its midnight, or a date and time in one of the common shapes.
bool inClockGap(double dayStart, double seconds);
bool inClockGap(const QString& text, std::optional<DateOrder> order);
// Midnight of the local day of `moment`.
double startOfDay(double moment);
// When the local wall time of `moment` happens twice (the hour an autumn clock
// change repeats) and `moment` is its first instant, the second one.
std::optional<double> repeatedInstant(double moment);

}

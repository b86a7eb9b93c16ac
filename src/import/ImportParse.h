#pragma once
#include <QString>
#include <optional>

// Reading the cells of other trackers' exports. Dates and times are read with
// fixed patterns in the "en_US_POSIX" conventions, strictly: the whole text, in
// the pattern's own field order, in the current time zone. A repeated autumn
// hour reads as its first instant; a time inside the spring gap does not exist.
namespace ImportParse {

// Seconds since 1970.
std::optional<double> dateTime(const QString& text);
// Midnight of the day, seconds since 1970.
std::optional<double> date(const QString& text);
// Seconds since midnight.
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
// Midnight of the local day of `moment`.
double startOfDay(double moment);

}

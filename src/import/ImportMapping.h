#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Where an imported file comes from.
enum class ImportSource { toggl, timing, rize, generic };

// How a date written with two numbers before the year reads: 03/12/2026 is
// 3 December day first, 12 March month first.
enum class DateOrder { dayFirst, monthFirst };

namespace ImportSources {
// "Toggl Track", "Timing", "Rize", "CSV": what a batch stores as its origin.
QString rawValue(ImportSource source);
std::optional<ImportSource> fromRaw(const QString& raw);
// The application name of imported activities: "Importé de Toggl Track", "Importé d'un CSV".
QString appName(ImportSource source);
const std::vector<ImportSource>& all();
}

// The column (0-based) of each role in a CSV file; absent means unmapped.
struct ImportMapping {
    enum class Role { startDate, startTime, endDate, endTime, duration, client, project, title, notes, billable };

    std::optional<int> startDate;
    std::optional<int> startTime;
    std::optional<int> endDate;
    std::optional<int> endTime;
    std::optional<int> duration;
    std::optional<int> client;
    std::optional<int> project;
    std::optional<int> title;
    std::optional<int> notes;
    std::optional<int> billable;
    // The order the user chose for the file's dates; none lets the file's own
    // dates decide, when they can.
    std::optional<DateOrder> dateOrder;

    std::optional<int>& column(Role role);
    std::optional<int> column(Role role) const;

    // The tracker recognised from the header record.
    static ImportSource detect(const QStringList& headers);
    // The proposed column of each role: aliases in order of preference, an
    // earlier alias winning over an earlier column.
    static ImportMapping guess(const QStringList& headers);

    bool operator==(const ImportMapping&) const = default;
};

namespace ImportText {
// Case and diacritics folded, lower-cased; nothing else changed.
QString fold(const QString& text);
// A header's key: folded, trimmed, "_" read as a space.
QString headerKey(const QString& header);
}

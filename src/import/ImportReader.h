#pragma once
#include "import/ImportMapping.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

// One readable row of an imported file.
struct ImportEntry {
    int id = 0;        // position among the data rows, from 0
    double start = 0;  // seconds since 1970
    double end = 0;    // after start, at most 24 hours later
    std::optional<QString> client;
    std::optional<QString> project;
    std::optional<QString> note;
    std::optional<bool> billable;
    bool operator==(const ImportEntry&) const = default;
};

// What the day-and-month dates of the mapped date columns say of their order,
// all rows together: none has two numbers to order (or each reads the same
// either way), one order shows, or nothing tells (or both show) and the user
// must choose.
enum class DateColumns { none, dayFirst, monthFirst, undecided };

// A file ready to be imported: its records, the column of each role, and what
// those columns give.
struct ImportPreview {
    ImportSource source = ImportSource::generic;
    QStringList headers;
    std::vector<QStringList> rows;
    std::vector<int> lines;            // the file line of each row; none means one line per record
    std::vector<int> unclosedQuotes;   // lines lost to a quote that never closed
    std::vector<std::pair<int, int>> strayQuotes;   // lines lost to a quote closed lines later, and that line
    ImportMapping mapping;
    std::vector<ImportEntry> entries;
    QStringList warnings;  // one per unreadable row or line, in file order
    // Rows imported on a reading the user should check before importing: a
    // night read past midnight, a duration that contradicts start and end.
    QStringList cautions;
    // Set when the whole file cannot be imported, in place of one warning per row.
    std::optional<QString> refusal;
    DateColumns dates = DateColumns::none;

    double totalSeconds() const;
    // The order slashed dates are read in: the user's choice, else what the dates show.
    std::optional<DateOrder> dateOrder() const;
    // The dates need an order that nobody gave yet.
    bool asksDateOrder() const;
    // Headers of tag columns that no role reads.
    QStringList ignoredTagColumns() const;
};

namespace ImportReader {
// None when the text has no record or its header has fewer than two fields,
// and once `stop` is set (a worker's reading that nobody waits for any more).
std::optional<ImportPreview> preview(const QString& text, const std::atomic<bool>* stop = nullptr);
// Replaces the preview's entries and warnings with those of its rows and
// mapping; once `stop` is set it ends partway, and the preview is to be dropped.
void interpret(ImportPreview& preview, const std::atomic<bool>* stop = nullptr);
}

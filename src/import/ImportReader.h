#pragma once
#include "import/ImportMapping.h"

#include <QString>
#include <QStringList>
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

// A file ready to be imported: its records, the column of each role, and what
// those columns give.
struct ImportPreview {
    ImportSource source = ImportSource::generic;
    QStringList headers;
    std::vector<QStringList> rows;
    ImportMapping mapping;
    std::vector<ImportEntry> entries;
    QStringList warnings;  // one per unreadable row, in row order

    double totalSeconds() const;
};

namespace ImportReader {
// None when the text has no record or its header has fewer than two fields.
std::optional<ImportPreview> preview(const QString& text);
// Replaces the preview's entries and warnings with those of its rows and mapping.
void interpret(ImportPreview& preview);
}

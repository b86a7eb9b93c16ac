#pragma once
#include "import/ImportReader.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Database;
class Workspace;

// One recorded import, a row of `import_batch`.
struct ImportBatch {
    QString id;
    QString source;
    QString file;
    double at = 0;  // seconds since 1970
    std::int64_t count = 0;
    bool operator==(const ImportBatch&) const = default;
};

// Writes a prepared file as one batch of manual activities that can be undone.
namespace Importer {

struct Result {
    QString batch;
    std::int64_t imported = 0;
    std::int64_t skippedOverlaps = 0;  // both kinds below
    std::int64_t projectsCreated = 0;
    // The file lines skipped for overlapping an earlier entry of the same file,
    // and for overlapping time already stored.
    std::vector<int> overlapEarlier;
    std::vector<int> overlapTracked;
};

// What skipping overlaps would leave out of a preview, with the database as it is now.
struct Overlaps {
    std::vector<int> earlier;  // file lines
    std::vector<int> tracked;
    bool operator==(const Overlaps&) const = default;
};
Overlaps overlaps(const ImportPreview& preview, Workspace& workspace);
// "4, 7, 9, 12, 15…" (the first five), and the same after "ligne" or "lignes".
QString lineNumbers(const std::vector<int>& lines);
QString linesText(const std::vector<int>& lines);

// The activities, their batch tag and the batch row go in one transaction; the
// clients, projects, assignments and notes follow it. None when nothing was
// stored (no activity store, or the transaction failed and was rolled back).
std::optional<Result> run(const ImportPreview& preview, const QString& file, bool skipOverlaps, Workspace& workspace);
// Newest first; empty without a database or on any failure.
std::vector<ImportBatch> batches(Database* db);
// Removes the batch and its activities in one transaction; clients and projects
// stay. Throws DatabaseError after rolling back.
void undo(const QString& batch, Workspace& workspace);

// "2 entrée(s) importée(s), 1 ignorée(s) car elles chevauchent du temps déjà suivi
// (ligne 4), 1 projet(s) créé(s)."
QString summary(const Result& result);
// The palette colour stored for a name created by the import.
QString colorName(const QString& name);

}

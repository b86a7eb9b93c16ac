#pragma once
#include "import/ImportReader.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Database;
class QObject;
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
// The same on a worker thread with a connection of its own: a big file takes
// a good part of a second. Holds a copy of what it needs.
struct OverlapRead {
    struct Span {
        double start = 0;
        double end = 0;
        int line = 0;  // in the file
    };
    QString path;
    std::vector<Span> spans;
    // Empty on a failed read, or once `stop` is set.
    Overlaps run(const std::atomic<bool>* stop) const;
};
// None without an activity store.
std::optional<OverlapRead> overlapRead(const ImportPreview& preview, Workspace& workspace);
// "4, 7, 9, 12, 15…" (the first five), and the same after "ligne" or "lignes".
QString lineNumbers(const std::vector<int>& lines);
QString linesText(const std::vector<int>& lines);

// An import or the removal of a batch, done a slice at a time so the event
// loop turns between slices (the window answers, the recorder keeps its ticks).
// Each slice is its own short transaction and takes about `sliceBudgetMs`.
//
// All or nothing: the batch is named in `import_pending` from the first slice
// until the last one. A batch still named there is incomplete (a failure, or
// the program quit midway): removing it goes on slice by slice, and
// `finishPending` removes what the previous run left at the next start.
class Job {
public:
    static constexpr int sliceBudgetMs = 20;
    enum class Outcome { running, done, failed };

    // The preview's entries are copied: the sheet may change while it runs.
    static std::unique_ptr<Job> importing(const ImportPreview& preview, const QString& file, bool skipOverlaps,
                                          Workspace& workspace);
    // Takes the batch out of the list first (nothing else is removed when that
    // fails), then its activities; clients and projects stay.
    static std::unique_ptr<Job> undoing(const QString& batch, Workspace& workspace);
    ~Job();

    // One slice; returns what the job has come to.
    Outcome step();
    Outcome outcome() const;
    // For the progress bar: rows handled and rows to handle.
    std::int64_t done() const;
    std::int64_t total() const;
    // The import's result once done.
    const std::optional<Result>& result() const;
    // Whether a failed job removed nothing the user could see (a failed import
    // always ends that way; an undo only when the batch could not be taken out).
    bool nothingChanged() const;
    // The database error that stopped it.
    const QString& error() const;

    struct State;

private:
    explicit Job(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Runs every slice at once (tests, self-checks, small files).
std::optional<Result> run(const ImportPreview& preview, const QString& file, bool skipOverlaps, Workspace& workspace);
// Newest first, without the batches still being written or removed; empty
// without a database or on any failure.
std::vector<ImportBatch> batches(Database* db);
// undoing() run at once. Throws DatabaseError when the batch could not be
// taken out of the list (nothing removed).
void undo(const QString& batch, Workspace& workspace);
// The batches a previous run left incomplete.
std::vector<QString> pending(Database* db);
// Removes them slice by slice from `context`'s event loop (the program's start).
void finishPending(Workspace& workspace, QObject* context);
// Steps the jobs one after the other from `context`'s event loop (a sheet closed
// while its import runs).
void finishInBackground(std::vector<std::unique_ptr<Job>> jobs, QObject* context);

// "2 entrées importées, 1 ignorée car elle chevauche du temps déjà suivi
// (ligne 4), 1 projet créé."
QString summary(const Result& result);
// The palette colour stored for a name created by the import.
QString colorName(const QString& name);

}

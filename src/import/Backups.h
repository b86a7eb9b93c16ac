#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class Database;
class Relauncher;

// One copy of the database per calendar day in the folder "Sauvegardes" beside
// it, and the restore of a chosen copy at the next opening of the database.
namespace Backups {

// Copies kept in the backups folder.
inline constexpr int retention = 14;

// A file operation that failed; `what()` is its description in UTF-8.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& description) : std::runtime_error(description.toStdString()) {}
    QString description() const { return QString::fromUtf8(what()); }
};

struct Item {
    QString path;
    double date = 0;  // content modification time, seconds since 1970; the distant past when unreadable
    std::int64_t bytes = 0;
    bool operator==(const Item&) const = default;
};

// The earliest date an item can carry (its modification date could not be read).
double distantPast();

// The backups folder of a database file: "Sauvegardes" in the file's folder.
QString folderFor(const QString& databasePath);
// "orvalie-YYYY-MM-DD.sqlite" for the local calendar day of `now`.
QString fileName(double now);

// Writes today's copy when it is missing, then keeps the `retention` newest.
// Returns the new file, or nothing when today's copy existed or the copy failed.
// A copy is written under a temporary name and renamed only once complete, so a
// failure never leaves a file that counts as the day's backup. Runs on the
// caller's thread through `db`.
std::optional<QString> dailyIfNeeded(Database& db, const QString& folder, double now);

// The same copy on a worker thread, with a read-only connection of its own: the
// copy of a long history takes seconds, and the launch, the window and the
// recorder go on meanwhile (the log lets the copy read the file as it was when
// the copy began while the program writes). One copy at a time.
class Daily final : public QObject {
    Q_OBJECT
public:
    explicit Daily(QObject* parent = nullptr);
    // Stops a copy under way and waits for its worker (within a statement).
    ~Daily() override;

    // Starts today's copy of the database file `database` into `folder`, unless
    // a copy is under way: false then, and nothing started.
    bool start(const QString& database, const QString& folder, double now);
    // From start() until the worker's answer reaches this object's thread.
    bool running() const { return running_; }
    // Gives up the copy under way without waiting for it (the program quits):
    // its temporary file goes, and nothing is named as today's backup.
    void stop();

Q_SIGNALS:
    // On this object's thread: the new file, or empty when today's copy existed
    // or could not be written. Not sent for a copy given up.
    void finished(const QString& file);

private:
    std::shared_ptr<std::atomic<bool>> stop_;
    QPointer<QThread> worker_;
    bool running_ = false;
};

// The regular "*.sqlite" files directly in `folder`, newest name first; names
// of the former product ("palmeo…") come after the program's own. Links and
// folders are never listed, so never pruned.
std::vector<Item> list(const QString& folder);

// The outcome of a pending restore.
struct RestoreResult {
    enum class Kind { none, restored, failed };
    Kind kind = Kind::none;
    QString aside;    // restored: the set-aside main file
    QString message;  // failed: the message written to the failure marker

    static RestoreResult restored(const QString& aside) { return {Kind::restored, aside, {}}; }
    static RestoreResult failed(const QString& message) { return {Kind::failed, {}, message}; }
    bool operator==(const RestoreResult&) const = default;
    // "none", "restored(<path>)" or "failed(<message>)".
    QString text() const;
};

// Creates the database file `to` as a copy of `from`; throws on failure.
using Copy = std::function<void(const QString& from, const QString& to)>;
void defaultCopy(const QString& from, const QString& to);

// Records the request to restore `backup` at the next opening of `database`.
// The backup must be a regular .sqlite file directly inside `folder` (by default
// the database's backups folder). Throws FileError; an earlier request stays.
void requestRestore(const QString& backup, const QString& database, const QString& folder = {});

// Carries out a pending request before the database is opened: checks the
// backup, makes sure no other program has the database open, sets the current
// files aside, copies the backup into place. A failure puts everything back and
// is recorded for takeRestoreFailure(). Never throws.
RestoreResult applyPendingRestore(const QString& database, double now, const Copy& copy = defaultCopy,
                                  const QString& folder = {});

// The recorded failure, once.
std::optional<QString> takeRestoreFailure(const QString& database);

// Starts a new copy of the program (no shell), then quits through `quit`, also
// when the new copy could not be started.
void relaunch(Relauncher& relauncher, const std::function<void()>& quit);

// Marker and set-aside names.
QString requestMarker(const QString& database);
QString failureMarker(const QString& database);
QString asidePath(const QString& database, double now);

}

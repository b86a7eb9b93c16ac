#include "import/Backups.h"

#include "platform/Log.h"
#include "platform/Relauncher.h"
#include "platform/ThreadPriority.h"
#include "storage/Database.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace Backups {
namespace {

fs::path native(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }
QString fromNative(const fs::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// Something (file, folder, link, even a dangling one) is at the path.
bool occupied(const QString& path) {
    std::error_code ec;
    return fs::symlink_status(native(path), ec).type() != fs::file_type::not_found && !ec;
}

bool isRegularFile(const QString& path) {
    std::error_code ec;
    return fs::symlink_status(native(path), ec).type() == fs::file_type::regular;
}

// Flushes a written file to the disk before it is renamed into its final name.
bool flushToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void removeRegular(const QString& path) {
    if (isRegularFile(path))
        QFile::remove(path);
}

// A copy under way holds an flock on its temporary file while it writes it, so
// that no other copy takes the file for a leftover; the kernel drops the lock
// when the copy ends, however it ends. SQLite's own locks on it are of another
// kind and never meet this one.
class PartialLock {
public:
    PartialLock() = default;
    PartialLock(PartialLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    PartialLock& operator=(PartialLock&&) = delete;
    ~PartialLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool held() const { return fd_ >= 0; }

    // Creates the temporary file empty ("VACUUM INTO" writes into an empty file)
    // and locks it; not held when anything is at the path.
    static PartialLock create(const QString& partial) {
        return PartialLock(
            ::open(QFile::encodeName(partial).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    }
    // Locks a temporary file that no copy writes any more; not held while one does.
    static PartialLock leftover(const QString& partial) {
        return PartialLock(
            ::open(QFile::encodeName(partial).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    }

private:
    explicit PartialLock(int fd) : fd_(fd) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    int fd_ = -1;
};

// The journal SQLite keeps beside a file it writes; left behind when the copy is cut.
QString journalOf(const QString& partial) { return partial + QStringLiteral("-journal"); }

// Removes a copy's temporary file and its journal unless a copy under way
// holds it; true when the path is then free. A journal without its file is
// always a leftover: the file is made before the copy starts.
bool removeLeftover(const QString& partial) {
    if (occupied(partial)) {
        if (!isRegularFile(partial))
            return false;
        const PartialLock lock = PartialLock::leftover(partial);
        if (!lock.held())
            return false;
        removeRegular(journalOf(partial));
        removeRegular(partial);
        return !occupied(partial);
    }
    removeRegular(journalOf(partial));
    return true;
}

// What earlier copies cut midway (the program killed, a crash, a power cut) left
// in the folder: their temporary files and journals, under the daily names only.
void removeLeftovers(const QString& folder) {
    static const QRegularExpression name(
        QStringLiteral("^(orvalie-[0-9]{4}-[0-9]{2}-[0-9]{2}\\.sqlite\\.partial)(-journal)?$"));
    QSet<QString> partials;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(native(folder), ec)) {
        const QRegularExpressionMatch match = name.match(fromNative(entry.path().filename()));
        if (match.hasMatch())
            partials.insert(match.captured(1));
    }
    for (const QString& partial : std::as_const(partials))
        removeLeftover(folder + QLatin1Char('/') + partial);
}

// The order of the listing: names by code point, greatest first, except that the
// former product's names sort below every name of the program's own.
QString sortKey(const QString& name) {
    if (name.startsWith(QLatin1String("palmeo")))
        return QStringLiteral("orvali") + QChar(0) + name;
    return name;
}

// Read-only, immutable opening: nothing is written beside the file, not even a
// shared-memory file, and no log of it is replayed.
sqlite3* openImmutable(const QString& path, QString* error) {
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("erreur inconnue");
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// The first column of each row of one statement; false with `error` set on failure.
bool column(sqlite3* db, const char* sql, QStringList* values, QString* error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st, 0);
        values->append(text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString());
    }
    if (rc != SQLITE_DONE)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// Whether a database file passes `pragma`, and its user_version; the message on failure.
std::optional<QString> checkFile(const QString& path, const char* pragma, std::int64_t* version) {
    QString error;
    sqlite3* db = openImmutable(path, &error);
    if (!db)
        return error;
    QStringList result;
    QStringList versions;
    if (!column(db, pragma, &result, &error) || !column(db, "PRAGMA user_version", &versions, &error)) {
        sqlite3_close(db);
        return error;
    }
    sqlite3_close(db);
    if (result != QStringList{QStringLiteral("ok")})
        return result.join(QStringLiteral("; "));
    if (version)
        *version = versions.value(0).toLongLong();
    return std::nullopt;
}

// True when no other connection holds the database: an exclusive lock is taken
// and given back at once. Checkpoint-on-close is off, so the files stay as they were.
bool databaseIsFree(const QString& path) {
    if (!occupied(path))
        return true;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const bool free = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; ROLLBACK;", nullptr,
                                   nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return free;
}

bool writeAtomically(const QString& path, const QString& text, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QString> readUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(bytes);
    if (decode.hasError())
        return std::nullopt;
    return text;
}

// Where a backup may come from: a regular .sqlite file directly in the folder.
bool insideFolder(const QString& backup, const QString& folder) {
    if (!isRegularFile(backup) || QFileInfo(backup).suffix() != QLatin1String("sqlite"))
        return false;
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const QString canonicalParent = QFileInfo(QFileInfo(backup).canonicalFilePath()).absolutePath();
    return !canonicalFolder.isEmpty() && canonicalParent == canonicalFolder;
}

QString outsideMessage(const QString& backup) {
    return QStringLiteral("sauvegarde hors du dossier Sauvegardes : ") + backup;
}

const QStringList& suffixes() {
    static const QStringList list = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return list;
}

QString moveError(const QString& from, const QString& to, const std::error_code& ec) {
    return QStringLiteral("%1 → %2 : %3").arg(from, to, QString::fromStdString(ec.message()));
}

}  // namespace

double distantPast() { return -62135596800.0; }

QString folderFor(const QString& databasePath) { return folderOf(databasePath) + QStringLiteral("/Sauvegardes"); }

QString fileName(double now) {
    const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(now * 1000))).date();
    return QString::asprintf("orvalie-%04d-%02d-%02d.sqlite", day.year(), day.month(), day.day());
}

QString requestMarker(const QString& database) { return folderOf(database) + QStringLiteral("/restaurer.txt"); }
QString failureMarker(const QString& database) {
    return folderOf(database) + QStringLiteral("/restauration-echec.txt");
}
QString asidePath(const QString& database, double now) {
    return folderOf(database) + QStringLiteral("/orvalie-avant-restauration-") +
           QString::number(qint64(std::trunc(now))) + QStringLiteral(".sqlite");
}

QString RestoreResult::text() const {
    switch (kind) {
    case Kind::none:
        return QStringLiteral("none");
    case Kind::restored:
        return QStringLiteral("restored(") + aside + QLatin1Char(')');
    case Kind::failed:
        break;
    }
    return QStringLiteral("failed(") + message + QLatin1Char(')');
}

namespace {

// The steps of today's copy around the statement: `copy` writes the whole
// database to the path it is given. Once `stop` is set the copy is given up:
// its temporary file goes and nothing is renamed.
std::optional<QString> daily(const QString& folder, double now, const std::function<void(const QString&)>& copy,
                             const std::atomic<bool>* stop) {
    const QString name = fileName(now);
    const QString target = folder + QLatin1Char('/') + name;
    if (occupied(target))
        return std::nullopt;

    std::error_code ec;
    fs::create_directories(native(folder), ec);
    if (ec || !QFileInfo(folder).isDir()) {
        const QString why = ec ? QString::fromStdString(ec.message()) : QStringLiteral("pas un dossier : ") + folder;
        qCCritical(logBackups, "Sauvegarde impossible : %s", qUtf8Printable(why));
        return std::nullopt;
    }

    // The listing ignores the temporary name (its extension is not "sqlite").
    // Held until the copy is renamed into place or given up.
    const QString partial = target + QStringLiteral(".partial");
    const PartialLock writing = removeLeftover(partial) ? PartialLock::create(partial) : PartialLock();
    if (!writing.held()) {
        qCCritical(logBackups, "Sauvegarde impossible : %s occupé", qUtf8Printable(partial));
        return std::nullopt;
    }
    try {
        copy(partial);
        if (stop && *stop)
            throw FileError(QStringLiteral("arrêt du programme"));
        if (!flushToDisk(partial))
            throw FileError(QStringLiteral("écriture sur le disque impossible : ") + partial);
        fs::rename(native(partial), native(target), ec);
        if (ec)
            throw FileError(QString::fromStdString(ec.message()));
    } catch (const std::exception& e) {
        removeRegular(journalOf(partial));
        removeRegular(partial);
        if (stop && *stop)
            qCInfo(logBackups, "Sauvegarde abandonnée à l'arrêt : %s", qUtf8Printable(name));
        else
            qCCritical(logBackups, "Sauvegarde impossible : %s", e.what());
        return std::nullopt;
    }
    qCInfo(logBackups, "Sauvegarde : %s", qUtf8Printable(name));

    const std::vector<Item> items = list(folder);
    for (std::size_t i = retention; i < items.size(); ++i)
        removeRegular(items[i].path);
    removeLeftovers(folder);
    return target;
}

}

std::optional<QString> dailyIfNeeded(Database& db, const QString& folder, double now) {
    return daily(folder, now, [&db](const QString& partial) { db.run(QStringLiteral("VACUUM INTO ?"), {partial}); },
                 nullptr);
}

Daily::Daily(QObject* parent) : QObject(parent) {}

Daily::~Daily() {
    stop();
    if (worker_)
        worker_->wait();
}

void Daily::stop() {
    if (stop_)
        stop_->store(true);
}

bool Daily::start(const QString& database, const QString& folder, double now) {
    if (running_)
        return false;
    // The previous worker has answered: it is ending, if not already gone.
    if (worker_)
        worker_->wait();
    running_ = true;
    stop_ = std::make_shared<std::atomic<bool>>(false);
    QThread* worker = QThread::create([this, database, folder, now, stop = stop_] {
        ThreadPriority::background();
        const std::optional<QString> file = daily(
            folder, now,
            [&](const QString& partial) {
                Database reader(database, Database::ReadOnly{});
                reader.stopWhen(stop.get());
                reader.run(QStringLiteral("VACUUM INTO ?"), {partial});
            },
            stop.get());
        QMetaObject::invokeMethod(
            this,
            [this, made = file.value_or(QString()), stop] {
                running_ = false;
                if (!*stop)
                    Q_EMIT finished(made);
            },
            Qt::QueuedConnection);
    });
    worker_ = worker;
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::LowPriority);
    return true;
}

std::vector<Item> list(const QString& folder) {
    std::vector<std::pair<QString, Item>> named;
    std::error_code ec;
    fs::directory_iterator it(native(folder), ec);
    if (ec)
        return {};
    for (const fs::directory_entry& entry : it) {
        std::error_code typeError;
        if (entry.symlink_status(typeError).type() != fs::file_type::regular)
            continue;
        const QString path = fromNative(entry.path());
        const QFileInfo info(path);
        if (info.suffix() != QLatin1String("sqlite"))
            continue;
        Item item;
        item.path = path;
        const QDateTime modified = info.lastModified();
        item.date = modified.isValid() ? modified.toMSecsSinceEpoch() / 1000.0 : distantPast();
        std::error_code sizeError;
        const auto size = entry.file_size(sizeError);
        item.bytes = sizeError ? 0 : std::int64_t(size);
        named.emplace_back(sortKey(info.fileName()), item);
    }
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Item> items;
    items.reserve(named.size());
    for (auto& [key, item] : named)
        items.push_back(std::move(item));
    return items;
}

void defaultCopy(const QString& from, const QString& to) {
    std::error_code ec;
    fs::copy_file(native(from), native(to), fs::copy_options::none, ec);
    if (ec)
        throw FileError(QString::fromStdString(ec.message()));
}

void requestRestore(const QString& backup, const QString& database, const QString& folder) {
    const QString allowed = folder.isEmpty() ? folderFor(database) : folder;
    if (!insideFolder(backup, allowed))
        throw FileError(outsideMessage(backup));
    QString error;
    if (!writeAtomically(requestMarker(database), QFileInfo(backup).absoluteFilePath(), &error))
        throw FileError(error);
}

RestoreResult applyPendingRestore(const QString& database, double now, const Copy& copy, const QString& folder) {
    const QString marker = requestMarker(database);
    const std::optional<QString> request = readUtf8(marker);
    if (!request)
        return {};

    const auto fail = [&](const QString& message) {
        qCCritical(logBackups, "Restauration impossible : %s", qUtf8Printable(message));
        writeAtomically(failureMarker(database), message, nullptr);
        return RestoreResult::failed(message);
    };

    // Gone before anything else: a request is tried at most once.
    QFile markerFile(marker);
    if (!markerFile.remove())
        return fail(markerFile.errorString());

    const QString backup = request->trimmed();
    if (!occupied(backup))
        return fail(QStringLiteral("sauvegarde introuvable : ") + backup);
    if (!insideFolder(backup, folder.isEmpty() ? folderFor(database) : folder))
        return fail(outsideMessage(backup));

    std::int64_t version = 0;
    if (const auto error = checkFile(backup, "PRAGMA integrity_check", &version))
        return fail(QStringLiteral("sauvegarde illisible : %1 (%2)").arg(backup, *error));
    if (version > Database::schemaVersion)
        return fail(QStringLiteral("sauvegarde d'une version plus récente : ") + backup);
    if (version < 1)
        return fail(QStringLiteral("sauvegarde illisible : %1 (%2)").arg(backup, QStringLiteral("version 0")));
    if (!databaseIsFree(database))
        return fail(QStringLiteral("base encore ouverte par un autre programme"));

    const QString aside = asidePath(database, now);
    std::vector<std::pair<QString, QString>> moved;
    const auto putBack = [&] {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            std::error_code ec;
            fs::rename(native(it->second), native(it->first), ec);
            if (ec)
                qCCritical(logBackups, "Remise en place impossible : %s %s",
                           qUtf8Printable(QFileInfo(it->second).fileName()), ec.message().c_str());
        }
    };

    for (const QString& suffix : suffixes()) {
        const QString from = database + suffix;
        if (!occupied(from))
            continue;
        const QString to = aside + suffix;
        std::error_code ec;
        if (occupied(to))
            ec = std::make_error_code(std::errc::file_exists);
        else
            fs::rename(native(from), native(to), ec);
        if (ec) {
            putBack();
            return fail(moveError(from, to, ec));
        }
        moved.emplace_back(from, to);
    }

    // The copy is checked under a temporary name and renamed into place only whole.
    const QString partial = database + QStringLiteral(".restauration");
    // Whatever the copy left (side files included) goes; then the set-aside files come back.
    const auto undoCopy = [&] {
        for (const QString& suffix : suffixes()) {
            removeRegular(partial + suffix);
            removeRegular(database + suffix);
        }
        putBack();
    };
    removeRegular(partial);
    try {
        copy(backup, partial);
        if (!flushToDisk(partial))
            throw FileError(QStringLiteral("écriture sur le disque impossible : ") + partial);
        if (const auto error = checkFile(partial, "PRAGMA quick_check", nullptr))
            throw FileError(QStringLiteral("copie illisible : ") + *error);
        std::error_code ec;
        fs::rename(native(partial), native(database), ec);
        if (ec)
            throw FileError(QString::fromStdString(ec.message()));
    } catch (const std::exception& e) {
        undoCopy();
        return fail(QString::fromUtf8(e.what()));
    } catch (...) {
        undoCopy();
        return fail(QStringLiteral("erreur inconnue"));
    }
    qCInfo(logBackups, "Restauration depuis %s, base précédente : %s", qUtf8Printable(QFileInfo(backup).fileName()),
           qUtf8Printable(QFileInfo(aside).fileName()));
    return RestoreResult::restored(aside);
}

std::optional<QString> takeRestoreFailure(const QString& database) {
    const QString path = failureMarker(database);
    std::optional<QString> text = readUtf8(path);
    if (text)
        QFile::remove(path);
    return text;
}

void relaunch(Relauncher& relauncher, const std::function<void()>& quit) {
    relauncher.relaunch();
    if (quit)
        quit();
}

}

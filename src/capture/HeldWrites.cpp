#include "capture/HeldWrites.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Room for a few hundred rows: hours of a full disk.
constexpr off_t reservedBytes = 64 * 1024;

QByteArray encodedPath(const QString& path) { return QFile::encodeName(path); }

void setText(QJsonObject& o, const char* key, const std::optional<QString>& text) {
    if (text)
        o.insert(QLatin1String(key), *text);
}

std::optional<QString> text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

QByteArray line(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n'; }

QByteArray rowLine(const Activity& a) {
    QJsonObject o{{QStringLiteral("row"), true},
                  {QStringLiteral("start"), a.start},
                  {QStringLiteral("end"), a.end},
                  {QStringLiteral("app"), a.appName},
                  {QStringLiteral("kind"), Activity::rawValue(a.kind)}};
    setText(o, "bundle", a.bundleID);
    setText(o, "title", a.title);
    setText(o, "domain", a.domain);
    setText(o, "path", a.path);
    setText(o, "url", a.url);
    setText(o, "device", a.device);
    return line(o);
}

QByteArray endLine(std::int64_t id, const HeldWrites::End& e) {
    QJsonObject o{{QStringLiteral("id"), double(id)}, {QStringLiteral("start"), e.start}};
    if (e.end)
        o.insert(QStringLiteral("end"), *e.end);
    else
        o.insert(QStringLiteral("remove"), true);
    return line(o);
}

bool writeAll(int fd, const char* data, qsizetype size, off_t at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        at += n;
    }
    return true;
}

}  // namespace

namespace HeldWritesFile {

QString pathFor(const QString& databasePath) {
    const QFileInfo database(databasePath);
    return database.dir().filePath(database.completeBaseName() + QStringLiteral("-en-attente.jsonl"));
}

void reserve(const QString& path) {
    const int fd = ::open(encodedPath(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qCWarning(logTracker, "Fichier des écritures en attente impossible : %s", qUtf8Printable(path));
        return;
    }
    // Blocks set aside without growing the file; a file system without the call
    // simply has no reserve.
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, reservedBytes) != 0)
        qCInfo(logTracker, "Pas de place réservée pour les écritures en attente (%d)", errno);
    ::close(fd);
}

bool save(const QString& path, const HeldWrites& held) {
    // Opened without truncation: truncating would give the reserved blocks back.
    const int fd = ::open(encodedPath(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // The ends first (small, and they close rows already stored), then the rows
    // oldest first.
    QList<QByteArray> lines;
    for (const auto& [id, end] : held.ends)
        lines << endLine(id, end);
    for (const Activity& row : held.rows)
        lines << rowLine(row);
    off_t kept = 0;
    int written = 0;
    for (const QByteArray& l : std::as_const(lines)) {
        if (!writeAll(fd, l.constData(), l.size(), kept))
            break;
        kept += l.size();
        ++written;
    }
    // Whole lines only; the length is set last, within the room already there.
    const bool ok = ::fdatasync(fd) == 0 && ::ftruncate(fd, kept) == 0 && ::fdatasync(fd) == 0;
    ::close(fd);
    if (written < lines.size())
        qCCritical(logTracker, "Écritures en attente : %d sur %lld gardées dans %s", written,
                   static_cast<long long>(lines.size()), qUtf8Printable(path));
    return ok && written > 0;
}

HeldWrites load(const QString& path, QStringList* problems) {
    HeldWrites held;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return held;
    int number = 0;
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine();
        ++number;
        if (raw.trimmed().isEmpty())
            continue;
        const QJsonObject o = QJsonDocument::fromJson(raw).object();
        const QJsonValue start = o.value(QStringLiteral("start"));
        bool read = start.isDouble();
        if (read && o.value(QStringLiteral("row")).toBool()) {
            Activity a;
            a.start = start.toDouble();
            a.end = o.value(QStringLiteral("end")).toDouble(a.start);
            a.appName = o.value(QStringLiteral("app")).toString();
            const std::optional<Activity::Kind> kind = Activity::kindFromRaw(o.value(QStringLiteral("kind")).toString());
            read = kind.has_value();
            a.kind = kind.value_or(Activity::Kind::app);
            a.bundleID = text(o, "bundle");
            a.title = text(o, "title");
            a.domain = text(o, "domain");
            a.path = text(o, "path");
            a.url = text(o, "url");
            a.device = text(o, "device");
            if (read)
                held.rows.push_back(a);
        } else if (read && o.value(QStringLiteral("id")).isDouble()) {
            HeldWrites::End e{start.toDouble(), std::nullopt};
            const QJsonValue end = o.value(QStringLiteral("end"));
            if (end.isDouble())
                e.end = end.toDouble();
            else
                read = o.value(QStringLiteral("remove")).toBool();
            if (read)
                held.ends[std::int64_t(o.value(QStringLiteral("id")).toDouble())] = e;
        } else {
            read = false;
        }
        if (!read && problems)
            *problems << QStringLiteral("ligne %1 illisible").arg(number);
    }
    return held;
}

void clear(const QString& path) {
    const int fd = ::open(encodedPath(path).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    if (::ftruncate(fd, 0) == 0)
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, reservedBytes);
    ::close(fd);
}

}

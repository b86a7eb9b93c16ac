#include "platform/linux/LinuxProcessInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
QByteArray readSmallFile(const QString& path, qint64 limit) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(limit);
}
}

std::optional<ProcessStat> LinuxProcessInfo::parseStat(const QByteArray& text) {
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    if (open <= 0 || close < open)
        return std::nullopt;
    bool ok = false;
    ProcessStat p;
    p.pid = text.left(open).trimmed().toLongLong(&ok);
    if (!ok || p.pid <= 0)
        return std::nullopt;
    p.command = QString::fromUtf8(text.mid(open + 1, close - open - 1));
    // After the command: state ppid pgrp session tty_nr tpgid ...
    const QList<QByteArray> fields = text.mid(close + 1).simplified().split(' ');
    if (fields.size() < 6)
        return std::nullopt;
    qint64 values[5];
    for (int i = 0; i < 5; ++i) {
        values[i] = fields[i + 1].toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    p.ppid = values[0];
    p.pgrp = values[1];
    p.session = values[2];
    p.ttyDevice = deviceFromTtyNr(values[3]);
    p.pseudoTerminal = isPseudoTerminal(p.ttyDevice);
    p.tpgid = values[4];
    return p;
}

quint64 LinuxProcessInfo::deviceFromTtyNr(qint64 ttyNr) {
    if (ttyNr <= 0)
        return 0;
    const auto nr = static_cast<quint64>(ttyNr);
    const unsigned int maj = (nr >> 8) & 0xfff;
    const unsigned int min = (nr & 0xff) | ((nr >> 12) & 0xfff00);
    return makedev(maj, min);
}

bool LinuxProcessInfo::isPseudoTerminal(quint64 device) {
    // Unix98 pts slaves use majors 136 to 143.
    const unsigned int maj = major(device);
    return device != 0 && maj >= 136 && maj <= 143;
}

std::optional<QByteArray> LinuxProcessInfo::environmentValue(const QByteArray& environ, const QByteArray& name) {
    const QByteArray prefix = name + '=';
    for (const QByteArray& entry : environ.split('\0'))
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    return std::nullopt;
}

std::optional<ProcessStat> LinuxProcessInfo::process(qint64 pid) {
    if (pid <= 0)
        return std::nullopt;
    return parseStat(readSmallFile(root_ + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/stat"), 4096));
}

std::vector<ProcessStat> LinuxProcessInfo::processes() {
    std::vector<ProcessStat> out;
    const QStringList names = QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok)
            continue;
        // A process may end between the listing and the read: it is skipped.
        if (const auto p = process(pid))
            out.push_back(*p);
    }
    std::sort(out.begin(), out.end(), [](const ProcessStat& a, const ProcessStat& b) { return a.pid < b.pid; });
    return out;
}

std::optional<std::vector<qint64>> LinuxProcessInfo::children(qint64 pid) {
    std::vector<qint64> out;
    if (pid <= 0)
        return out;
    const QString tasks = root_ + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/task");
    // A process that has gone has no children; a kernel without the files
    // leaves the caller to read the whole table.
    if (!QFileInfo(tasks).isDir())
        return out;
    if (!QFileInfo::exists(tasks + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/children")))
        return std::nullopt;
    for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray list = readSmallFile(tasks + QLatin1Char('/') + tid + QStringLiteral("/children"), 1 << 20);
        for (const QByteArray& word : list.split(' ')) {
            bool ok = false;
            const qint64 child = word.trimmed().toLongLong(&ok);
            if (ok && child > 0)
                out.push_back(child);
        }
    }
    return out;
}

std::optional<QString> LinuxProcessInfo::currentDirectory(qint64 pid) {
    if (pid <= 0)
        return std::nullopt;
    const QByteArray link = QFile::encodeName(root_ + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/cwd"));
    char buffer[4096];
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer))
        return std::nullopt;
    return QFile::decodeName(QByteArray(buffer, n));
}

std::optional<QString> LinuxProcessInfo::executableName(qint64 pid) const {
    if (pid <= 0)
        return std::nullopt;
    const QString target = QFile::symLinkTarget(root_ + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/exe"));
    if (target.isEmpty())
        return std::nullopt;
    return QFileInfo(target).fileName();
}

std::optional<quint64> LinuxProcessInfo::characterDevice(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return std::nullopt;
    return static_cast<quint64>(st.st_rdev);
}

std::optional<QString> LinuxProcessInfo::environmentValue(qint64 pid, const QByteArray& name) const {
    if (pid <= 0)
        return std::nullopt;
    const QByteArray environ =
        readSmallFile(root_ + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/environ"), 1 << 20);
    const auto value = environmentValue(environ, name);
    if (!value)
        return std::nullopt;
    return QFile::decodeName(*value);
}

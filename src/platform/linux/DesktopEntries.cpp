#include "platform/linux/DesktopEntries.h"

#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

QString unescape(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar n = value.at(++i);
        switch (n.unicode()) {
        case 's': out.append(QLatin1Char(' ')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 't': out.append(QLatin1Char('\t')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        default: out.append(n); break;
        }
    }
    return out;
}

}

QStringList DesktopEntries::dataDirs() {
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    dirs.append(home);
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& d : system.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (!dirs.contains(d))
            dirs.append(d);
    return dirs;
}

QString DesktopEntries::stamp(const QStringList& dirs) {
    QString out;
    for (const QString& dir : dirs) {
        const QFileInfo apps(QDir(dir).filePath(QStringLiteral("applications")));
        out += QString::number(apps.exists() ? apps.lastModified().toMSecsSinceEpoch() : 0) + QLatin1Char(';');
    }
    return out;
}

std::optional<DesktopEntry> DesktopEntries::read(const QString& filePath, const QString& id, const QLocale& locale) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // Localised keys, best first: Name[fr_FR], Name[fr].
    const QString full = locale.name();
    const QString language = full.section(QLatin1Char('_'), 0, 0);
    QHash<QString, QString> keys;
    bool inMain = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (!keys.contains(key))
            keys.insert(key, unescape(line.mid(eq + 1).trimmed()));
    }
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Application"))
        return std::nullopt;
    if (keys.value(QStringLiteral("Hidden")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    DesktopEntry e;
    e.id = id;
    e.filePath = filePath;
    e.name = keys.value(QStringLiteral("Name[") + full + QLatin1Char(']'));
    if (e.name.isEmpty())
        e.name = keys.value(QStringLiteral("Name[") + language + QLatin1Char(']'));
    if (e.name.isEmpty())
        e.name = keys.value(QStringLiteral("Name"));
    e.startupWMClass = keys.value(QStringLiteral("StartupWMClass"));
    e.icon = keys.value(QStringLiteral("Icon"));
    return e;
}

DesktopEntries DesktopEntries::scan(const QStringList& dirs, const QLocale& locale) {
    DesktopEntries result;
    QSet<QString> seen;
    for (const QString& dir : dirs) {
        const QString apps = QDir(dir).filePath(QStringLiteral("applications"));
        if (!QFileInfo(apps).isDir())
            continue;
        QDirIterator it(apps, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        for (const QString& path : files) {
            QString id = QDir(apps).relativeFilePath(path);
            id.chop(8);  // ".desktop"
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            seen.insert(id);
            if (auto e = read(path, id, locale))
                result.entries_.push_back(std::move(*e));
        }
    }
    for (int i = 0; i < static_cast<int>(result.entries_.size()); ++i) {
        const DesktopEntry& e = result.entries_[i];
        if (!e.startupWMClass.isEmpty() && !result.byWMClass_.contains(e.startupWMClass.toLower()))
            result.byWMClass_.insert(e.startupWMClass.toLower(), i);
        if (!result.byId_.contains(e.id.toLower()))
            result.byId_.insert(e.id.toLower(), i);
        result.byPath_.insert(QFileInfo(e.filePath).absoluteFilePath(), i);
    }
    return result;
}

const DesktopEntry* DesktopEntries::byStartupWMClass(const QString& wmClass) const {
    const auto it = byWMClass_.constFind(wmClass.toLower());
    return it == byWMClass_.constEnd() ? nullptr : &entries_[*it];
}

const DesktopEntry* DesktopEntries::byId(const QString& id) const {
    const auto it = byId_.constFind(id.toLower());
    return it == byId_.constEnd() ? nullptr : &entries_[*it];
}

const DesktopEntry* DesktopEntries::byFilePath(const QString& path) const {
    const auto it = byPath_.constFind(QFileInfo(path).absoluteFilePath());
    return it == byPath_.constEnd() ? nullptr : &entries_[*it];
}

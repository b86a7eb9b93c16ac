#include "platform/linux/DocumentMatch.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <set>

namespace DocumentMatch {

namespace {

QString folderOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/'))); }
QString nameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

bool wordCharacter(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Whether `part` stands in `text` on its own: no letter or digit touches it,
// nor a dot followed by more of a name; for a folder, nor a slash after it.
bool standsAlone(const QString& text, const QString& part, bool folder = false) {
    if (part.isEmpty())
        return false;
    for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + 1)) {
        const qsizetype end = at + part.size();
        const bool before = at == 0 || !wordCharacter(text[at - 1]);
        bool after = end == text.size() || !wordCharacter(text[end]);
        if (after && end + 1 < text.size() && text[end] == QLatin1Char('.') && wordCharacter(text[end + 1]))
            after = false;
        if (after && folder && end < text.size() && text[end] == QLatin1Char('/'))
            after = false;
        if (before && after)
            return true;
    }
    return false;
}

// Candidates named by the title, narrowed to those whose folder it names too.
QStringList namedIn(const QStringList& paths, const QString& title, const QString& home) {
    QStringList named;
    for (const QString& p : paths)
        if (namesFile(title, p) && !named.contains(p))
            named.append(p);
    QStringList withFolder;
    for (const QString& p : named)
        if (namesFolder(title, p, home))
            withFolder.append(p);
    return withFolder.isEmpty() ? named : withFolder;
}

}

std::optional<QString> lockedDocument(const QString& path) {
    static const QRegularExpression office(QStringLiteral("^\\.~lock\\.(.+)#$"));
    if (const QRegularExpressionMatch m = office.match(nameOf(path)); m.hasMatch())
        return folderOf(path) + QLatin1Char('/') + m.captured(1);
    return swappedDocument(path);
}

std::optional<QString> swappedDocument(const QString& path) {
    const QString name = nameOf(path);
    static const QRegularExpression beside(QStringLiteral("^\\.(.+)\\.sw[a-p]$"));
    static const QRegularExpression wholePath(QStringLiteral("^(%.+)\\.sw[a-p]$"));
    if (const QRegularExpressionMatch m = wholePath.match(name); m.hasMatch())
        return m.captured(1).replace(QLatin1Char('%'), QLatin1Char('/'));
    if (const QRegularExpressionMatch m = beside.match(name); m.hasMatch())
        return folderOf(path) + QLatin1Char('/') + m.captured(1);
    return std::nullopt;
}

bool mayBeDocument(const QString& path, const QString& home, const QString& programFolder) {
    if (home.isEmpty() || !path.startsWith(home + QLatin1Char('/')))
        return false;
    if (!programFolder.isEmpty() && path.startsWith(programFolder + QLatin1Char('/')))
        return false;
    // Every part below the home folder, the name included, must be visible.
    const QStringList parts = path.mid(home.size() + 1).split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part.startsWith(QLatin1Char('.')))
            return false;
    static const QRegularExpression unwanted(
        QStringLiteral("(\\.(sqlite|sqlite3|db|ldb|sqlite-wal|sqlite-shm|db-wal|db-shm|db-journal|sqlite-journal|"
                       "ttf|otf|ttc|woff|woff2|pfb|so|log|lock|pid|socket|AppImage)$)|(\\.so\\.[0-9.]+$)|(-journal$)"),
        QRegularExpression::CaseInsensitiveOption);
    return !unwanted.match(parts.last()).hasMatch();
}

bool namesFile(const QString& title, const QString& path) {
    return standsAlone(title, nameOf(path));
}

bool namesFolder(const QString& title, const QString& path, const QString& home) {
    const QString folder = folderOf(path);
    if (folder.isEmpty())
        return false;
    if (title.contains(folder))
        return true;
    if (!home.isEmpty() && folder.startsWith(home + QLatin1Char('/')))
        return title.contains(QLatin1Char('~') + folder.mid(home.size()));
    return false;
}

bool namesWholeFolder(const QString& title, const QString& folder, const QString& home) {
    if (standsAlone(title, folder, true))
        return true;
    if (!home.isEmpty() && (folder == home || folder.startsWith(home + QLatin1Char('/'))))
        return standsAlone(title, QLatin1Char('~') + folder.mid(home.size()), true);
    return false;
}

std::optional<QString> fromOpenFiles(const QStringList& openFiles, const QString& title, const QString& home,
                                     const QString& programFolder) {
    QStringList documents;
    for (const QString& file : openFiles) {
        const std::optional<QString> locked = lockedDocument(file);
        const QString document = locked.value_or(file);
        if (mayBeDocument(document, home, programFolder))
            documents.append(document);
    }
    QStringList named = namedIn(documents, title, home);
    if (named.size() > 1) {
        qsizetype longest = 0;
        for (const QString& p : named)
            longest = std::max(longest, nameOf(p).size());
        named.removeIf([&](const QString& p) { return nameOf(p).size() != longest; });
    }
    if (named.size() != 1)
        return std::nullopt;
    return named.front();
}

std::optional<QString> fromVimTitle(const QString& title, const QString& home) {
    // Name, its flags ("+" changed, "=" read-only, "-" not modifiable), folder,
    // the place in the argument list, then the program; a terminal may add its
    // own name after a dash.
    static const QRegularExpression pattern(
        QStringLiteral("^(.+?)(?: [-=+]{1,2})? \\(([~/][^()]*)\\)(?: \\(\\d+ of \\d+\\))? - "
                       "(?:[NG]?VIM|Nvim)\\d*(?: [\u2014\u2013-] .*)?$"));
    const QRegularExpressionMatch m = pattern.match(title.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString name = m.captured(1);
    QString folder = m.captured(2);
    if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('[')))
        return std::nullopt;
    if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/"))) {
        if (home.isEmpty())
            return std::nullopt;
        folder = home + folder.mid(1);
    } else if (folder.startsWith(QLatin1Char('~'))) {
        return std::nullopt;  // another user's folder
    }
    return QDir::cleanPath(folder + QLatin1Char('/') + name);
}

std::optional<QString> fromRecent(const std::vector<Recent>& recent, const QString& title, const QString& home,
                                  const std::function<bool(const QString&)>& exists) {
    QStringList paths;
    for (const Recent& r : recent)
        if (!r.path.isEmpty() && namesFile(title, r.path))
            paths.append(r.path);
    paths = namedIn(paths, title, home);
    // When each was last used, over every list that names it.
    std::vector<std::pair<double, QString>> used;
    for (const QString& p : paths) {
        if (exists && !exists(p))
            continue;
        double latest = 0;
        for (const Recent& r : recent)
            if (r.path == p)
                latest = std::max(latest, r.usedAt);
        used.emplace_back(latest, p);
    }
    if (used.empty())
        return std::nullopt;
    std::sort(used.begin(), used.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (used.size() > 1 && used[0].first == used[1].first)
        return std::nullopt;
    return used.front().second;
}

}

#include "platform/linux/DesktopEntries.h"

#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// Interpreters, shells and launchers run many applications: the process of
// a script or a sandboxed program says nothing about which entry started it.
bool startsOtherPrograms(const QString& program) {
    static const QRegularExpression launchers(QStringLiteral(
        "^(?:python|perl|ruby|java|node|nodejs|electron|wine|mono|gjs|sh|bash|dash|zsh|flatpak|snap|env|sudo|"
        "pkexec|xdg-open|exo-open|gio)[0-9.]*$"));
    return launchers.match(program).hasMatch();
}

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
    e.execProgram = execProgram(keys.value(QStringLiteral("Exec")));
    e.noDisplay = keys.value(QStringLiteral("NoDisplay")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return e;
}

QString DesktopEntries::execProgram(const QString& exec) {
    // Arguments are separated by blanks; a quoted one keeps its blanks and
    // takes "\" before '"', '`', '$' and '\'.
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = exec.size();
    while (i < n && words.size() < 16) {
        while (i < n && exec.at(i).isSpace())
            ++i;
        if (i == n)
            break;
        QString word;
        if (exec.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n && exec.at(i) != QLatin1Char('"')) {
                if (exec.at(i) == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                word.append(exec.at(i++));
            }
            ++i;
        } else {
            while (i < n && !exec.at(i).isSpace())
                word.append(exec.at(i++));
        }
        words.append(word);
    }
    qsizetype first = 0;
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == QLatin1String("env")) {
        first = 1;
        while (first < words.size()) {
            const QString& word = words.at(first);
            if (word == QLatin1String("-u") || word == QLatin1String("--unset"))
                first += 2;  // it names the variable to unset
            else if (word.contains(QLatin1Char('=')) || word.startsWith(QLatin1Char('-')))
                ++first;
            else
                break;
        }
    }
    if (first >= words.size())
        return {};
    return QFileInfo(words.at(first)).fileName();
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
        const auto addUnique = [i](QHash<QString, int>& index, const QString& key) {
            if (key.isEmpty())
                return;
            const auto it = index.constFind(key);
            index.insert(key, it == index.constEnd() ? i : -1);
        };
        if (e.id.contains(QLatin1Char('.')))
            addUnique(result.bySuffix_, e.id.section(QLatin1Char('.'), -1).toLower());
        if (!startsOtherPrograms(e.execProgram))
            addUnique(e.noDisplay ? result.byHiddenExec_ : result.byExec_, e.execProgram);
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

const DesktopEntry* DesktopEntries::byIdSuffix(const QString& name) const {
    const int i = bySuffix_.value(name.toLower(), -1);
    return i < 0 ? nullptr : &entries_[i];
}

const DesktopEntry* DesktopEntries::byExecutable(const QString& program) const {
    if (program.isEmpty())
        return nullptr;
    // A program several shown entries start tells nothing; hidden entries
    // (helpers, settings panels) only count when no shown one starts it.
    if (const auto it = byExec_.constFind(program); it != byExec_.constEnd())
        return *it < 0 ? nullptr : &entries_[*it];
    const int i = byHiddenExec_.value(program, -1);
    return i < 0 ? nullptr : &entries_[i];
}

const DesktopEntry* DesktopEntries::byFilePath(const QString& path) const {
    const auto it = byPath_.constFind(QFileInfo(path).absoluteFilePath());
    return it == byPath_.constEnd() ? nullptr : &entries_[*it];
}

#pragma once
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One application's desktop entry.
struct DesktopEntry {
    QString id;        // desktop-file id: relative path, "/" as "-", without ".desktop"
    QString filePath;
    QString name;      // Name, in the user's language when the entry has it
    QString startupWMClass;
    QString icon;
    QString execProgram;  // the file name of the program its Exec line starts
    bool noDisplay = false;
};

// The applications installed for this user, read from the XDG data folders.
class DesktopEntries {
public:
    // $XDG_DATA_HOME (else ~/.local/share), then $XDG_DATA_DIRS (else
    // /usr/local/share:/usr/share): the order in which entries shadow each other.
    static QStringList dataDirs();
    // Reads <dir>/applications of each folder; an id found in an earlier folder
    // hides the later ones, and a Hidden entry hides the id altogether.
    static DesktopEntries scan(const QStringList& dirs = dataDirs(), const QLocale& locale = QLocale());
    // Changes whenever an application folder's content changes (an install or
    // removal), so a rescan is only needed when it moved.
    static QString stamp(const QStringList& dirs = dataDirs());
    // One entry file; none when it is no application or is hidden.
    static std::optional<DesktopEntry> read(const QString& filePath, const QString& id, const QLocale& locale);
    // The file name of the program an Exec value starts, past quotes and an
    // `env VAR=value` prefix; empty when there is none.
    static QString execProgram(const QString& exec);

    // The entry whose StartupWMClass is that class, without case.
    const DesktopEntry* byStartupWMClass(const QString& wmClass) const;
    // The entry with that id, without case.
    const DesktopEntry* byId(const QString& id) const;
    const DesktopEntry* byFilePath(const QString& path) const;
    // The one entry whose id's last dot-separated part is that name, without
    // case ("org.gnome.gedit" for "Gedit"); none when no entry or several do.
    const DesktopEntry* byIdSuffix(const QString& name) const;
    // The one entry whose Exec program has that file name, shown entries
    // before hidden ones; none when no entry or several do.
    const DesktopEntry* byExecutable(const QString& program) const;
    const std::vector<DesktopEntry>& entries() const { return entries_; }

private:
    std::vector<DesktopEntry> entries_;
    QHash<QString, int> byWMClass_;  // lower-cased keys
    QHash<QString, int> byId_;
    QHash<QString, int> byPath_;
    // -1 where several entries share the key.
    QHash<QString, int> bySuffix_;
    QHash<QString, int> byExec_;
    QHash<QString, int> byHiddenExec_;
};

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

    // The entry whose StartupWMClass is that class, without case.
    const DesktopEntry* byStartupWMClass(const QString& wmClass) const;
    // The entry with that id, without case.
    const DesktopEntry* byId(const QString& id) const;
    const DesktopEntry* byFilePath(const QString& path) const;
    const std::vector<DesktopEntry>& entries() const { return entries_; }

private:
    std::vector<DesktopEntry> entries_;
    QHash<QString, int> byWMClass_;  // lower-cased keys
    QHash<QString, int> byId_;
    QHash<QString, int> byPath_;
};

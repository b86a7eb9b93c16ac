#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Which file a window shows, from the files its process holds open or from the
// documents the desktop recorded as recently used. Only a file whose name the
// window title holds counts: a program holds many files, and a recent list
// names many documents.
namespace DocumentMatch {

// The document an editor's lock file stands for: LibreOffice's ".~lock.NAME#"
// beside it, or a vim swap file as `swappedDocument` reads it; none for any
// other file.
std::optional<QString> lockedDocument(const QString& path);
// The document a vim or Neovim swap file is named after: ".NAME.swp" beside
// it (".swo", ".swn"… when one exists), or, in a swap folder given with "//"
// (Neovim's own), the whole path with "%" for each "/"
// ("%home%lea%notes.txt.swp"). Vim writes a "%" of the path as it stands, so
// such a name may read as another path: the caller checks that it exists.
std::optional<QString> swappedDocument(const QString& path);
// A file under `home` that may be the user's document: not in a hidden folder
// (caches, settings, a browser's profile), not hidden itself, not a database,
// a font, a library or a log, not inside `programFolder` (the program's own files).
bool mayBeDocument(const QString& path, const QString& home, const QString& programFolder = QString());
// Whether the title holds the file's whole name, not as part of a longer word
// or name ("notes.txt" is not named by "mynotes.txt" or "notes.txt.bak").
bool namesFile(const QString& title, const QString& path);
// Whether the title holds the file's folder, written in full or from "~".
bool namesFolder(const QString& title, const QString& path, const QString& home);
// Whether the title holds that very folder, written in full or from "~", not
// one of its subfolders or a longer name ("~/Clients" is not named by
// "~/Clients/Karvel" or "~/Clients2").
bool namesWholeFolder(const QString& title, const QString& folder, const QString& home);

// The document among a process's open files (lock files stand for their
// document). Several files named by the title: those whose folder the title
// also names, then the longest name; still several, none.
std::optional<QString> fromOpenFiles(const QStringList& openFiles, const QString& title, const QString& home,
                                     const QString& programFolder = QString());

// The file vim (or Neovim, gvim) names in its window title, which a terminal
// shows as its own: "plan.txt (~/Clients/Karvel) - VIM", with " +" after a
// changed file's name. Only a folder written in full or from "~" counts.
std::optional<QString> fromVimTitle(const QString& title, const QString& home);

// A recently used document and when it was last used (seconds since 1970).
struct Recent {
    QString path;
    double usedAt = 0;
    bool operator==(const Recent&) const = default;
};
// The recent document the title names: those whose folder the title also
// names, then the most recently used; two used at the same moment, none.
// Files that no longer exist do not count (`exists` decides, for tests).
std::optional<QString> fromRecent(const std::vector<Recent>& recent, const QString& title, const QString& home,
                                  const std::function<bool(const QString&)>& exists);

}

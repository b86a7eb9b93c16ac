#pragma once
#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

// Every file dialog of the program. SQLite's locks on the database are POSIX
// locks: they belong to the process, and closing any descriptor of the file,
// whoever opened it, drops them. A dialog that opens the files of the folder it
// shows to guess their type (Qt's type column and icons do, and so does a
// desktop's dialog run inside the process) thus leaves the database unlocked on
// the database's folder, and another program can then delete the journal under
// Orvalie. These dialogs are Qt's own, and they tell a file's type and icon from
// its name alone: they never open a file they list.
namespace FileDialogs {

// A dialog ready to show, with its type look-up by name. Set its directory only
// through it (or after this): the look-up must be in place before any listing.
QFileDialog* make(QWidget* parent, const QString& caption = {});

// Where to save a new file: `proposed` is a path, or a file name in the folder
// of the last file saved (the user's documents folder the first time); `suffix`
// is added to a name typed without one.
std::optional<QString> saveFile(QWidget* parent, const QString& caption, const QString& proposed,
                                const QString& filter, const QString& suffix = {});
// The folder a save dialog opens in for a proposed name without a folder: the
// folder of the last file saved while it still exists, else the documents
// folder, else the home folder; never the folder the program was started from.
QString saveFolder();
// Remembers the folder of a file just chosen for saving.
void rememberSaveFolder(const QString& path);

// An existing file to read.
std::optional<QString> openFile(QWidget* parent, const QString& caption, const QString& filter);
// A folder; `acceptLabel` names the choosing button. No trailing separator.
std::optional<QString> folder(QWidget* parent, const QString& caption, const QString& acceptLabel);

}

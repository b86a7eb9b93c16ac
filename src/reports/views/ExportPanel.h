#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Where an export meets the file system: choose a file, write it, then show it
// in the file manager or tell that it failed. The three desktop steps sit behind
// ExportDesk so tests run without a dialog.
class ExportDesk {
public:
    virtual ~ExportDesk() = default;
    // The chosen path, or none when the user cancelled.
    virtual std::optional<QString> choose(QWidget* parent, const QString& proposedName, const QString& type) = 0;
    virtual void reveal(const QString& path) = 0;
    virtual void alert(QWidget* parent, const QString& text) = 0;

    // The desktop's (file dialog, file manager, message box) unless replaced.
    static ExportDesk& shared();
    // Replaces the shared desk; nullptr restores the desktop's. Not owned.
    static void setShared(ExportDesk* desk);
};

namespace ExportPanel {
using Writer = std::function<bool(const QString& path)>;

// Choose, write, then reveal or alert "L'export n'a pas pu être enregistré.".
// Cancelling runs nothing and shows nothing.
void save(QWidget* parent, const QString& proposedName, const QString& type, const Writer& write);

// Writes the bytes through a temporary file that replaces the target only once
// complete; false, with the old file whole, when it cannot. No bytes is a failed
// writer, never an empty file.
bool writeBytes(const QString& path, const QByteArray& bytes);

// The dialog's one filter: the extension's registered type ("Document PDF (*.pdf)"),
// or every file when the extension is unknown.
QString filter(const QString& type);

// The failure text.
QString failureText();
}

#include "reports/views/ExportPanel.h"

#include "app/ui/FileDialogs.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QUrl>

namespace {

// The file dialog, the desktop's file manager and a window-modal message box.
class DesktopExportDesk final : public ExportDesk {
public:
    std::optional<QString> choose(QWidget* parent, const QString& proposedName, const QString& type) override {
        return FileDialogs::saveFile(parent, {}, proposedName, ExportPanel::filter(type), type);
    }

    void reveal(const QString& path) override {
        const QUrl url = QUrl::fromLocalFile(path);
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{url.toString()} << QString();
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
        // No file manager service: open the folder that holds the file.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    }

    void alert(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, parent);
        box.setWindowModality(Qt::WindowModal);
        box.exec();
    }
};

ExportDesk* replaced = nullptr;

}

ExportDesk& ExportDesk::shared() {
    static DesktopExportDesk desktop;
    return replaced ? *replaced : desktop;
}

void ExportDesk::setShared(ExportDesk* desk) { replaced = desk; }

namespace ExportPanel {

QString failureText() {
    return QCoreApplication::translate("Reports", "L'export n'a pas pu être enregistré.");
}

void save(QWidget* parent, const QString& proposedName, const QString& type, const Writer& write) {
    ExportDesk& desk = ExportDesk::shared();
    const std::optional<QString> path = desk.choose(parent, proposedName, type);
    if (!path || path->isEmpty())
        return;
    if (write && write(*path))
        desk.reveal(*path);
    else
        desk.alert(parent, failureText());
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString filter(const QString& type) {
    // The program's own words for the types it writes, in its language (the
    // system's type names follow the system's language instead).
    const std::pair<const char*, const char*> named[] = {
        {"csv", QT_TRANSLATE_NOOP("Reports", "Document CSV")},
        {"pdf", QT_TRANSLATE_NOOP("Reports", "Document PDF")},
        {"json", QT_TRANSLATE_NOOP("Reports", "Données JSON")},
        {"html", QT_TRANSLATE_NOOP("Reports", "Page HTML")},
        {"xlsx", QT_TRANSLATE_NOOP("Reports", "Classeur Excel")},
    };
    for (const auto& [suffix, name] : named)
        if (type == QLatin1String(suffix))
            return QCoreApplication::translate("Reports", name) + QStringLiteral(" (*.") + type + QLatin1Char(')');
    const QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForFile(QStringLiteral("x.") + type, QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault())
        return QCoreApplication::translate("Reports", "Tous les fichiers (*)");
    return mime.comment() + QStringLiteral(" (*.") + type + QLatin1Char(')');
}

}

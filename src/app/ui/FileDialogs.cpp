#include "app/ui/FileDialogs.h"

#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>

namespace {

// Types and icons from the file's name only (QMimeDatabase::MatchExtension never
// opens the file). Folders keep the style's folder icon.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override {
        if (info.isDir())
            return QFileIconProvider::icon(QAbstractFileIconProvider::Folder);
        const QMimeType mime = mimeOf(info);
        QIcon themed = QIcon::fromTheme(mime.iconName());
        if (themed.isNull())
            themed = QIcon::fromTheme(mime.genericIconName());
        return themed.isNull() ? QFileIconProvider::icon(QAbstractFileIconProvider::File) : themed;
    }

    QString type(const QFileInfo& info) const override {
        // Qt 6.4's own folder type has no French in Qt's table; its file dialog's
        // word for it has.
        if (info.isDir())
            return QCoreApplication::translate("QFileDialog", "Folder");
        const QMimeType mime = mimeOf(info);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeType mimeOf(const QFileInfo& info) const {
        return mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
    QMimeDatabase mimes_;
};

// Made after the dialog's model, so deleted after it: the model's listing
// thread is over by then.
class ProviderOwner final : public QObject {
public:
    explicit ProviderOwner(QObject* parent) : QObject(parent) {}
    NameOnlyIconProvider provider;
};

std::optional<QString> chosen(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    return path.isEmpty() ? std::nullopt : std::optional(path);
}

}  // namespace

namespace FileDialogs {

QFileDialog* make(QWidget* parent, const QString& caption) {
    auto* dialog = new QFileDialog(parent, caption);
    // The folder the dialog starts in is listed only once events run: the look-up
    // by name is in place before that.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setOption(QFileDialog::DontUseCustomDirectoryIcons, true);
    dialog->setIconProvider(&(new ProviderOwner(dialog))->provider);
    return dialog;
}

std::optional<QString> saveFile(QWidget* parent, const QString& caption, const QString& proposed,
                                const QString& filter, const QString& suffix) {
    std::unique_ptr<QFileDialog> dialog(make(parent, caption));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!filter.isEmpty())
        dialog->setNameFilter(filter);
    if (!suffix.isEmpty())
        dialog->setDefaultSuffix(suffix);
    const QFileInfo where(proposed);
    dialog->setDirectory(proposed.contains(QLatin1Char('/')) ? where.absolutePath() : saveFolder());
    dialog->selectFile(where.fileName());
    const std::optional<QString> path = chosen(*dialog);
    if (path)
        rememberSaveFolder(*path);
    return path;
}

QString saveFolder() {
    const QString last = Settings::standard().stringValue(QStringLiteral("lastSaveFolder"));
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void rememberSaveFolder(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir())
        Settings::standard().setValue(QStringLiteral("lastSaveFolder"), folder);
}

std::optional<QString> openFile(QWidget* parent, const QString& caption, const QString& filter) {
    std::unique_ptr<QFileDialog> dialog(make(parent, caption));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!filter.isEmpty())
        dialog->setNameFilter(filter);
    return chosen(*dialog);
}

std::optional<QString> folder(QWidget* parent, const QString& caption, const QString& acceptLabel) {
    std::unique_ptr<QFileDialog> dialog(make(parent, caption));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    if (!acceptLabel.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, acceptLabel);
    dialog->setWindowModality(Qt::WindowModal);
    std::optional<QString> path = chosen(*dialog);
    while (path && path->size() > 1 && path->endsWith(QLatin1Char('/')))
        path->chop(1);
    return path;
}

}

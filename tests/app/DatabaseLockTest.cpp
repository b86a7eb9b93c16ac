#include "import/views/ImportView.h"
#include "projects/views/ProjectRulesEditor.h"
#include "reports/views/ExportPanel.h"
#include "settings/views/DataSection.h"
#include "storage/Database.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// SQLite's locks are POSIX locks: any descriptor of the file that the process
// closes drops them. A file dialog listing the database's folder must therefore
// never open the files it shows, or another program that then opens and closes
// the database deletes its journal under the running program.
namespace {

// Whether this process holds a POSIX lock on the file, as the kernel tells it.
bool lockHeld(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino)) + ' ';
    const QByteArray pid = ' ' + QByteArray::number(::getpid()) + ' ';
    for (const QByteArray& line : locks.readAll().split('\n'))
        if (line.contains("POSIX") && line.contains(pid) && line.contains(inode))
            return true;
    return false;
}

// Another program's connection: opens the file, reads a count, closes.
QString countFromAnotherProcess(const QString& path) {
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {path, QStringLiteral("SELECT count(*) FROM client;")});
    if (!sqlite.waitForFinished(10000))
        return QStringLiteral("(no answer)");
    return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
}

// Runs `open` (which shows a modal dialog) and, once the dialog is up, shows it
// `folder` and waits until it has listed the files there with their types; then
// cancels it.
void browse(const std::function<void()>& open, const QString& folder, const QString& file) {
    bool listed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no file dialog";
            return;
        }
        dialog->setDirectory(folder);
        auto* model = dialog->findChild<QFileSystemModel*>();
        listed = model && QTest::qWaitFor([&] {
            const QModelIndex index = model->index(file);
            return index.isValid() && !model->type(index).isEmpty();
        }, 30000);
        QTest::qWait(300);
        dialog->reject();
    });
    open();
    EXPECT_TRUE(listed) << "the dialog did not list " << qPrintable(file);
}

TEST(DatabaseLock, everyFileDialogOnTheDatabaseFolderLeavesSQLiteItsLocks) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvalie.sqlite"));
    Database db(path);
    db.run(QStringLiteral("INSERT INTO client (name) VALUES ('Avant')"));
    ASSERT_TRUE(lockHeld(path));
    ASSERT_TRUE(QFile::exists(path + QStringLiteral("-wal")));

    struct Dialog {
        const char* name;
        std::function<void()> open;
    };
    const Dialog dialogs[] = {
        {"export of a report", [] { ExportDesk::shared().choose(nullptr, QStringLiteral("rapport.csv"), QStringLiteral("csv")); }},
        {"export of all data", [] { DataSection::chooseExportFile(nullptr, QStringLiteral("Orvalie-export.json")); }},
        {"import", [] { ImportView::openPanel()(nullptr); }},
        {"project folder", [] { ProjectRulesEditor::chooseFolder(nullptr); }},
    };
    int written = 1;
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        // The folder view lists folders only: a file listed beside the database is the same kind.
        const QString listedFile = QLatin1String(d.name) == QLatin1String("project folder") ? dir.path() : path + QStringLiteral("-wal");
        browse(d.open, dir.path(), listedFile);
        EXPECT_TRUE(lockHeld(path)) << "the program's lock on the database is gone";

        EXPECT_EQ(countFromAnotherProcess(path), QString::number(written));
        EXPECT_TRUE(QFile::exists(path + QStringLiteral("-wal"))) << "the journal was deleted under the program";
        db.run(QStringLiteral("INSERT INTO client (name) VALUES (?)"), {QString::fromLatin1(d.name)});
        ++written;
        EXPECT_EQ(countFromAnotherProcess(path), QString::number(written)) << "the program's write is invisible";
    }
}

}  // namespace

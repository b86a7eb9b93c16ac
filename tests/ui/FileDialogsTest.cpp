// Where a save dialog opens when the program proposes a bare file name.
#include "app/ui/FileDialogs.h"
#include "platform/Settings.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The folder the program was started from is no place to save: the source tree
// when started from it, a system folder when started by the desktop.
TEST(SaveFolder, FirstTheDocumentsFolderThenTheLastFolderUsed) {
    TemporarySettings settings;
    QTemporaryDir started, chosen;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(started.path()));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString expected = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    EXPECT_EQ(FileDialogs::saveFolder(), expected);
    EXPECT_NE(FileDialogs::saveFolder(), started.path());

    FileDialogs::rememberSaveFolder(chosen.filePath(QStringLiteral("relevé.csv")));
    EXPECT_EQ(FileDialogs::saveFolder(), chosen.path());

    // A folder that went away since: back to the documents.
    const QString gone = chosen.path();
    chosen.remove();
    EXPECT_EQ(FileDialogs::saveFolder(), expected) << gone.toStdString();
    QDir::setCurrent(before);
}

}

#include "platform/linux/FileVersion.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void setModified(const QString& path, const QDateTime& at) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(at, QFileDevice::FileModificationTime));
}

}

// A program that writes its file aside and renames it over the old one (as
// Firefox does its session) may do it twice within the clock's tick, with
// the same size: the second is still another version.
TEST(FileVersion, AFileReplacedWithinOneTickAtTheSameSizeIsAnotherVersion) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recovery.jsonlz4"));
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1792400000123);
    write(path, "index=2");
    setModified(path, at);
    const FileVersion first = FileVersion::of(path);
    ASSERT_EQ(first.size, 7);

    const QString aside = path + QStringLiteral(".tmp");
    write(aside, "index=1");
    setModified(aside, at);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(aside, path));
    const FileVersion second = FileVersion::of(path);
    EXPECT_EQ(second.size, first.size);
    EXPECT_EQ(second.modified, first.modified);
    EXPECT_FALSE(second == first);
    EXPECT_TRUE(FileVersion::of(path) == second) << "the same file read again is the same version";
}

TEST(FileVersion, NoFileAndAFolderAreNoVersion) {
    QTemporaryDir dir;
    EXPECT_EQ(FileVersion::of(dir.filePath(QStringLiteral("none"))).size, -1);
    EXPECT_EQ(FileVersion::of(dir.path()).size, -1);
    write(dir.filePath(QStringLiteral("empty")), {});
    EXPECT_EQ(FileVersion::of(dir.filePath(QStringLiteral("empty"))).size, 0);
}

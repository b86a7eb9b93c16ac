#include "capture/HeldWrites.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

// The file that carries held writes from one run to the next.
namespace {

TEST(HeldWritesFile, sitsBesideTheDatabaseUnderItsOwnName) {
    EXPECT_EQ(HeldWritesFile::pathFor(QStringLiteral("/d/Orvalie/orvalie.sqlite")),
              QStringLiteral("/d/Orvalie/orvalie-en-attente.jsonl"));
    EXPECT_EQ(HeldWritesFile::pathFor(QStringLiteral("/d/x.y.sqlite")), QStringLiteral("/d/x.y-en-attente.jsonl"));
}

TEST(HeldWritesFile, keepsEveryFieldAndEmptiesWithoutLosingItsRoom) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o-en-attente.jsonl"));
    HeldWritesFile::reserve(path);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_TRUE(HeldWritesFile::load(path).empty());

    HeldWrites held;
    Activity full;
    full.start = 1760860800.25;
    full.end = 1760860861.5;
    full.appName = QStringLiteral("Firefox");
    full.bundleID = QStringLiteral("org.mozilla.firefox");
    full.title = QStringLiteral("Devis « Karvel »\u2067 — v2");
    full.domain = QStringLiteral("example.org");
    full.path = QStringLiteral("/home/moi/devis.odt");
    full.url = QStringLiteral("https://example.org/a?b=1");
    full.device = QStringLiteral("5F1C");
    Activity idle;
    idle.start = 1760860900;
    idle.end = 1760861000;
    idle.appName = QStringLiteral("Inactif");
    idle.kind = Activity::Kind::idle;
    Activity hidden = idle;
    hidden.start = 1760861000;
    hidden.end = 1760861005;
    hidden.appName = QStringLiteral("Privé");
    hidden.kind = Activity::Kind::privateTime;
    held.rows = {full, idle, hidden};
    held.ends[41] = {1760850000.5, 1760860800.25};
    held.ends[42] = {1760860799.5, std::nullopt};
    ASSERT_TRUE(HeldWritesFile::save(path, held));
    EXPECT_EQ(HeldWritesFile::load(path), held);

    // A shorter set replaces the longer one whole.
    HeldWrites less;
    less.rows = {held.rows.back()};
    ASSERT_TRUE(HeldWritesFile::save(path, less));
    EXPECT_EQ(HeldWritesFile::load(path), less);

    HeldWritesFile::clear(path);
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_TRUE(HeldWritesFile::load(path).empty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The room set aside stays (a file system without it keeps none at all).
    if (st.st_blocks == 0)
        GTEST_SKIP() << "no room set aside on this file system";
    EXPECT_GE(st.st_blocks * 512, 64 * 1024);
}

TEST(HeldWritesFile, aCutLastLineLosesThatLineOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o-en-attente.jsonl"));
    HeldWrites held;
    Activity first;
    first.start = 100;
    first.end = 200;
    first.appName = QStringLiteral("Éditeur");
    Activity second = first;
    second.start = 200;
    second.end = 300;
    second.appName = QStringLiteral("Terminal");
    held.rows = {first, second};
    ASSERT_TRUE(HeldWritesFile::save(path, held));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() - 10));
    file.close();

    QStringList problems;
    const HeldWrites read = HeldWritesFile::load(path, &problems);
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows.front(), held.rows.front());
    EXPECT_EQ(problems, QStringList{QStringLiteral("ligne 2 illisible")});
}

}  // namespace

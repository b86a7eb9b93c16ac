#include "../support/FirefoxHistory.h"
#include "platform/linux/FirefoxPlaces.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double now = 1792400000;

// A profile whose history holds 100 000 pages and 200 000 visits, Firefox
// running on it, and the copies made in a temporary folder of the test's.
struct LargeHistory : ::testing::Test {
    QTemporaryDir dir;
    QString profile = dir.filePath(QStringLiteral("p"));
    QString temp = dir.filePath(QStringLiteral("tmp"));
    std::unique_ptr<FirefoxHistory> firefox;
    qint64 size = 0;

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(profile) && QDir().mkpath(temp));
        firefox = std::make_unique<FirefoxHistory>(FirefoxPlaces::file(profile));
        firefox->fill(100000, 200000, now);
        ASSERT_TRUE(firefox->ok()) << qPrintable(firefox->error());
        size = QFileInfo(FirefoxPlaces::file(profile)).size();
        ASSERT_GT(size, 45ll << 20);
    }
    // The addresses of the copy's pages titled `title`.
    static QStringList titled(const QString& copy, const QString& title) {
        QStringList out;
        for (const FirefoxPlaces::Page& p : FirefoxPlaces::titled(copy, {title}))
            out.append(p.page.url);
        return out;
    }
    // The same, through the copies' index of titles.
    QStringList indexed(FirefoxPlaces::Copies& copies, const QString& title) {
        QStringList out;
        for (const FirefoxPlaces::Page& p : copies.titled(profile, {title}).value_or(std::vector<FirefoxPlaces::Page>{}))
            out.append(p.page.url);
        return out;
    }
};

}

// A new title in the window is a new visit in the history: the copy reads
// what Firefox wrote of it in the journal, never the file again, through
// the journal's many foldings back into the file and new beginnings.
TEST_F(LargeHistory, ANewVisitReadsTheJournalsNewFramesOnly) {
    FirefoxPlaces::Copies copies(temp);
    QString copy = copies.of(profile);
    ASSERT_FALSE(copy.isEmpty());
    const qint64 whole = copies.bytesRead();
    EXPECT_GE(whole, size);
    EXPECT_EQ(FirefoxHistory::digestOf(copy), firefox->digest());
    qint64 most = 0;
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        const QString url = QStringLiteral("http://127.0.0.%1/compte-%2").arg(1 + i % 3).arg(i);
        firefox->visit(url, QStringLiteral("Mon compte %1").arg(i), now + i);
        const qint64 before = copies.bytesRead();
        ASSERT_EQ(indexed(copies, QStringLiteral("Mon compte %1").arg(i)), QStringList{url});
        most = std::max(most, copies.bytesRead() - before);
        if (i % 50 == 49) {
            ASSERT_EQ(FirefoxHistory::digestOf(copies.of(profile)), firefox->digest());
        }
    }
    ASSERT_TRUE(firefox->ok()) << qPrintable(firefox->error());
    // What a visit writes (a few pages of 32 KiB), never the file again.
    EXPECT_LE(most, 1ll << 20);
    // Nothing new: the journal's header and the next frame's alone.
    const qint64 before = copies.bytesRead();
    copies.of(profile);
    EXPECT_LE(copies.bytesRead() - before, 32 + 24);
}

// The index of titles follows what Firefox writes without a visit too: a
// page's new title, a page forgotten, a long title found by its shown part.
TEST_F(LargeHistory, TheIndexOfTitlesFollowsEveryRowWritten) {
    FirefoxPlaces::Copies copies(temp);
    ASSERT_EQ(indexed(copies, QStringLiteral("Page 4242 du site 242")).size(), 1);
    const QString counted = QStringLiteral("Messages (%1)");
    const QString longTitle = QStringLiteral("Rapport ") + QString(300, QLatin1Char('x'));
    firefox->run(QStringLiteral("UPDATE moz_places SET title = '%1' WHERE id = 4242;"
                                "UPDATE moz_places SET title = '%2' WHERE id = 77;"
                                "DELETE FROM moz_places WHERE id = 99999;")
                     .arg(counted.arg(5), longTitle)
                     .toUtf8());
    ASSERT_TRUE(firefox->ok()) << qPrintable(firefox->error());
    const QString copy = copies.of(profile);
    for (const QString& title : {QStringLiteral("Page 4242 du site 242"), counted.arg(5), longTitle.left(200),
                                 QStringLiteral("Page 99999 du site 399"), QStringLiteral("Page 12 du site 12")}) {
        SCOPED_TRACE(title.left(40).toStdString());
        EXPECT_EQ(indexed(copies, title), titled(copy, title));
    }
    EXPECT_EQ(indexed(copies, counted.arg(5)).size(), 1);
    EXPECT_EQ(indexed(copies, longTitle.left(200)).size(), 1);
    EXPECT_TRUE(indexed(copies, QStringLiteral("Page 99999 du site 399")).isEmpty());
}

// Firefox wrote a whole journal and began others unseen, then closed and
// folded the last one back: each time the copy is made whole again, and
// holds what Firefox wrote.
TEST_F(LargeHistory, AJournalThatLostTheCopyMakesItWholeAgain) {
    FirefoxPlaces::Copies copies(temp);
    ASSERT_FALSE(copies.of(profile).isEmpty());
    for (int i = 0; i < 100; ++i)
        firefox->visit(QStringLiteral("http://127.0.0.1/page-%1").arg(i), QStringLiteral("Page vue %1").arg(i), now + i);
    ASSERT_TRUE(firefox->ok()) << qPrintable(firefox->error());
    qint64 before = copies.bytesRead();
    QString copy = copies.of(profile);
    EXPECT_GE(copies.bytesRead() - before, size);
    EXPECT_EQ(FirefoxHistory::digestOf(copy), firefox->digest());

    firefox->visit(QStringLiteral("http://127.0.0.2/fin"), QStringLiteral("Dernière page"), now + 200);
    const QString digest = firefox->digest();
    firefox.reset();
    ASSERT_FALSE(QFile::exists(FirefoxPlaces::file(profile) + QStringLiteral("-wal")));
    before = copies.bytesRead();
    copy = copies.of(profile);
    EXPECT_GE(copies.bytesRead() - before, size);
    EXPECT_EQ(FirefoxHistory::digestOf(copy), digest);
    EXPECT_EQ(titled(copy, QStringLiteral("Dernière page")), QStringList{QStringLiteral("http://127.0.0.2/fin")});
}

// The copies' folder is the user's alone and goes with them; one that a
// program left at a crash goes when the next copy is made, one of a program
// still running stays.
TEST(FirefoxPlacesCopies, FolderPrivateAndGoneAfterTheProgramOrItsCrash) {
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("p"));
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(profile) && QDir().mkpath(temp));
    {
        FirefoxHistory firefox(FirefoxPlaces::file(profile));
        firefox.visit(QStringLiteral("http://127.0.0.1/"), QStringLiteral("Accueil"), now);
        ASSERT_TRUE(firefox.ok()) << qPrintable(firefox.error());
    }
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const QString crashed = temp + QStringLiteral("/orvalie-firefox-%1-aB3dE9").arg(ended);
    const QString running = temp + QStringLiteral("/orvalie-firefox-%1-xY7zQ2").arg(getppid());
    for (const QString& folder : {crashed, running}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(folder + QStringLiteral("/0.sqlite"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString copy;
    {
        FirefoxPlaces::Copies copies(temp);
        copy = copies.of(profile);
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(crashed));
        EXPECT_TRUE(QFileInfo::exists(running));
        const QFileInfo folder(QFileInfo(copy).path());
        EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther), 0);
        EXPECT_EQ(folder.ownerId(), getuid());
    }
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).path()));
}

// Two profiles: the copy of one whose Firefox ended goes, and a copy made of
// it again later is its own file, never the other profile's copy.
TEST(FirefoxPlacesCopies, ACopyMadeAgainAfterAnotherWentIsItsOwn) {
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString second = dir.filePath(QStringLiteral("second"));
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(second) && QDir().mkpath(temp));
    for (const QString& profile : {first, second}) {
        FirefoxHistory firefox(FirefoxPlaces::file(profile));
        firefox.visit(QStringLiteral("http://127.0.0.1/") + QFileInfo(profile).fileName(), QStringLiteral("Accueil"), now);
        ASSERT_TRUE(firefox.ok()) << qPrintable(firefox.error());
    }
    // Firefox runs on a profile whose lock names a running process: this one.
    const auto hold = [](const QString& profile, bool held) {
        QFile::remove(profile + QStringLiteral("/lock"));
        if (held)
            ASSERT_TRUE(QFile::link(QStringLiteral("127.0.0.1:+%1").arg(getpid()), profile + QStringLiteral("/lock")));
    };
    const auto pages = [&](FirefoxPlaces::Copies& copies, const QString& profile) {
        QStringList out;
        for (const FirefoxPlaces::Page& p : copies.titled(profile, {QStringLiteral("Accueil")}).value_or(std::vector<FirefoxPlaces::Page>{}))
            out.append(p.page.url);
        return out;
    };
    FirefoxPlaces::Copies copies(temp);
    hold(first, true);
    hold(second, true);
    EXPECT_EQ(pages(copies, first), QStringList{QStringLiteral("http://127.0.0.1/first")});
    EXPECT_EQ(pages(copies, second), QStringList{QStringLiteral("http://127.0.0.1/second")});
    hold(first, false);
    copies.dropUnheld();
    hold(first, true);
    EXPECT_EQ(pages(copies, first), QStringList{QStringLiteral("http://127.0.0.1/first")});
    EXPECT_EQ(pages(copies, second), QStringList{QStringLiteral("http://127.0.0.1/second")});
}

// The copy was made while Firefox had no journal (closed, or starting on a new
// profile); Firefox then wrote journals and folded them back into the file
// before the copy was looked at again: the journal now open holds only the
// latest of what Firefox wrote, so the copy is made whole again rather than
// following it from there.
TEST(FirefoxPlacesCopies, JournalsFoldedBackUnseenSinceACopyWithoutOneMakeItWholeAgain) {
    QTemporaryDir dir;
    const QString profile = dir.filePath(QStringLiteral("p"));
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(profile) && QDir().mkpath(temp));
    const QString file = FirefoxPlaces::file(profile);
    {
        FirefoxHistory firefox(file);
        firefox.visit(QStringLiteral("http://127.0.0.1/accueil"), QStringLiteral("Accueil"), now);
        ASSERT_TRUE(firefox.ok()) << qPrintable(firefox.error());
    }
    ASSERT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    FirefoxPlaces::Copies copies(temp);
    const auto pages = [&](const QString& title) {
        QStringList out;
        for (const FirefoxPlaces::Page& p : copies.titled(profile, {title}).value_or(std::vector<FirefoxPlaces::Page>{}))
            out.append(p.page.url);
        return out.join(QLatin1Char(' ')).toStdString();
    };
    ASSERT_EQ(pages(QStringLiteral("Accueil")), "http://127.0.0.1/accueil");

    // Enough pages that the first ones' rows lie where the last journal never wrote.
    FirefoxHistory firefox(file);
    firefox.run("PRAGMA synchronous=OFF;");
    for (int i = 0; i < 2000; ++i)
        firefox.visit(QStringLiteral("http://localhost/page-%1").arg(i), QStringLiteral("Page vue %1").arg(i), now + i);
    ASSERT_TRUE(firefox.ok()) << qPrintable(firefox.error());
    EXPECT_EQ(pages(QStringLiteral("Page vue 0")), "http://localhost/page-0");
    EXPECT_EQ(pages(QStringLiteral("Page vue 1999")), "http://localhost/page-1999");
    EXPECT_EQ(FirefoxHistory::digestOf(copies.of(profile)).toStdString(), firefox.digest().toStdString());
}

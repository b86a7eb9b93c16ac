#include "FileWrites.h"
#include "import/Backups.h"
#include "platform/fake/FakeServices.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

double day(int offset, int hour = 10) {
    return double(QDateTime(QDate(2026, 10, 19).addDays(offset), QTime(hour, 30)).toSecsSinceEpoch());
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<absent>";
    return f.readAll();
}

QStringList fileNames(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

Activity named(const QString& name, double start) {
    Activity a;
    a.appName = name;
    a.start = start;
    a.end = start + 60;
    return a;
}

QStringList appNames(const QString& path) {
    Database db(path);
    ActivityStore store(db);
    QStringList out;
    for (const Activity& a : store.activities(-1e12, 1e12))
        out << a.appName;
    return out;
}

QString integrity(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {path, QStringLiteral("PRAGMA integrity_check;")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool runningAsRoot() { return ::geteuid() == 0; }

// ---- daily copy ---------------------------------------------------------------

TEST(DailyBackup, seventeenDaysKeepTheFourteenNewest) {
    QTemporaryDir dir;
    Database db(dir.filePath(QStringLiteral("orvalie.sqlite")));
    const QString folder = dir.filePath(QStringLiteral("Sauvegardes"));
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(Backups::dailyIfNeeded(db, folder, day(i))) << i;
    const auto items = Backups::list(folder);
    ASSERT_EQ(items.size(), 14u);
    EXPECT_EQ(QFileInfo(items.front().path).fileName(), Backups::fileName(day(16)));
    EXPECT_EQ(QFileInfo(items.back().path).fileName(), Backups::fileName(day(3)));
    for (const auto& item : items)
        EXPECT_GT(item.bytes, 0);
    EXPECT_EQ(integrity(items.front().path), QStringLiteral("ok"));
}

TEST(DailyBackup, sameDayWritesNothingAndDeletesNothing) {
    QTemporaryDir dir;
    Database db(dir.filePath(QStringLiteral("orvalie.sqlite")));
    const QString folder = dir.filePath(QStringLiteral("Sauvegardes"));
    ASSERT_TRUE(Backups::dailyIfNeeded(db, folder, day(0, 8)));
    const QStringList before = fileNames(folder);
    EXPECT_FALSE(Backups::dailyIfNeeded(db, folder, day(0, 18)));
    EXPECT_EQ(fileNames(folder), before);
}

TEST(DailyBackup, quoteInThePathAndRowsStillInTheLog) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l'été/orvalie.sqlite"));
    Database db(path);
    ActivityStore store(db);
    store.insert(named(QStringLiteral("Dans le journal"), day(0)));
    ASSERT_GT(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
    const auto copy = Backups::dailyIfNeeded(db, Backups::folderFor(path), day(0));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->contains(QStringLiteral("l'été/Sauvegardes/")));
    EXPECT_FALSE(QFileInfo::exists(*copy + QStringLiteral("-wal")));
    EXPECT_EQ(integrity(*copy), QStringLiteral("ok"));
    EXPECT_EQ(appNames(*copy), QStringList{QStringLiteral("Dans le journal")});
}

TEST(DailyBackup, failingCopyLeavesNoFile) {
    struct Case {
        const char* name;
        bool readOnlyFolder;
    };
    for (const Case& c : {Case{"a file named Sauvegardes", false}, Case{"a read-only folder", true}}) {
        SCOPED_TRACE(c.name);
        if (c.readOnlyFolder && runningAsRoot())
            continue;  // permissions do not hold for root
        QTemporaryDir dir;
        Database db(dir.filePath(QStringLiteral("orvalie.sqlite")));
        const QString folder = dir.filePath(QStringLiteral("Sauvegardes"));
        if (c.readOnlyFolder) {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        } else {
            writeFile(folder, "pas un dossier");
        }
        EXPECT_FALSE(Backups::dailyIfNeeded(db, folder, day(0)));
        if (c.readOnlyFolder) {
            EXPECT_TRUE(fileNames(folder).isEmpty());
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            EXPECT_EQ(readFile(folder), QByteArray("pas un dossier"));
        }
        EXPECT_TRUE(Backups::list(folder).empty());
    }
}

TEST(DailyBackup, leftoverPartialFileIsReplacedNotCounted) {
    QTemporaryDir dir;
    Database db(dir.filePath(QStringLiteral("orvalie.sqlite")));
    const QString folder = dir.filePath(QStringLiteral("Sauvegardes"));
    QDir().mkpath(folder);
    writeFile(folder + QLatin1Char('/') + Backups::fileName(day(0)) + QStringLiteral(".partial"), "moitié");
    EXPECT_TRUE(Backups::list(folder).empty());
    const auto copy = Backups::dailyIfNeeded(db, folder, day(0));
    ASSERT_TRUE(copy);
    EXPECT_EQ(fileNames(folder), QStringList{Backups::fileName(day(0))});
}

// A copy cut midway (the program killed, a crash, a power cut) leaves its
// temporary file and SQLite's journal of it. The next copy removes them,
// whatever day they are of; finished backups and other files stay.
TEST(DailyBackup, leftoversOfCopiesCutMidwayGoAtTheNextCopy) {
    QTemporaryDir dir;
    Database db(dir.filePath(QStringLiteral("orvalie.sqlite")));
    const QString folder = dir.filePath(QStringLiteral("Sauvegardes"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString earlier = Backups::fileName(day(-3)), yesterday = Backups::fileName(day(-1));
    const QString today = Backups::fileName(day(0));
    const QStringList leftovers = {
        earlier + QStringLiteral(".partial"), earlier + QStringLiteral(".partial-journal"),
        yesterday + QStringLiteral(".partial-journal"),  // its file already gone
        today + QStringLiteral(".partial"), today + QStringLiteral(".partial-journal"),
    };
    const QStringList kept = {
        yesterday,  // a finished backup
        QStringLiteral("notes.partial"),
        QStringLiteral("orvalie.sqlite.partial-journal"),
        QStringLiteral("orvalie-2026-10.sqlite.partial"),
    };
    for (const QString& name : leftovers + kept)
        writeFile(folder + QLatin1Char('/') + name, "moitié");
    // Under a leftover's name, a folder and a link are not what a copy leaves.
    const QString folderNamed = Backups::fileName(day(-5)) + QStringLiteral(".partial");
    const QString linkNamed = Backups::fileName(day(-4)) + QStringLiteral(".partial");
    ASSERT_TRUE(QDir().mkpath(folder + QLatin1Char('/') + folderNamed));
    writeFile(dir.filePath(QStringLiteral("precious")), "keep");
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("precious")), folder + QLatin1Char('/') + linkNamed));

    ASSERT_TRUE(Backups::dailyIfNeeded(db, folder, day(0)));
    QStringList expected = kept + QStringList{today, folderNamed, linkNamed};
    expected.sort();
    const auto names = [](const QStringList& list) { return list.join(QStringLiteral(", ")).toStdString(); };
    EXPECT_EQ(names(fileNames(folder)), names(expected));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("precious"))), QByteArray("keep"));
}

TEST(DailyBackup, foldersAndLinksAreNeverListedNorPruned) {
    QTemporaryDir dir;
    Database db(dir.filePath(QStringLiteral("orvalie.sqlite")));
    const QString folder = dir.filePath(QStringLiteral("Sauvegardes"));
    QDir().mkpath(folder + QStringLiteral("/Aaa.sqlite"));
    writeFile(dir.filePath(QStringLiteral("precious.sqlite")), "keep");
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("precious.sqlite")), folder + QStringLiteral("/Abc.sqlite")));
    for (int i = 0; i < 16; ++i)
        Backups::dailyIfNeeded(db, folder, day(i));
    EXPECT_EQ(Backups::list(folder).size(), 14u);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Aaa.sqlite")).isDir());
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Abc.sqlite")).isSymLink());
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("precious.sqlite"))), QByteArray("keep"));
}

// ---- today's copy on a worker ---------------------------------------------------

// A database of one row whose copies on a worker are held at their first write.
struct HeldCopies {
    HeldCopies() {
        writes.hold(".partial");
        store.insert(named(QStringLiteral("Avant la copie"), day(0)));
    }
    FileWrites writes;  // before every connection, gone after them
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvalie.sqlite"));
    const QString folder = Backups::folderFor(path);
    Database db{path};
    ActivityStore store{db};
};

// The copy held at its first write: a second start does nothing, the program's
// own connection writes meanwhile, nothing is listed until the copy is whole,
// and the answer comes back on the caller's thread with the file in place.
TEST(DailyBackupWorker, oneCopyAtATimeAnsweredOnceWhole) {
    HeldCopies copies;
    auto& [writes, dir, path, folder, db, store] = copies;
    const QString target = folder + QLatin1Char('/') + Backups::fileName(day(0));

    Backups::Daily daily;
    QStringList answers;
    QThread* answeredOn = nullptr;
    QObject::connect(&daily, &Backups::Daily::finished, [&](const QString& file) {
        answers << file;
        answeredOn = QThread::currentThread();
    });
    ASSERT_TRUE(daily.start(path, folder, day(0)));
    const bool held = writes.waitHeld(120000);
    EXPECT_TRUE(daily.running());
    EXPECT_FALSE(daily.start(path, folder, day(0))) << "a second copy while one runs";
    EXPECT_NO_THROW(store.insert(named(QStringLiteral("Pendant la copie"), day(0) + 120)));
    EXPECT_TRUE(Backups::list(folder).empty());
    writes.release();
    ASSERT_TRUE(held);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty(); }, 120000));
    EXPECT_EQ(answers, QStringList{target});
    EXPECT_EQ(answeredOn, QThread::currentThread());
    EXPECT_FALSE(daily.running());
    EXPECT_EQ(writes.heldOnCaller(), 0);
    EXPECT_EQ(fileNames(folder), QStringList{Backups::fileName(day(0))}) << "the temporary file stays";
    EXPECT_EQ(integrity(target), QStringLiteral("ok"));
    EXPECT_EQ(appNames(target), QStringList{QStringLiteral("Avant la copie")}) << "the file as the copy began";

    // The hourly check later that day: nothing to copy, an empty answer.
    ASSERT_TRUE(daily.start(path, folder, day(0, 18)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 120000));
    EXPECT_EQ(answers.back(), QString());
    EXPECT_EQ(fileNames(folder), QStringList{Backups::fileName(day(0))});
}

// A copy under way keeps its temporary file while another copy, of a later
// day, cleans the folder; it then ends whole.
TEST(DailyBackupWorker, aCopyUnderWayKeepsItsFileWhileAnotherCleans) {
    HeldCopies copies;
    auto& [writes, dir, path, folder, db, store] = copies;
    const QString partial = folder + QLatin1Char('/') + Backups::fileName(day(0)) + QStringLiteral(".partial");

    Backups::Daily daily;
    QStringList answers;
    QObject::connect(&daily, &Backups::Daily::finished, [&](const QString& file) { answers << file; });
    ASSERT_TRUE(daily.start(path, folder, day(0)));
    const bool held = writes.waitHeld(120000);
    // This thread's writes go through: the copy of the next day ends meanwhile.
    const std::optional<QString> next = Backups::dailyIfNeeded(db, folder, day(1));
    const bool kept = QFileInfo::exists(partial);
    writes.release();
    ASSERT_TRUE(held);
    EXPECT_TRUE(next);
    EXPECT_TRUE(kept) << "the temporary file of the copy under way was removed";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.isEmpty(); }, 120000));
    const QString first = folder + QLatin1Char('/') + Backups::fileName(day(0));
    EXPECT_EQ(answers, QStringList{first});
    EXPECT_EQ(fileNames(folder), (QStringList{Backups::fileName(day(0)), Backups::fileName(day(1))}));
    EXPECT_EQ(integrity(first), QStringLiteral("ok"));
}

TEST(BackupList, orderAndWhatCounts) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    for (const char* name : {"orvalie-2026-10-01.sqlite", "orvalie-2026-10-03.sqlite", "palmeo-2025-01-01.sqlite",
                             "Zed.sqlite", "zed.sqlite", "orvalie-2026-10-02.sqlite", "upper.SQLITE",
                             "orvalie-2026-10-03.sqlite-wal", "orvalie-2026-10-03.sqlite-shm", ".hidden.sqlite"})
        writeFile(dir.filePath(QString::fromLatin1(name)), "x");
    QStringList names;
    for (const auto& item : Backups::list(folder))
        names << QFileInfo(item.path).fileName();
    EXPECT_EQ(names, (QStringList{"zed.sqlite", "orvalie-2026-10-03.sqlite", "orvalie-2026-10-02.sqlite",
                                  "orvalie-2026-10-01.sqlite", "palmeo-2025-01-01.sqlite", "Zed.sqlite",
                                  ".hidden.sqlite"}));
    EXPECT_TRUE(Backups::list(dir.filePath(QStringLiteral("absent"))).empty());
}

TEST(BackupList, itemCarriesSizeAndDate) {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("orvalie-2026-10-01.sqlite")), "12345");
    const auto items = Backups::list(dir.path());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].bytes, 5);
    EXPECT_NEAR(items[0].date, QDateTime::currentSecsSinceEpoch(), 60);
}

// ---- restore ------------------------------------------------------------------

// A live database (last write still in its log, as after a crash), its backups
// folder with one backup, and the files' bytes before the restore.
struct RestoreScene {
    QTemporaryDir dir;
    QString database;
    QString folder;
    QString backup;
    std::unique_ptr<Database> live;

    RestoreScene() {
        database = dir.filePath(QStringLiteral("orvalie.sqlite"));
        folder = Backups::folderFor(database);
        const QString source = dir.filePath(QStringLiteral("source/orvalie.sqlite"));
        {
            Database db(source);
            ActivityStore store(db);
            store.insert(named(QStringLiteral("Sauvé"), day(0)));
            backup = *Backups::dailyIfNeeded(db, folder, day(0));
        }
        live = std::make_unique<Database>(database);
        ActivityStore store(*live);
        store.insert(named(QStringLiteral("Actuel"), day(1)));
    }
    // What a crash leaves: the connection goes away without a checkpoint.
    void crash() {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::copy(database + suffix, dir.filePath(QStringLiteral("crash")) + suffix);
        live.reset();
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QFile::remove(database + suffix);
            QFile::copy(dir.filePath(QStringLiteral("crash")) + suffix, database + suffix);
            QFile::remove(dir.filePath(QStringLiteral("crash")) + suffix);
        }
    }
    QList<QByteArray> bytes() const {
        return {readFile(database), readFile(database + QStringLiteral("-wal")),
                readFile(database + QStringLiteral("-shm"))};
    }
    void request(const QString& text) { writeFile(Backups::requestMarker(database), text.toUtf8()); }
};

TEST(Restore, nothingPendingChangesNothing) {
    RestoreScene s;
    s.crash();
    const auto before = s.bytes();
    const QStringList files = fileNames(s.dir.path());
    EXPECT_EQ(Backups::applyPendingRestore(s.database, day(2)), Backups::RestoreResult{});
    EXPECT_EQ(s.bytes(), before);
    EXPECT_EQ(fileNames(s.dir.path()), files);
}

TEST(Restore, requestWithTrailingSpacesRestoresTheBackup) {
    RestoreScene s;
    s.crash();
    s.request(s.backup + QStringLiteral("  \n"));
    const auto result = Backups::applyPendingRestore(s.database, 1797000000.7);
    ASSERT_EQ(result, Backups::RestoreResult::restored(s.dir.filePath(
                          QStringLiteral("orvalie-avant-restauration-1797000000.sqlite"))));
    EXPECT_EQ(appNames(s.database), QStringList{QStringLiteral("Sauvé")});
    EXPECT_EQ(appNames(result.aside), QStringList{QStringLiteral("Actuel")});
    EXPECT_EQ(integrity(s.database), QStringLiteral("ok"));
    EXPECT_FALSE(QFileInfo::exists(Backups::requestMarker(s.database)));
    EXPECT_FALSE(Backups::takeRestoreFailure(s.database));
}

TEST(Restore, refusedRequestsLeaveTheDatabaseAsItWas) {
    struct Case {
        const char* name;
        std::function<QString(RestoreScene&)> prepare;  // the path written in the request
        QString expectedStart;
    };
    const std::vector<Case> cases = {
        {"missing backup", [](RestoreScene& s) { return s.folder + QStringLiteral("/orvalie-1999-01-01.sqlite"); },
         QStringLiteral("sauvegarde introuvable : ")},
        {"outside the folder",
         [](RestoreScene& s) {
             const QString other = s.dir.filePath(QStringLiteral("ailleurs.sqlite"));
             QFile::copy(s.backup, other);
             return other;
         },
         QStringLiteral("sauvegarde hors du dossier Sauvegardes : ")},
        {"a link inside the folder",
         [](RestoreScene& s) {
             const QString link = s.folder + QStringLiteral("/lien.sqlite");
             QFile::link(s.backup, link);
             return link;
         },
         QStringLiteral("sauvegarde hors du dossier Sauvegardes : ")},
        {"dot-dot way out",
         [](RestoreScene& s) {
             QFile::copy(s.backup, s.dir.filePath(QStringLiteral("x.sqlite")));
             return s.folder + QStringLiteral("/../x.sqlite");
         },
         QStringLiteral("sauvegarde hors du dossier Sauvegardes : ")},
        {"not SQLite",
         [](RestoreScene& s) {
             const QString text = s.folder + QStringLiteral("/texte.sqlite");
             writeFile(text, QByteArray(8192, 'x'));
             return text;
         },
         QStringLiteral("sauvegarde illisible : ")},
        {"truncated",
         [](RestoreScene& s) {
             const QString cut = s.folder + QStringLiteral("/coupee.sqlite");
             writeFile(cut, readFile(s.backup).left(int(QFileInfo(s.backup).size() / 2)));
             return cut;
         },
         QStringLiteral("sauvegarde illisible : ")},
        {"newer version",
         [](RestoreScene& s) {
             const QString newer = s.folder + QStringLiteral("/future.sqlite");
             QFile::copy(s.backup, newer);
             QProcess::execute(QStringLiteral("sqlite3"), {newer, QStringLiteral("PRAGMA user_version = 99;")});
             return newer;
         },
         QStringLiteral("sauvegarde d'une version plus récente : ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreScene s;
        s.crash();
        s.request(c.prepare(s));
        const auto before = s.bytes();
        const auto result = Backups::applyPendingRestore(s.database, day(2));
        EXPECT_EQ(result.kind, Backups::RestoreResult::Kind::failed);
        EXPECT_TRUE(result.message.startsWith(c.expectedStart)) << result.message.toStdString();
        EXPECT_EQ(s.bytes(), before);
        EXPECT_FALSE(QFileInfo::exists(Backups::requestMarker(s.database)));
        EXPECT_EQ(Backups::takeRestoreFailure(s.database), result.message);
        EXPECT_FALSE(Backups::takeRestoreFailure(s.database));
        EXPECT_EQ(Backups::applyPendingRestore(s.database, day(2)), Backups::RestoreResult{});
        EXPECT_EQ(appNames(s.database), QStringList{QStringLiteral("Actuel")});
    }
}

TEST(Restore, anotherConnectionOpenIsRefusedWithFilesByteIdentical) {
    RestoreScene s;  // `live` stays open
    s.request(s.backup);
    const auto before = s.bytes();
    const auto result = Backups::applyPendingRestore(s.database, day(2));
    EXPECT_EQ(result, Backups::RestoreResult::failed(QStringLiteral("base encore ouverte par un autre programme")));
    EXPECT_EQ(s.bytes(), before);
    EXPECT_FALSE(QFileInfo::exists(Backups::asidePath(s.database, day(2))));
}

TEST(Restore, copyFailingMidwayPutsEveryFileBackByteForByte) {
    RestoreScene s;
    s.crash();
    s.request(s.backup);
    const auto before = s.bytes();
    ASSERT_NE(before[1], QByteArray("<absent>"));
    const auto halfCopy = [](const QString& from, const QString& to) {
        writeFile(to, readFile(from).left(1000));
        writeFile(to + QStringLiteral("-wal"), "débris");
        throw Backups::FileError(QStringLiteral("disque plein"));
    };
    const auto result = Backups::applyPendingRestore(s.database, day(2), halfCopy);
    EXPECT_EQ(result, Backups::RestoreResult::failed(QStringLiteral("disque plein")));
    EXPECT_EQ(s.bytes(), before);
    for (const QString& name : fileNames(s.dir.path()))
        EXPECT_FALSE(name.startsWith(QLatin1String("orvalie-avant-restauration")) || name.contains(QLatin1String(".restauration")))
            << name.toStdString();
    EXPECT_EQ(Backups::takeRestoreFailure(s.database), QStringLiteral("disque plein"));
}

TEST(Restore, corruptCopyIsRefusedAndFilesComeBack) {
    RestoreScene s;
    s.crash();
    s.request(s.backup);
    const auto before = s.bytes();
    const auto garbage = [](const QString&, const QString& to) { writeFile(to, QByteArray(4096, '\0')); };
    const auto result = Backups::applyPendingRestore(s.database, day(2), garbage);
    EXPECT_EQ(result.kind, Backups::RestoreResult::Kind::failed);
    EXPECT_EQ(s.bytes(), before);
}

TEST(Restore, withoutDatabaseTheBackupIsCopiedIntoPlace) {
    RestoreScene s;
    s.live.reset();
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(s.database + suffix);
    s.request(s.backup);
    const auto result = Backups::applyPendingRestore(s.database, 1797000000);
    EXPECT_EQ(result, Backups::RestoreResult::restored(Backups::asidePath(s.database, 1797000000)));
    EXPECT_FALSE(QFileInfo::exists(result.aside));
    EXPECT_EQ(appNames(s.database), QStringList{QStringLiteral("Sauvé")});
}

TEST(Restore, twoRequestsOnlyTheLastApplies) {
    RestoreScene s;
    s.crash();
    QFile::copy(s.backup, s.folder + QStringLiteral("/orvalie-2026-10-18.sqlite"));
    Backups::requestRestore(s.folder + QStringLiteral("/orvalie-2026-10-18.sqlite"), s.database);
    Backups::requestRestore(s.backup, s.database);
    EXPECT_EQ(readFile(Backups::requestMarker(s.database)), s.backup.toUtf8());
}

TEST(Restore, requestOutsideTheFolderIsRefusedAndEarlierRequestStays) {
    RestoreScene s;
    Backups::requestRestore(s.backup, s.database);
    const QString other = s.dir.filePath(QStringLiteral("ailleurs.sqlite"));
    QFile::copy(s.backup, other);
    EXPECT_THROW(Backups::requestRestore(other, s.database), Backups::FileError);
    EXPECT_EQ(readFile(Backups::requestMarker(s.database)), s.backup.toUtf8());
}

TEST(Restore, resultEqualityAndText) {
    using R = Backups::RestoreResult;
    EXPECT_EQ(R::restored(QStringLiteral("/a")), R::restored(QStringLiteral("/a")));
    EXPECT_NE(R::restored(QStringLiteral("/a")), R::restored(QStringLiteral("/b")));
    EXPECT_EQ(R::failed(QStringLiteral("x")), R::failed(QStringLiteral("x")));
    EXPECT_NE(R::failed(QStringLiteral("x")), R{});
    EXPECT_EQ(R{}.text(), QStringLiteral("none"));
    EXPECT_EQ(R::failed(QStringLiteral("x")).text(), QStringLiteral("failed(x)"));
}

TEST(Restore, relaunchStartsWithoutShellThenQuitsEvenWhenStartFails) {
    for (bool starts : {true, false}) {
        FakeRelauncher relauncher;
        relauncher.starts = starts;
        int quits = 0;
        Backups::relaunch(relauncher, [&] { ++quits; });
        EXPECT_EQ(relauncher.launches.size(), 1);
        EXPECT_EQ(quits, 1);
    }
}

}

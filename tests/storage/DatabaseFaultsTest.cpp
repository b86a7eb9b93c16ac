#include "TempDatabase.h"
#include "WithoutFileOverride.h"
#include "storage/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Files that refuse writes, damaged pages and a full disk: none of them may pass
// for a sound database.
namespace {

using Fault = DatabaseError::Fault;

// A current database file, closed (its journal folded back into it).
QString makeFile(const QTemporaryDir& dir, const QString& name = QStringLiteral("orvalie.sqlite")) {
    const QString path = dir.filePath(name);
    Database db(path);
    db.transaction([&] {
        for (int i = 0; i < 400; ++i)
            db.run(QStringLiteral("INSERT INTO activity (start, end, app_name, title, kind) VALUES (?, ?, 'Éditeur', ?, 'app')"),
                   {SQLValue(1000.0 + i), SQLValue(1001.0 + i), SQLValue(QStringLiteral("fenêtre %1").arg(i))});
    });
    return path;
}

std::int64_t count(Database& db, const QString& table) {
    return db.query(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, [](const Row& r) { return r.int64(0); }).at(0);
}

struct Refusal {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
    bool fileExists;
    Fault fault;
    const char* reason;  // a part of the description
};

class ReadOnlyOpening : public ::testing::TestWithParam<Refusal> {};

TEST_P(ReadOnlyOpening, isRefusedWithItsReason) {
    const Refusal& c = GetParam();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(folder);
    QTemporaryDir inner(folder + QStringLiteral("/XXXXXX"));
    const QString path = c.fileExists ? makeFile(inner) : inner.filePath(QStringLiteral("orvalie.sqlite"));
    if (c.fileExists)
        chmod(QFile::encodeName(path).constData(), c.fileMode);
    chmod(QFile::encodeName(inner.path()).constData(), c.folderMode);
    {
        WithoutFileOverride asAUser;
        try {
            Database db(path);
            FAIL() << "opened: " << c.name;
        } catch (const NewerDatabaseError&) {
            FAIL() << "wrong error";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.fault(), c.fault) << e.what();
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Impossible d'ouvrir la base\u202f: ") + path)) << e.what();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.reason))) << e.what();
        }
    }
    chmod(QFile::encodeName(inner.path()).constData(), 0700);
    if (c.fileExists) {
        chmod(QFile::encodeName(path).constData(), 0600);
        Database again(path);  // nothing of the file was lost
        EXPECT_EQ(count(again, QStringLiteral("activity")), 400);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Database, ReadOnlyOpening,
    ::testing::Values(Refusal{"ReadOnlyFile", 0444, 0700, true, Fault::readOnly, "lecture seule"},
                      Refusal{"ReadOnlyFolder", 0600, 0500, true, Fault::readOnly, "lecture seule"},
                      Refusal{"ReadOnlyFileAndFolder", 0444, 0500, true, Fault::readOnly, "lecture seule"},
                      Refusal{"NewFileInReadOnlyFolder", 0, 0500, false, Fault::other, "unable to open database file"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(DatabaseOpening, onlyRegularFilesOrMissingPaths) {
    QTemporaryDir dir;
    for (const QString& path : {dir.path(), QStringLiteral("/dev/null")}) {
        try {
            Database db(path);
            FAIL() << "opened " << qPrintable(path);
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Impossible d'ouvrir la base\u202f: %1 (pas un fichier ordinaire)").arg(path));
        }
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal"))) << qPrintable(path);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal"))) << qPrintable(path);
    }
    // A link to a regular file is that file.
    const QString target = makeFile(dir);
    const QString link = dir.filePath(QStringLiteral("lien.sqlite"));
    ASSERT_TRUE(QFile::link(target, link));
    Database linked(link);
    EXPECT_EQ(count(linked, QStringLiteral("activity")), 400);
}

// Overwrites the page that roots the activity table, as a failing disk would.
void damageActivityTable(const QString& path) {
    std::int64_t root = 0, pageSize = 0;
    {
        Database db(path);
        db.execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        root = db.query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'activity'"), {},
                        [](const Row& r) { return r.int64(0); }).at(0);
        pageSize = db.query(QStringLiteral("PRAGMA page_size"), {}, [](const Row& r) { return r.int64(0); }).at(0);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek((root - 1) * pageSize));
    file.write(QByteArray(int(pageSize), '\x5a'));
}

TEST(DatabaseFaults, damagedPageIsFoundAndToldOnce) {
    QTemporaryDir dir;
    const QString path = makeFile(dir);
    {
        Database sound(path);
        EXPECT_EQ(sound.damage(), std::nullopt);
    }
    damageActivityTable(path);

    Database db(path);  // the header is sound: only a check or a read finds the damage
    std::vector<DatabaseError> told;
    db.onFault = [&](const DatabaseError& e) { told.push_back(e); };
    std::optional<QString> found;
    try {
        found = db.damage();
    } catch (const DatabaseError& e) {
        found = e.description();
    }
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->isEmpty());

    for (int tick = 0; tick < 3; ++tick) {
        try {
            db.forEachRow(QStringLiteral("SELECT SUM(LENGTH(title)) FROM activity"), {}, [](const Row&) {});
            FAIL() << "read a damaged table";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.fault(), Fault::damaged) << e.what();
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("La base est endommagée — "))) << e.what();
        }
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].fault(), Fault::damaged);
    // Other tables still read.
    EXPECT_EQ(count(db, QStringLiteral("client")), 0);
}

// SQLite's own page limit stands in for a full file system: told once, with
// SQLite's words after a French sentence, until a new row is stored again.
TEST(DatabaseFaults, fullDiskIsAFaultToldOnceUntilANewRowPasses) {
    TempDatabase t;
    Database& db = t.db();
    std::vector<Fault> told;
    int recovered = 0;
    db.onFault = [&](const DatabaseError& e) { told.push_back(e.fault()); };
    db.onRecovered = [&] { ++recovered; };
    const std::int64_t pages = db.query(QStringLiteral("PRAGMA page_count"), {}, [](const Row& r) { return r.int64(0); }).at(0);
    db.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    int failures = 0;
    for (int i = 0; i < 2000; ++i) {
        try {
            db.run(QStringLiteral("INSERT INTO client (name) VALUES (?)"), {QString(200, QLatin1Char('x'))});
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.fault(), Fault::full) << e.what();
            EXPECT_EQ(e.description(), QStringLiteral("Le disque est plein — database or disk is full"));
            ++failures;
        }
    }
    EXPECT_GT(failures, 1);
    EXPECT_EQ(told, std::vector<Fault>{Fault::full});

    // Other failures are no lasting fault.
    EXPECT_THROW(db.run(QStringLiteral("INSERT INTO nowhere VALUES (1)")), DatabaseError);
    EXPECT_EQ(told.size(), 1u);

    // A row changed in place may pass on a full disk: no sign of health.
    db.run(QStringLiteral("UPDATE client SET name = name WHERE id = (SELECT MIN(id) FROM client)"));
    EXPECT_EQ(recovered, 0);

    db.execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    EXPECT_EQ(recovered, 0);
    // Often the very row id the last refused insert had reached.
    db.run(QStringLiteral("INSERT INTO client (name) VALUES ('après')"));
    EXPECT_EQ(recovered, 1);
    db.run(QStringLiteral("INSERT INTO client (name) VALUES ('encore')"));
    EXPECT_EQ(recovered, 1);

    // The next full disk is told again.
    db.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(
        db.query(QStringLiteral("PRAGMA page_count"), {}, [](const Row& r) { return r.int64(0); }).at(0)));
    for (int i = 0; i < 2000 && told.size() < 2; ++i) {
        try {
            db.run(QStringLiteral("INSERT INTO client (name) VALUES (?)"), {QString(200, QLatin1Char('x'))});
        } catch (const DatabaseError&) {
        }
    }
    EXPECT_EQ(told, (std::vector<Fault>{Fault::full, Fault::full}));
}

}  // namespace

// The day digests kept in the database across launches, checked through other
// processes: each launch is a run of kept_digests_probe, which opens the file as
// the application does, asks for the whole-history totals (kept digests, the
// missing days read on a worker) and computes the same figures the
// straightforward way. Between launches, while no program has the file open,
// this process edits it as a user, another program, a sync or an import would:
// every kind of edit, one after the other, and after each the next launch must
// show the straightforward figures, to the second and the cent, reading from
// the file the digests of the days the edit left alone.
#include "Fixtures.h"
#include "SampleHistory.h"
#include "capture/SystemAccess.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Launch {
    int read = -1;      // days whose digest came from the file
    int computed = -1;  // days computed in that launch
    QJsonObject kept;
    QJsonObject straight;
};

// Both sets of figures, field by field: seconds within a microsecond, cents exactly.
void expectSame(const QJsonValue& kept, const QJsonValue& straight, const std::string& where) {
    if (kept.isObject() && straight.isObject()) {
        const QJsonObject k = kept.toObject(), s = straight.toObject();
        EXPECT_EQ(k.keys(), s.keys()) << where;
        for (const QString& key : s.keys())
            if (k.contains(key))
                expectSame(k.value(key), s.value(key), where + "." + key.toStdString());
        return;
    }
    if (kept.isArray() && straight.isArray()) {
        const QJsonArray k = kept.toArray(), s = straight.toArray();
        ASSERT_EQ(k.size(), s.size()) << where;
        for (qsizetype i = 0; i < s.size(); ++i)
            expectSame(k.at(i), s.at(i), where + "[" + std::to_string(i) + "]");
        return;
    }
    // Cents come as numbers, seconds as texts.
    ASSERT_EQ(kept.type(), straight.type()) << where;
    if (straight.isDouble())
        EXPECT_EQ(kept.toDouble(), straight.toDouble()) << where;
    else
        EXPECT_NEAR(kept.toString().toDouble(), straight.toString().toDouble(), 1e-6) << where;
}

class KeptDigests : public ::testing::Test {
public:
    TemporarySettings settings;
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("orvalie.sqlite"));
    ProgramCalendar cal = Format::calendar();
    double now = double(QDateTime::currentSecsSinceEpoch());
    std::vector<std::int64_t> projectIDs;

    void SetUp() override { generate(); }

    // Three weeks of the shared sample history, with rules on titles, a site
    // and an application.
    void generate() {
        Database db(path);
        ActivityStore store(db);
        store.refresh();
        Catalog catalog(&db);
        ProjectStore projects(&db);
        projectIDs = SampleHistory::projects(projects, {"Karvel", "Lumen", "Ostra", "Interne"});
        addRule(catalog, Rule::Field::title, QStringLiteral("karvel"), projectIDs[0]);
        addRule(catalog, Rule::Field::title, QStringLiteral("lumen"), projectIDs[1]);
        addRule(catalog, Rule::Field::domain, QStringLiteral("figma.com"), projectIDs[2]);
        addRule(catalog, Rule::Field::app, QStringLiteral("com.tinyspeck.slackmacgap"), projectIDs[3]);
        QRandomGenerator random(7);
        SampleHistory::rows(db, store, catalog, projectIDs, cal, now, 21, random);
    }

    static void addRule(Catalog& catalog, Rule::Field field, const QString& pattern, std::int64_t project) {
        Rule r = rule(field, pattern);
        r.projectID = project;
        ASSERT_FALSE(catalog.save(r));
    }

    // A row in the middle of the day `daysAgo` days back.
    std::int64_t rowOf(int daysAgo) {
        Database db(path);
        ActivityStore store(db);
        store.refresh();
        const double day = cal.startOfDay(cal.addDays(now, -daysAgo));
        const auto list = store.activities(day, cal.endOfDay(day));
        return list.empty() ? 0 : list[list.size() / 2].id;
    }

    Launch launch(const QStringList& environment = {}) {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& pair : environment)
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(KEPT_DIGESTS_PROBE), {path});
        Launch out;
        if (!probe.waitForFinished(180000) || probe.exitCode() != 0) {
            ADD_FAILURE() << "probe: " << probe.readAllStandardError().toStdString();
            return out;
        }
        const QJsonObject json = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
        out.read = json.value(QStringLiteral("read")).toInt(-1);
        out.computed = json.value(QStringLiteral("computed")).toInt(-1);
        out.kept = json.value(QStringLiteral("kept")).toObject();
        out.straight = json.value(QStringLiteral("straight")).toObject();
        return out;
    }
};

// How a launch after an edit got its digests.
enum class Reuse {
    all,       // every day read from the file
    most,      // the days the edit touched computed again, the others read
    none,      // every day computed again (what classifies or cuts the days changed)
};

struct Edit {
    const char* name;
    Reuse reuse;
    std::function<void(KeptDigests&, Database&)> apply;
    QStringList environment = {};
};

}  // namespace

TEST_F(KeptDigests, everyEditMadeWhileClosedShowsAtTheNextLaunch) {
    const QString backup = dir.filePath(QStringLiteral("backup.sqlite"));
    const std::vector<Edit> edits = {
        {"nothing", Reuse::all, [](KeptDigests&, Database&) {}},
        {"an activity added on a past day", Reuse::most,
         [](KeptDigests& f, Database& db) {
             const double at = f.cal.startOfDay(f.cal.addDays(f.now, -5)) + 22 * 3600;
             db.run(QStringLiteral("INSERT INTO activity (start, end, bundle_id, app_name, title, kind) "
                                   "VALUES (?, ?, 'com.microsoft.vscode', 'Code', 'Karvel nuit', 'app')"),
                    {at, at + 5400});
         }},
        {"an end made longer", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("UPDATE activity SET end = end + 700 WHERE id = ?"), {f.rowOf(6)});
         }},
        {"a title another rule matches", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("UPDATE activity SET title = 'Lumen maquette', kind = 'app' WHERE id = ?"), {f.rowOf(7)});
         }},
        {"idle time turned into work", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("UPDATE activity SET kind = 'app', app_name = 'Code', title = 'Ostra' "
                                   "WHERE id = (SELECT id FROM activity WHERE kind = 'idle' AND start > ? LIMIT 1)"),
                    {f.cal.startOfDay(f.cal.addDays(f.now, -8))});
         }},
        {"a start moved to another day", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("UPDATE activity SET start = start - 86400 WHERE id = ?"), {f.rowOf(9)});
         }},
        {"an activity deleted, with its assignment and mark", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("DELETE FROM activity WHERE id = (SELECT activity_id FROM billing WHERE activity_id "
                                   "IN (SELECT activity_id FROM assignment) LIMIT 1)"));
             Q_UNUSED(f);
         }},
        {"an hour of manual time over recorded time", Reuse::most,
         [](KeptDigests& f, Database& db) {
             const double end = f.cal.startOfDay(f.cal.addDays(f.now, -3)) + 11 * 3600;
             const std::int64_t id = db.run(
                 QStringLiteral("INSERT INTO activity (start, end, app_name, kind) VALUES (?, ?, 'Appel client', 'manual')"),
                 {end - 3600, end});
             db.run(QStringLiteral("INSERT INTO assignment (activity_id, project_id, source) VALUES (?, ?, 'manual')"),
                    {id, f.projectIDs[1]});
         }},
        {"time assigned to a project", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("INSERT OR REPLACE INTO assignment (activity_id, project_id, source) VALUES (?, ?, 'manual')"),
                    {f.rowOf(10), f.projectIDs[0]});
         }},
        {"an assignment moved to another project", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("UPDATE assignment SET project_id = ? WHERE activity_id = ?"),
                    {f.projectIDs[2], f.rowOf(10)});
         }},
        {"time given back to the rules", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("DELETE FROM assignment WHERE activity_id = ?"), {f.rowOf(10)});
         }},
        {"a note", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("INSERT OR REPLACE INTO assignment (activity_id, source, note) VALUES (?, 'note', 'revue')"),
                    {f.rowOf(11)});
         }},
        {"time marked billed", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("INSERT OR REPLACE INTO billing (activity_id, status, invoice) VALUES (?, 'billed', 'F-9')"),
                    {f.rowOf(12)});
         }},
        {"billed time marked paid", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("UPDATE billing SET status = 'paid' WHERE activity_id = ?"), {f.rowOf(12)});
         }},
        {"a mark taken back", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("DELETE FROM billing WHERE activity_id = ?"), {f.rowOf(12)});
         }},
        {"rows of another computer", Reuse::most,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("UPDATE activity SET device = 'third' WHERE id = ?"), {f.rowOf(13)});
         }},
        {"a rule added", Reuse::none,
         [](KeptDigests& f, Database& db) {
             Catalog catalog(&db);
             addRule(catalog, Rule::Field::title, QStringLiteral("divers"), f.projectIDs[2]);
         }},
        {"a rule's pattern changed", Reuse::none,
         [](KeptDigests&, Database& db) {
             db.run(QStringLiteral("UPDATE rule SET pattern = 'ostra' WHERE pattern = 'divers'"));
         }},
        {"a rule removed", Reuse::none,
         [](KeptDigests&, Database& db) { db.run(QStringLiteral("DELETE FROM rule WHERE pattern = 'lumen'")); }},
        {"a category counted as a distraction", Reuse::none,
         [](KeptDigests&, Database& db) {
             db.run(QStringLiteral("UPDATE category SET is_distraction = 1 WHERE id = (SELECT MIN(id) FROM category)"));
         }},
        {"a project no longer billable", Reuse::none,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("UPDATE project SET billable = 0 WHERE id = ?"), {f.projectIDs[2]});
         }},
        {"a project's rate and rounding", Reuse::all,
         [](KeptDigests& f, Database& db) {
             db.run(QStringLiteral("UPDATE project SET rate_cents = 9100, rounding = 'halfHour' WHERE id = ?"),
                    {f.projectIDs[1]});
         }},
        {"a project deleted", Reuse::none,
         [](KeptDigests& f, Database& db) {
             ProjectStore projects(&db);
             // A copy: removing replaces the store's list.
             const std::vector<Project> all = projects.projects();
             for (const Project& p : all) {
                 if (p.id == f.projectIDs[0]) {
                     ASSERT_TRUE(projects.remove(p));
                 }
             }
         }},
        {"days cut in another time zone", Reuse::none, [](KeptDigests&, Database&) {},
         {QStringLiteral("TZ=America/Montreal")}},
        // The digests of the first zone are still there, and still right.
        {"back in the first zone", Reuse::all, [](KeptDigests&, Database&) {}},
        {"a backup made", Reuse::all,
         [&backup](KeptDigests&, Database& db) {
             db.run(QStringLiteral("VACUUM INTO ?"), {backup});
         }},
        {"the digests' table dropped with its triggers", Reuse::none,
         [](KeptDigests&, Database& db) {
             QString sql;
             db.forEachRow(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'day_digest_%'"),
                           {}, [&](const Row& r) { sql += QStringLiteral("DROP TRIGGER ") + r.text(0, QString()) + QLatin1Char(';'); });
             db.execute(sql + QStringLiteral("DROP TABLE day_digest;"));
         }},
        {"one trigger dropped, then rows written unseen", Reuse::none,
         [](KeptDigests& f, Database& db) {
             db.execute(QStringLiteral("DROP TRIGGER day_digest_activity_update"));
             db.run(QStringLiteral("UPDATE activity SET end = end + 1200 WHERE id = ?"), {f.rowOf(14)});
         }},
        {"the backup restored", Reuse::all,
         [&backup](KeptDigests& f, Database&) {
             QFile::remove(f.path + QStringLiteral("-wal"));
             QFile::remove(f.path + QStringLiteral("-shm"));
             ASSERT_TRUE(QFile::remove(f.path));
             ASSERT_TRUE(QFile::copy(backup, f.path));
         }},
    };

    // The first launch computes every day and keeps them.
    const Launch initial = launch();
    expectSame(initial.kept, initial.straight, "first launch");
    EXPECT_EQ(initial.read, 0);
    EXPECT_GT(initial.computed, 15);

    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        {
            Database db(path);
            edit.apply(*this, db);
        }
        // A first launch after the edit, and a second one that reads what it kept.
        const Launch first = launch(edit.environment);
        expectSame(first.kept, first.straight, edit.name);
        EXPECT_GT(first.straight.value(QStringLiteral("amountCents")).toDouble(), 0);
        switch (edit.reuse) {
        case Reuse::all:
            EXPECT_GT(first.read, 15);
            EXPECT_EQ(first.computed, 0);
            break;
        case Reuse::most:
            EXPECT_GT(first.read, 15);
            EXPECT_GE(first.computed, 1);
            EXPECT_LE(first.computed, 3);
            break;
        case Reuse::none:
            EXPECT_EQ(first.read, 0);
            EXPECT_GT(first.computed, 15);
            break;
        }
        const Launch second = launch(edit.environment);
        expectSame(second.kept, second.straight, edit.name);
        EXPECT_EQ(second.computed, 0) << "the first launch kept every day it computed";
    }
}

// Like the indexes, the kept digests are no data of the user's: never dumped,
// never in the data export.
TEST_F(KeptDigests, neverDumpedNorExported) {
    const Launch kept = launch();
    ASSERT_GT(kept.computed, 15);
    Database db(path);
    std::int64_t rows = 0;
    db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM day_digest"), {}, [&](const Row& r) { rows = r.int64(0); });
    EXPECT_GT(rows, 15);
    EXPECT_FALSE(Database::tableNames().contains(QStringLiteral("day_digest")));
    EXPECT_THROW(db.dump(QStringLiteral("day_digest")), DatabaseError);
    const QByteArray exported = SystemAccess::exportJSON(db);
    EXPECT_FALSE(exported.contains("day_digest"));
    EXPECT_FALSE(exported.contains("basis"));
}

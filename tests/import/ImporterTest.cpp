#include "TempDatabase.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "import/Importer.h"
#include "storage/ActivityStore.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

double at(int hour, int minute = 0, int day = 5) {
    return double(QDateTime(QDate(2026, 10, day), QTime(hour, minute)).toSecsSinceEpoch());
}

ImportEntry entry(double start, double end, std::optional<QString> client = std::nullopt,
                  std::optional<QString> project = std::nullopt, std::optional<QString> note = std::nullopt,
                  std::optional<bool> billable = std::nullopt) {
    ImportEntry e;
    e.start = start;
    e.end = end;
    e.client = std::move(client);
    e.project = std::move(project);
    e.note = std::move(note);
    e.billable = billable;
    return e;
}

ImportPreview previewWith(std::vector<ImportEntry> entries, ImportSource source = ImportSource::generic) {
    ImportPreview p;
    p.source = source;
    p.entries = std::move(entries);
    return p;
}

// A database with its stores, as the application has them.
struct Stores {
    TempDatabase temp;
    ActivityStore activities{temp.db()};
    Catalog catalog{&temp.db()};
    ProjectStore projects{&temp.db()};
    Workspace workspace{&activities, catalog, projects};

    std::int64_t track(double start, double end, Activity::Kind kind) {
        Activity a;
        a.start = start;
        a.end = end;
        a.appName = QStringLiteral("Xcode");
        a.kind = kind;
        return activities.insert(a);
    }
    std::int64_t count(const QString& sql) {
        std::int64_t n = -1;
        temp.db().forEachRow(sql, {}, [&](const Row& r) { n = r.int64(0); });
        return n;
    }
    const Project* project(const QString& name) {
        for (const Project& p : projects.projects())
            if (p.name == name)
                return &p;
        return nullptr;
    }
};

TEST(Importer, overlapRule) {
    struct Case {
        const char* name;
        Activity::Kind stored;
        double storedStart, storedEnd;
        double start, end;
        bool skipped;
    };
    const std::vector<Case> cases = {
        {"ends where stored time starts", Activity::Kind::app, at(10, 30), at(11), at(9), at(10, 30), false},
        {"one minute into stored time", Activity::Kind::app, at(10, 30), at(11), at(9), at(10, 31), true},
        {"starts where stored time ends", Activity::Kind::app, at(8), at(9), at(9), at(10), false},
        {"idle time does not block", Activity::Kind::idle, at(8), at(12), at(9), at(10), false},
        {"private time blocks", Activity::Kind::privateTime, at(8), at(12), at(9), at(10), true},
        {"manual time blocks", Activity::Kind::manual, at(9, 15), at(9, 20), at(9), at(10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stores s;
        s.track(c.storedStart, c.storedEnd, c.stored);
        const auto result = Importer::run(previewWith({entry(c.start, c.end)}), QStringLiteral("f.csv"), true, s.workspace);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->skippedOverlaps, c.skipped ? 1 : 0);
        EXPECT_EQ(result->imported, c.skipped ? 0 : 1);
    }
}

TEST(Importer, entriesOfOneFileOverlapEachOtherOnlyWhenSkipping) {
    for (bool skip : {true, false}) {
        Stores s;
        const auto result = Importer::run(previewWith({entry(at(9), at(10)), entry(at(9, 30), at(10, 30))}),
                                          QStringLiteral("f.csv"), skip, s.workspace);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->imported, skip ? 1 : 2);
        EXPECT_EQ(result->skippedOverlaps, skip ? 1 : 0);
    }
}

TEST(Importer, batchRowActivitiesAndReimport) {
    Stores s;
    const ImportPreview p = previewWith({entry(at(9), at(10)), entry(at(11), at(12))}, ImportSource::toggl);
    const auto first = Importer::run(p, QStringLiteral("toggl.csv"), true, s.workspace);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->batch.size(), 36);
    EXPECT_EQ(first->batch, first->batch.toUpper());
    const auto second = Importer::run(p, QStringLiteral("toggl.csv"), true, s.workspace);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->imported, 0);
    EXPECT_EQ(second->skippedOverlaps, 2);
    const auto batches = Importer::batches(&s.temp.db());
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1].id, first->batch);
    EXPECT_EQ(batches[1].source, QStringLiteral("Toggl Track"));
    EXPECT_EQ(batches[1].file, QStringLiteral("toggl.csv"));
    EXPECT_EQ(batches[1].count, 2);
    EXPECT_EQ(batches[0].count, 0);
    for (const Activity& a : s.activities.activities(at(0), at(23)))
        EXPECT_TRUE(a.kind == Activity::Kind::manual && a.appName == QStringLiteral("Importé de Toggl Track") &&
                    !a.bundleID && !a.title);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM activity WHERE import_batch = '") + first->batch +
                      QStringLiteral("'")),
              2);
    EXPECT_TRUE(Importer::run(previewWith({}), QStringLiteral("vide.csv"), true, s.workspace));
    EXPECT_EQ(Importer::batches(&s.temp.db()).size(), 3u);
}

TEST(Importer, clientsAndProjectsFoundIgnoringCaseAndAccents) {
    Stores s;
    Client karvel;
    karvel.name = QStringLiteral("Atelier Karvel");
    s.projects.save(karvel);
    const std::int64_t karvelID = s.projects.clients().front().id;
    Project refonte;
    refonte.name = QStringLiteral("Refonte été");
    refonte.clientID = karvelID;
    const std::int64_t refonteID = s.projects.save(refonte);
    Project other;
    other.name = QStringLiteral("Site");
    const std::int64_t siteID = s.projects.save(other);

    const auto result = Importer::run(
        previewWith({entry(at(9), at(10), QStringLiteral("ATELIER KARVEL"), QStringLiteral("refonte ete")),
                     entry(at(10), at(11), QStringLiteral("Studio Brume"), QStringLiteral("Site"), std::nullopt, false),
                     entry(at(11), at(12), std::nullopt, QStringLiteral("site")),
                     entry(at(12), at(13), QStringLiteral("Nouveau"), std::nullopt),
                     entry(at(13), at(14), std::nullopt, QStringLiteral("Libre"))}),
        QStringLiteral("f.csv"), true, s.workspace);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->projectsCreated, 2);  // "Site" under Studio Brume, and "Libre"
    const auto items = s.workspace.items(at(0), at(23));
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].project->id, refonteID);
    EXPECT_NE(items[1].project->id, siteID);
    EXPECT_FALSE(items[1].project->billable);
    EXPECT_EQ(items[2].project->id, siteID);
    EXPECT_FALSE(items[3].project);
    EXPECT_TRUE(items[4].project->billable);
    EXPECT_EQ(items[4].project->rateKind, Project::RateKind::day);
    EXPECT_EQ(items[4].project->dayHours, 7);
    EXPECT_EQ(items[4].project->color, Importer::colorName(QStringLiteral("Libre")));
    bool nouveau = false;
    for (const Client& c : s.projects.clients())
        nouveau = nouveau || c.name == QStringLiteral("Nouveau");
    EXPECT_FALSE(nouveau);  // a client without project creates nothing
}

TEST(Importer, notesAndAssignmentSources) {
    Stores s;
    const auto result = Importer::run(
        previewWith({entry(at(9), at(10), std::nullopt, std::nullopt, QStringLiteral("Sans projet")),
                     entry(at(10), at(11), std::nullopt, QStringLiteral("P"), QStringLiteral("Avec projet"))}),
        QStringLiteral("f.csv"), true, s.workspace);
    ASSERT_TRUE(result);
    const auto sources = s.temp.db().query(
        QStringLiteral("SELECT source, note, project_id IS NULL FROM assignment ORDER BY activity_id"), {},
        [](const Row& r) { return std::make_tuple(r.text(0, {}), r.text(1, {}), r.int64(2)); });
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0], std::make_tuple(QStringLiteral("note"), QStringLiteral("Sans projet"), std::int64_t(1)));
    EXPECT_EQ(sources[1], std::make_tuple(QStringLiteral("manual"), QStringLiteral("Avec projet"), std::int64_t(0)));
}

TEST(Importer, aNoteThatCannotBeStoredIsRolledBackAlone) {
    Stores s;
    s.temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON assignment WHEN NEW.note = 'refusée' "
                                       "BEGIN SELECT RAISE(ABORT, 'non'); END"));
    const auto result = Importer::run(
        previewWith({entry(at(9), at(10), std::nullopt, std::nullopt, QStringLiteral("gardée")),
                     entry(at(10), at(11), std::nullopt, std::nullopt, QStringLiteral("refusée")),
                     entry(at(11), at(12), std::nullopt, std::nullopt, QStringLiteral("gardée aussi"))}),
        QStringLiteral("f.csv"), true, s.workspace);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->imported, 3);
    const auto notes = s.temp.db().query(QStringLiteral("SELECT note FROM assignment ORDER BY activity_id"), {},
                                         [](const Row& r) { return r.text(0, {}); });
    EXPECT_EQ(notes, (std::vector<QString>{QStringLiteral("gardée"), QStringLiteral("gardée aussi")}));
}

// The rows of one project that cannot be filed are rolled back alone: the
// catalog reports the failure, their notes are still kept, other projects filed.
TEST(Importer, aProjectThatCannotBeFiledLeavesItsEntriesWithTheirNotes) {
    Stores s;
    s.temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON assignment WHEN NEW.project_id = "
                                       "(SELECT id FROM project WHERE name = 'Refusé') BEGIN SELECT RAISE(ABORT, 'non'); END"));
    const auto result = Importer::run(
        previewWith({entry(at(9), at(10), std::nullopt, QStringLiteral("Refusé"), QStringLiteral("gardée")),
                     entry(at(10), at(11), std::nullopt, QStringLiteral("Accepté"), QStringLiteral("aussi"))}),
        QStringLiteral("f.csv"), true, s.workspace);
    ASSERT_TRUE(result);
    const auto rows = s.temp.db().query(
        QStringLiteral("SELECT COALESCE((SELECT name FROM project WHERE id = project_id), '—'), source, note "
                       "FROM assignment ORDER BY activity_id"),
        {}, [](const Row& r) { return r.text(0, {}) + QLatin1Char('|') + r.text(1, {}) + QLatin1Char('|') + r.text(2, {}); });
    EXPECT_EQ(rows, (std::vector<QString>{QStringLiteral("—|note|gardée"), QStringLiteral("Accepté|manual|aussi")}));
    ASSERT_TRUE(s.catalog.writeError());
    EXPECT_TRUE(s.catalog.writeError()->contains(QStringLiteral("non")));
}

TEST(Importer, undoRemovesTheBatchWithNotesAndBillingKeepsProjects) {
    Stores s;
    const auto kept = Importer::run(previewWith({entry(at(14), at(15), std::nullopt, QStringLiteral("Autre"))}),
                                    QStringLiteral("a.csv"), true, s.workspace);
    const auto gone = Importer::run(
        previewWith({entry(at(9), at(10), std::nullopt, QStringLiteral("P"), QStringLiteral("note"))}),
        QStringLiteral("b.csv"), true, s.workspace);
    ASSERT_TRUE(kept && gone);
    s.temp.db().run(QStringLiteral("INSERT INTO billing (activity_id, status) SELECT id, 'billed' FROM activity "
                                   "WHERE import_batch = ?"),
                    {gone->batch});
    Importer::undo(gone->batch, s.workspace);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM activity")), 1);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM assignment")), 1);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM billing")), 0);
    EXPECT_TRUE(s.project(QStringLiteral("P")));
    EXPECT_EQ(Importer::batches(&s.temp.db()).size(), 1u);
    EXPECT_NO_THROW(Importer::undo(QStringLiteral("inconnu"), s.workspace));
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM activity")), 1);
}

TEST(Importer, failedTransactionLeavesNothing) {
    Stores s;
    s.temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON import_batch BEGIN "
                                       "SELECT RAISE(ABORT, 'refusé'); END"));
    const auto result = Importer::run(previewWith({entry(at(9), at(10), QStringLiteral("C"), QStringLiteral("P"))}),
                                      QStringLiteral("f.csv"), true, s.workspace);
    EXPECT_FALSE(result);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM activity")), 0);
    EXPECT_TRUE(s.projects.projects().empty());
    EXPECT_TRUE(s.projects.clients().empty());

    s.temp.db().execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON import_batch BEGIN "
                                       "SELECT RAISE(ABORT, 'gardé'); END"));
    s.temp.db().execute(QStringLiteral("DROP TRIGGER refuse"));
    const auto ok = Importer::run(previewWith({entry(at(9), at(10))}), QStringLiteral("f.csv"), true, s.workspace);
    ASSERT_TRUE(ok);
    EXPECT_THROW(Importer::undo(ok->batch, s.workspace), DatabaseError);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM activity")), 1);
}

std::vector<ImportEntry> hours(int count, const std::optional<QString>& project = std::nullopt) {
    std::vector<ImportEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(entry(at(0) + i * 3600.0, at(0) + i * 3600.0 + 1800, std::nullopt, project,
                                QStringLiteral("n%1").arg(i)));
    return entries;
}

// Slice by slice, the batch stays out of the list until its last slice; an
// undo takes it out of the list first, then its rows.
TEST(ImportJob, slicesAreWholeOnlyAtTheEnd) {
    Stores s;
    const auto job = Importer::Job::importing(previewWith(hours(3000, QStringLiteral("P"))), QStringLiteral("f.csv"),
                                              true, s.workspace);
    EXPECT_EQ(job->total(), 3000);
    int steps = 0;
    bool seenHalfway = false;
    while (job->step() == Importer::Job::Outcome::running) {
        ++steps;
        if (job->done() > 0 && job->done() < 3000) {
            seenHalfway = true;
            EXPECT_TRUE(Importer::batches(&s.temp.db()).empty());
            EXPECT_EQ(Importer::pending(&s.temp.db()).size(), 1u);
        }
    }
    EXPECT_GT(steps, 2);
    EXPECT_TRUE(seenHalfway);
    ASSERT_EQ(job->outcome(), Importer::Job::Outcome::done);
    ASSERT_TRUE(job->result());
    EXPECT_EQ(job->result()->imported, 3000);
    EXPECT_EQ(job->result()->projectsCreated, 1);
    EXPECT_TRUE(Importer::pending(&s.temp.db()).empty());
    const auto listed = Importer::batches(&s.temp.db());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].count, 3000);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM assignment WHERE project_id IS NOT NULL AND note LIKE 'n%'")), 3000);
    // Every row has an identity of its own, in the shape of the others.
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(DISTINCT uid) FROM activity WHERE length(uid) = 32 "
                                     "AND uid NOT GLOB '*[^0-9a-f]*'")),
              3000);

    const auto undo = Importer::Job::undoing(listed[0].id, s.workspace);
    ASSERT_EQ(undo->step(), Importer::Job::Outcome::running);
    EXPECT_TRUE(Importer::batches(&s.temp.db()).empty());
    while (undo->step() == Importer::Job::Outcome::running) {
    }
    EXPECT_EQ(undo->outcome(), Importer::Job::Outcome::done);
    EXPECT_EQ(undo->done(), 3000);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM activity")), 0);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM assignment")), 0);
    EXPECT_TRUE(Importer::pending(&s.temp.db()).empty());
}

// A slice refused midway: what the earlier slices wrote goes too.
TEST(ImportJob, failureMidwayRemovesTheEarlierSlices) {
    Stores s;
    s.temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON activity WHEN NEW.start >= ") +
                        QString::number(at(0) + 2500 * 3600.0, 'f', 0) +
                        QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'non'); END"));
    const auto job = Importer::Job::importing(previewWith(hours(3000)), QStringLiteral("f.csv"), true, s.workspace);
    std::int64_t most = 0;
    while (job->step() == Importer::Job::Outcome::running)
        most = std::max(most, s.count(QStringLiteral("SELECT COUNT(*) FROM activity")));
    EXPECT_GT(most, 0);
    EXPECT_EQ(job->outcome(), Importer::Job::Outcome::failed);
    EXPECT_TRUE(job->nothingChanged());
    EXPECT_FALSE(job->result());
    EXPECT_TRUE(job->error().contains(QStringLiteral("non")));
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM activity")), 0);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM assignment")), 0);
    EXPECT_EQ(s.count(QStringLiteral("SELECT COUNT(*) FROM import_batch")), 0);
    EXPECT_TRUE(Importer::pending(&s.temp.db()).empty());
}

// While a job runs, none of its commits asks for a copy of the log (the job
// asks between its slices) nor waits for the disk; the settings come back
// however the job ends.
TEST(ImportJob, automaticCheckpointsAreOffWhileItRunsAndComeBackHoweverItEnds) {
    enum class Ending { done, failedMidway, failedAtOnce, undone, dropped };
    const struct {
        const char* name;
        Ending ending;
    } cases[] = {
        {"import done", Ending::done},
        {"import failed midway", Ending::failedMidway},
        {"import refused at once", Ending::failedAtOnce},
        {"undo done", Ending::undone},
        {"job dropped midway", Ending::dropped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stores s;
        Database& db = s.temp.db();
        const int before = db.autoCheckpoint();
        ASSERT_GT(before, 0);
        std::unique_ptr<Importer::Job> job;
        if (c.ending == Ending::undone) {
            const auto imported = Importer::run(previewWith(hours(300)), QStringLiteral("f.csv"), true, s.workspace);
            ASSERT_TRUE(imported);
            ASSERT_EQ(db.autoCheckpoint(), before);
            job = Importer::Job::undoing(imported->batch, s.workspace);
        } else {
            if (c.ending == Ending::failedMidway)
                db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON activity WHEN NEW.start >= ") +
                           QString::number(at(0) + 2500 * 3600.0, 'f', 0) +
                           QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'non'); END"));
            if (c.ending == Ending::failedAtOnce)
                db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON import_batch BEGIN "
                                          "SELECT RAISE(ABORT, 'non'); END"));
            job = Importer::Job::importing(previewWith(hours(3000)), QStringLiteral("f.csv"), true, s.workspace);
        }
        int steps = 0;
        while (job->step() == Importer::Job::Outcome::running) {
            EXPECT_EQ(db.autoCheckpoint(), 0);
            if (++steps == 3 && c.ending == Ending::dropped)
                break;
        }
        if (c.ending == Ending::dropped) {
            EXPECT_EQ(job->outcome(), Importer::Job::Outcome::running);
            job.reset();
        } else {
            EXPECT_EQ(job->outcome(), c.ending == Ending::done || c.ending == Ending::undone
                                          ? Importer::Job::Outcome::done
                                          : Importer::Job::Outcome::failed);
        }
        EXPECT_EQ(db.autoCheckpoint(), before);
        // The commits' wait for the disk, relaxed while it ran, is back too.
        EXPECT_EQ(s.count(QStringLiteral("PRAGMA synchronous")), 2);
        QThreadPool::globalInstance()->waitForDone();
    }
}

// Two jobs at once (a sheet closed while its import runs, then another one):
// the setting comes back with the end of the last, never left off.
TEST(ImportJob, overlappingJobsPutTheSettingBackAtTheEndOfTheLast) {
    Stores s;
    Database& db = s.temp.db();
    const int before = db.autoCheckpoint();
    ASSERT_GT(before, 0);
    const auto first = Importer::Job::importing(previewWith(hours(2000)), QStringLiteral("a.csv"), false, s.workspace);
    ASSERT_EQ(first->step(), Importer::Job::Outcome::running);
    const auto second = Importer::Job::importing(previewWith(hours(20)), QStringLiteral("b.csv"), false, s.workspace);
    while (second->step() == Importer::Job::Outcome::running) {
    }
    EXPECT_EQ(db.autoCheckpoint(), 0);
    while (first->step() == Importer::Job::Outcome::running) {
    }
    EXPECT_EQ(first->outcome(), Importer::Job::Outcome::done);
    EXPECT_EQ(db.autoCheckpoint(), before);
    QThreadPool::globalInstance()->waitForDone();
}

// The log is copied into the file aside, on a connection of its own, while
// the program's connection never checkpoints.
TEST(ImportJob, theLogIsCopiedIntoTheFileAside) {
    Stores s;
    const qint64 before = QFileInfo(s.temp.path()).size();
    const auto job = Importer::Job::importing(previewWith(hours(3000, QStringLiteral("P"))), QStringLiteral("f.csv"),
                                              true, s.workspace);
    while (job->step() == Importer::Job::Outcome::running) {
    }
    ASSERT_EQ(job->outcome(), Importer::Job::Outcome::done);
    QThreadPool::globalInstance()->waitForDone();
    const qint64 after = QFileInfo(s.temp.path()).size();
    EXPECT_GT(after, before);
    // Nothing left to copy, the last slice included.
    const std::optional<Database::Checkpoint> again = Database::checkpoint(s.temp.path());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->copiedFrames, again->logFrames);
    EXPECT_EQ(QFileInfo(s.temp.path()).size(), after);

    // A file that is not there is not made.
    const QString missing = s.temp.folder() + QStringLiteral("/absent.sqlite");
    EXPECT_FALSE(Database::checkpoint(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// Run in a second process by the test below: imports part of a file, then quits
// without a word, as a killed program would.
TEST(ImportJobQuit, halfwayInASecondProcess) {
    const QString path = qEnvironmentVariable("ORVALIE_TEST_HALFWAY_DB");
    if (path.isEmpty())
        GTEST_SKIP() << "started by ImportJob.quitHalfwayLeavesNothingAfterTheNextStart";
    Database db(path);
    ActivityStore activities(db);
    Catalog catalog(&db);
    ProjectStore projects(&db);
    Workspace workspace(&activities, catalog, projects);
    const auto job = Importer::Job::importing(previewWith(hours(3000, QStringLiteral("P"))), QStringLiteral("f.csv"),
                                              true, workspace);
    while (job->done() == 0 && job->step() == Importer::Job::Outcome::running) {
    }
    std::_Exit(job->done() > 0 && job->done() < 3000 ? 0 : 3);
}

TEST(ImportJob, quitHalfwayLeavesNothingAfterTheNextStart) {
    TempDatabase temp;
    {
        ActivityStore recorded(temp.db());
        Activity a;
        a.start = at(1, 10, 1);
        a.end = at(1, 20, 1);
        a.appName = QStringLiteral("Xcode");
        recorded.insert(a);
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORVALIE_TEST_HALFWAY_DB"), temp.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ImportJobQuit.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();

    // The next start.
    Database& db = temp.reopen();
    ActivityStore activities(db);
    Catalog catalog(&db);
    ProjectStore projects(&db);
    Workspace workspace(&activities, catalog, projects);
    const auto count = [&](const QString& sql) {
        std::int64_t n = -1;
        db.forEachRow(sql, {}, [&](const Row& r) { n = r.int64(0); });
        return n;
    };
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM activity")), 1);
    EXPECT_TRUE(Importer::batches(&db).empty());
    ASSERT_EQ(Importer::pending(&db).size(), 1u);
    QObject context;
    Importer::finishPending(workspace, &context);
    QElapsedTimer waited;
    waited.start();
    while (!Importer::pending(&db).empty() && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(Importer::pending(&db).empty());
    // The one row recorded before it stays; nothing of the batch does.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM activity WHERE import_batch IS NOT NULL")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM assignment")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM import_batch")), 0);
}

TEST(Importer, withoutDatabaseNothingHappens) {
    Catalog catalog(nullptr);
    ProjectStore projects(nullptr);
    Workspace workspace(nullptr, catalog, projects);
    EXPECT_FALSE(Importer::run(previewWith({entry(at(9), at(10))}), QStringLiteral("f.csv"), true, workspace));
    EXPECT_NO_THROW(Importer::undo(QStringLiteral("x"), workspace));
    EXPECT_TRUE(Importer::batches(nullptr).empty());
}

TEST(Importer, summaryText) {
    EXPECT_EQ(Importer::summary({QString(), 2, 1, 1, {}, {4}}),
              QStringLiteral("2 entrées importées, 1 ignorée car elle chevauche du temps déjà suivi (ligne 4), "
                             "1 projet créé."));
    EXPECT_EQ(Importer::summary({QString(), 1, 8, 0, {3, 5, 7, 9, 11, 13}, {2, 4}}),
              QStringLiteral("1 entrée importée, 6 ignorées car elles chevauchent une entrée précédente du "
                             "fichier (lignes 3, 5, 7, 9, 11…), 2 ignorées car elles chevauchent du temps déjà suivi "
                             "(lignes 2, 4)."));
    EXPECT_EQ(Importer::summary({QString(), 0, 0, 0, {}, {}}), QStringLiteral("0 entrée importée."));
    EXPECT_EQ(Importer::summary({QString(), 3, 0, 2, {}, {}}), QStringLiteral("3 entrées importées, 2 projets créés."));
}

TEST(Importer, colorNameHashesUnicodeScalars) {
    // djb2 over "A" (65): 5381 * 33 + 65 = 177638, 177638 % 6 = 2
    EXPECT_EQ(Importer::colorName(QStringLiteral("A")), QStringLiteral("teal"));
    EXPECT_EQ(Importer::colorName(QString()), QStringLiteral("peach"));  // 5381 % 6 = 5
}

// ---- files shaped like real exports ---------------------------------------------

struct Fixture {
    const char* name;
    QString text;
    std::vector<std::pair<double, double>> spans;
    std::vector<std::optional<QString>> notes;
};

double utc(int hour, int minute = 0) {
    return double(QDateTime(QDate(2026, 10, 5), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch());
}

TEST(ImportFiles, realWorldShapes) {
    const std::vector<Fixture> fixtures = {
        {"BOM, CRLF and a quoted comma",
         QStringLiteral("\uFEFFUser,Email,Client,Project,Task,Description,Billable,Start date,Start time,End date,End "
                        "time,Duration\r\nJ,j@example.org,Karvel,Site,,\"Appels, relances\",Yes,2026-10-05,09:00:00,"
                        "2026-10-05,10:00:00,01:00:00\r\n"),
         {{at(9), at(10)}},
         {QStringLiteral("Appels, relances")}},
        {"all fields quoted, a line break inside",
         QStringLiteral("\"Start Date\",\"End Date\",\"Duration\",\"Project\",\"Title\",\"Notes\"\n\"2026-10-05 "
                        "09:00\",\"2026-10-05 10:00\",\"1:00:00\",\"Site\",\"Titre\",\"ligne 1\nligne 2\"\n"),
         {{at(9), at(10)}},
         {QStringLiteral("Titre — ligne 1\nligne 2")}},
        {"semicolons, decimal comma, day first",
         QStringLiteral("Date;Heure de début;Durée;Projet;Description\n05/10/2026;14:00;1,5;Site;Recette\n"
                        "13/10/2026;09:00;0,25;Site;Suivi\n"),
         {{at(14), at(15, 30)}, {at(9, 0, 13), at(9, 15, 13)}},
         {QStringLiteral("Recette"), QStringLiteral("Suivi")}},
        {"ISO 8601 with Z and offsets",
         QStringLiteral("Start,End,Title\n2026-10-05T09:00:00Z,2026-10-05T10:00:00Z,a\n"
                        "2026-10-05T12:00:00+02:00,2026-10-05T13:30:00.000+02:00,b\n"),
         {{utc(9), utc(10)}, {utc(10), utc(11, 30)}},
         {QStringLiteral("a"), QStringLiteral("b")}},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        const auto p = ImportReader::preview(f.text);
        ASSERT_TRUE(p);
        std::vector<std::pair<double, double>> spans;
        std::vector<std::optional<QString>> notes;
        for (const ImportEntry& e : p->entries) {
            spans.emplace_back(e.start, e.end);
            notes.push_back(e.note);
        }
        EXPECT_EQ(spans, f.spans);
        EXPECT_EQ(notes, f.notes);
        EXPECT_TRUE(p->warnings.isEmpty()) << p->warnings.join('\n').toStdString();
    }
}

// The same rows written by python3's csv module, with each separator and a BOM,
// give the same entries as the hand-written file.
TEST(ImportFiles, pythonCsvWriterGivesTheSameEntries) {
    QTemporaryDir dir;
    const QString script = QStringLiteral(R"(
import csv, sys
rows = [["Date", "Heure de début", "Heure de fin", "Client", "Projet", "Description"],
        ["05/10/2026", "09:00", "10:30", "Atelier Karvel", "Refonte", "Intégration; responsive, \"v2\""],
        ["05/10/2026", "23:30", "00:30", "Atelier Karvel", "Refonte", "Mise en ligne\nde nuit"]]
path, sep = sys.argv[1], sys.argv[2]
with open(path, "w", encoding="utf-8-sig", newline="") as f:
    csv.writer(f, delimiter=sep).writerows(rows)
)");
    std::vector<std::vector<ImportEntry>> results;
    for (const QString& sep : {QStringLiteral(";"), QStringLiteral(",")}) {
        const QString path = dir.filePath(QStringLiteral("export.csv"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path, sep}), 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        auto p = ImportReader::preview(QString::fromUtf8(file.readAll()));
        ASSERT_TRUE(p);
        // 05/10 reads either way: the user says day first.
        EXPECT_TRUE(p->asksDateOrder());
        p->mapping.dateOrder = DateOrder::dayFirst;
        ImportReader::interpret(*p);
        results.push_back(p->entries);
    }
    ASSERT_EQ(results[0].size(), 2u);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0][0].note, QStringLiteral("Intégration; responsive, \"v2\""));
    EXPECT_EQ(results[0][1].note, QStringLiteral("Mise en ligne\nde nuit"));
    EXPECT_EQ(results[0][1].end, at(0, 30, 6));
}

}

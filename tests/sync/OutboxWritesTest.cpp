// Every way the program writes a synced table, run twice in a row while the
// first change still waits to be sent: nothing fails and each row keeps exactly
// one outbox entry saying what its latest change was.
#include "classification/Catalog.h"
#include "storage/BillingStore.h"
#include "storage/Database.h"
#include "storage/SyncEntity.h"
#include "sync/SyncStore.h"
#include "TempDatabase.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One row of a synced table: the columns that identify it, those it cannot go
// without, and one column each write changes.
struct Table {
    const char* name;
    const char* key;       // the conflict target of an upsert
    const char* identity;  // columns and SQL values that name the row
    const char* identityValues;
    const char* required;  // ", col, col" or empty
    const char* requiredValues;
    const char* changed;
    bool textChange;
};

const Table tables[] = {
    {"category", "id", "id, uid", "7, 'category:essai'", ", name", ", 'Essai'", "color", true},
    {"client", "id", "id, uid", "7, 'client:essai'", ", name", ", 'Essai'", "color", true},
    {"project", "id", "id, uid", "7, 'project::essai'", ", name", ", 'Essai'", "color", true},
    {"rule", "id", "id, uid", "7, 'rule-essai'", ", field, pattern", ", 'app', 'Essai'", "hours", true},
    {"import_batch", "id", "id", "'lot-essai'", ", source, at", ", 'csv', 1", "file", true},
    {"activity", "id", "id, uid", "7, 'activite-essai'", ", start, end, app_name, kind", ", 10, 20, 'Terminal', 'app'",
     "title", true},
    {"assignment", "activity_id", "activity_id", "1", ", source", ", 'manual'", "note", true},
    {"billing", "activity_id", "activity_id", "1", ", status", ", 'billed'", "invoice", true},
    {"focus_session", "id", "id, uid", "7, 'focus-essai'", ", start, planned_end", ", 10, 20", "outcome", true},
    {"pause", "id", "id, uid", "7, 'pause-essai'", ", start", ", 10", "taken", false},
};

QString value(const Table& t, int round) {
    return t.textChange ? QStringLiteral("'v%1'").arg(round) : QString::number(round % 2);
}

QString insert(const Table& t, const char* verb, int round) {
    return QStringLiteral("%1 INTO %2 (%3%4, %5) VALUES (%6%7, %8)")
        .arg(QLatin1String(verb), QLatin1String(t.name), QLatin1String(t.identity), QLatin1String(t.required),
             QLatin1String(t.changed), QLatin1String(t.identityValues), QLatin1String(t.requiredValues), value(t, round));
}

QString where(const Table& t) {
    return QStringLiteral(" WHERE %1 = %2")
        .arg(QLatin1String(t.key), t.key == QLatin1String("activity_id") ? QStringLiteral("1")
                                                                          : QString::fromLatin1(t.identityValues).section(',', 0, 0));
}

QString erase(const Table& t) { return QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.name)) + where(t); }

QString update(const Table& t, const char* verb, int round) {
    return QStringLiteral("%1 %2 SET %3 = %4").arg(QLatin1String(verb), QLatin1String(t.name), QLatin1String(t.changed), value(t, round)) +
           where(t);
}

struct Form {
    const char* name;
    QString (*statements)(const Table&, int round);
    bool present;  // whether the row is there afterwards
};

const Form forms[] = {
    {"insert", [](const Table& t, int r) { return erase(t) + QStringLiteral(";") + insert(t, "INSERT", r); }, true},
    {"insert_or_abort", [](const Table& t, int r) { return erase(t) + QStringLiteral(";") + insert(t, "INSERT OR ABORT", r); }, true},
    {"insert_or_fail", [](const Table& t, int r) { return erase(t) + QStringLiteral(";") + insert(t, "INSERT OR FAIL", r); }, true},
    {"insert_or_ignore", [](const Table& t, int r) { return erase(t) + QStringLiteral(";") + insert(t, "INSERT OR IGNORE", r); }, true},
    {"insert_or_ignore_present", [](const Table& t, int r) { return insert(t, "INSERT OR IGNORE", r); }, true},
    {"insert_or_replace", [](const Table& t, int r) { return insert(t, "INSERT OR REPLACE", r); }, true},
    {"replace", [](const Table& t, int r) { return insert(t, "REPLACE", r); }, true},
    {"upsert",
     [](const Table& t, int r) {
         return insert(t, "INSERT", r) + QStringLiteral(" ON CONFLICT(%1) DO UPDATE SET %2 = excluded.%2")
                                             .arg(QLatin1String(t.key), QLatin1String(t.changed));
     },
     true},
    {"upsert_do_nothing",
     [](const Table& t, int r) {
         return erase(t) + QStringLiteral(";") + insert(t, "INSERT", r) +
                QStringLiteral(" ON CONFLICT(%1) DO NOTHING").arg(QLatin1String(t.key));
     },
     true},
    {"update", [](const Table& t, int r) { return update(t, "UPDATE", r); }, true},
    {"update_or_abort", [](const Table& t, int r) { return update(t, "UPDATE OR ABORT", r); }, true},
    {"update_or_ignore", [](const Table& t, int r) { return update(t, "UPDATE OR IGNORE", r); }, true},
    {"update_or_replace", [](const Table& t, int r) { return update(t, "UPDATE OR REPLACE", r); }, true},
    {"update_or_rollback", [](const Table& t, int r) { return update(t, "UPDATE OR ROLLBACK", r); }, true},
    {"delete", [](const Table& t, int) { return erase(t); }, false},
    {"delete_and_insert_or_ignore",
     [](const Table& t, int r) {
         return r == 1 ? erase(t) : erase(t) + QStringLiteral(";") + insert(t, "INSERT OR IGNORE", r);
     },
     true},
};

struct Case {
    const Table* table;
    const Form* form;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.table->name << ' ' << c.form->name; }

std::vector<Case> everyCase() {
    std::vector<Case> all;
    for (const Table& t : tables)
        for (const Form& f : forms)
            all.push_back({&t, &f});
    return all;
}

class OutboxWrites : public ::testing::TestWithParam<Case> {};

TEST_P(OutboxWrites, TwiceWhilePendingLeavesOneEntryPerRow) {
    const Table& t = *GetParam().table;
    const Form& f = *GetParam().form;
    TempDatabase temp;
    Database& db = temp.db();
    SyncStore(db).enable();
    if (t.key == QLatin1String("activity_id"))
        db.run(QStringLiteral("INSERT INTO activity (id, uid, start, end, app_name, kind) VALUES (1, 'activite-parent', 0, 5, "
                              "'Terminal', 'app')"));
    db.run(insert(t, "INSERT", 0));
    const QString uid = db.query(QStringLiteral("SELECT uid FROM sync_outbox WHERE entity = ?"), {QString::fromLatin1(t.name)},
                                 [](const Row& r) { return r.text(0, QString()); })
                            .at(0);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_THROW(db.execute(f.statements(t, round)));
    }

    const auto entries = db.query(QStringLiteral("SELECT uid, deleted FROM sync_outbox WHERE entity = ?"),
                                  {QString::fromLatin1(t.name)},
                                  [](const Row& r) { return std::make_pair(r.text(0, QString()), r.int64(1)); });
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().first, uid);
    EXPECT_EQ(entries.front().second, f.present ? 0 : 1);
    const auto rows = db.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t.name)) + where(t), {},
                               [](const Row& r) { return r.int64(0); });
    EXPECT_EQ(rows.at(0), f.present ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sync, OutboxWrites, ::testing::ValuesIn(everyCase()), [](const auto& info) {
    return std::string(info.param.table->name) + "_" + info.param.form->name;
});

// The stores' own writes of an activity's assignment, note and billing mark,
// each made twice before anything is sent.
TEST(OutboxWritesOfTheStores, AssignmentsNotesAndMarksWrittenTwiceWhilePending) {
    TempDatabase temp;
    Database& db = temp.db();
    SyncStore sync(db);
    sync.enable();
    const std::int64_t activity = db.run(
        QStringLiteral("INSERT INTO activity (start, end, app_name, kind) VALUES (0, 60, 'Terminal', 'app')"));
    const std::int64_t project = db.run(QStringLiteral("INSERT INTO project (name) VALUES ('Refonte Zanbrelo Nord')"));
    Catalog catalog(&db);
    BillingStore billing(&db);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(catalog.assign({activity}, project, std::nullopt, QStringLiteral("manual")));
        EXPECT_TRUE(catalog.setNote({activity}, QStringLiteral("Note %1").arg(round)));
        EXPECT_NO_THROW(db.transaction([&] { catalog.writeFiling(activity, project, QStringLiteral("Lien %1").arg(round)); }));
        EXPECT_NO_THROW(db.transaction([&] { catalog.writeFiling(activity, std::nullopt, QStringLiteral("Seule %1").arg(round)); }));
        EXPECT_TRUE(billing.mark({activity}, BillingStatus::billed, QStringLiteral("F-%1").arg(round)));
        EXPECT_TRUE(catalog.clearAssignments({activity}));
        EXPECT_TRUE(catalog.assign({activity}, project, std::nullopt, QStringLiteral("active")));
    }

    EXPECT_EQ(db.query(QStringLiteral("SELECT note FROM assignment WHERE activity_id = ?"), {activity},
                       [](const Row& r) { return r.text(0, QString()); }),
              std::vector<QString>{QStringLiteral("Seule 1")});
    const auto entries = db.query(QStringLiteral("SELECT entity || ' ' || deleted FROM sync_outbox "
                                                 "WHERE entity IN ('activity', 'assignment', 'billing') ORDER BY entity"),
                                  {}, [](const Row& r) { return r.text(0, QString()); });
    EXPECT_EQ(entries, (std::vector<QString>{QStringLiteral("activity 0"), QStringLiteral("assignment 0"),
                                             QStringLiteral("billing 0")}));
}

// A file whose triggers still queue with INSERT OR REPLACE gets triggers that
// hold under an upsert when it is opened again.
TEST(OutboxWritesOfOlderFiles, TriggersAreRenewedAtOpening) {
    TempDatabase temp;
    {
        Database& db = temp.db();
        const auto rewrite = [&](const QString& name) {
            QString sql = db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {name},
                                   [](const Row& r) { return r.text(0, QString()); })
                              .at(0);
            sql.replace(QStringLiteral("INSERT INTO sync_"), QStringLiteral("INSERT OR REPLACE INTO sync_"));
            sql.replace(QRegularExpression(QStringLiteral("\\s*ON CONFLICT\\(entity, uid\\) DO UPDATE SET deleted = excluded.deleted")),
                        QString());
            db.execute(QStringLiteral("DROP TRIGGER ") + name + QStringLiteral(";") + sql + QStringLiteral(";"));
        };
        for (const SyncEntity& e : SyncEntity::all())
            for (const char* kind : {"_insert", "_update", "_delete", "_tombstone"})
                rewrite(QStringLiteral("sync_") + e.name + QLatin1String(kind));
        rewrite(QStringLiteral("sync_activity_assignment_goes"));
        SyncStore(db).enable();
        db.run(QStringLiteral("INSERT INTO activity (id, start, end, app_name, kind) VALUES (1, 0, 60, 'Terminal', 'app')"));
        const QString upsert = QStringLiteral("INSERT INTO assignment (activity_id, source) VALUES (1, 'manual') "
                                              "ON CONFLICT(activity_id) DO UPDATE SET source = excluded.source");
        db.run(upsert);
        EXPECT_THROW(db.run(upsert), DatabaseError);  // what such a file did
    }
    Database& db = temp.reopen();
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND sql LIKE '%OR REPLACE%'"), {},
                       [](const Row& r) { return r.int64(0); })
                  .at(0),
              0);
    for (int round = 0; round < 2; ++round)
        EXPECT_NO_THROW(db.run(QStringLiteral("INSERT INTO assignment (activity_id, source) VALUES (1, 'manual') "
                                              "ON CONFLICT(activity_id) DO UPDATE SET source = excluded.source")));
    EXPECT_NO_THROW(db.run(QStringLiteral("DELETE FROM activity WHERE id = 1")));
    EXPECT_EQ(db.query(QStringLiteral("SELECT entity || ' ' || deleted FROM sync_outbox ORDER BY entity"), {},
                       [](const Row& r) { return r.text(0, QString()); }),
              (std::vector<QString>{QStringLiteral("activity 1"), QStringLiteral("assignment 1")}));
    EXPECT_EQ(db.query(QStringLiteral("SELECT COUNT(*) FROM sync_tombstone"), {}, [](const Row& r) { return r.int64(0); }).at(0),
              2);
}

}  // namespace

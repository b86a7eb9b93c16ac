#include "platform/AppIdentity.h"
#include "storage/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

QStringList columns(Database& db, const QString& table) {
    QStringList out;
    db.forEachRow(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table},
                  [&](const Row& r) { out << r.text(0, {}); });
    return out;
}

std::int64_t count(Database& db, const QString& sql, const std::vector<SQLValue>& params = {}) {
    std::int64_t n = -1;
    db.forEachRow(sql, params, [&](const Row& r) { n = r.int64(0); });
    return n;
}

const std::map<QString, QStringList>& expectedColumns() {
    static const std::map<QString, QStringList> tables = {
        {"activity", {"id", "start", "end", "bundle_id", "app_name", "title", "domain", "kind", "path", "url",
                      "import_batch", "device", "uid", "modified"}},
        {"client", {"id", "name", "color", "uid", "modified"}},
        {"project", {"id", "client_id", "name", "color", "billable", "rate_kind", "rate_cents", "day_hours",
                     "rounding", "budget_minutes", "archived", "uid", "modified"}},
        {"category", {"id", "name", "color", "is_distraction", "symbol", "uid", "modified"}},
        {"rule", {"id", "field", "pattern", "category_id", "project_id", "priority", "operator", "conditions",
                  "hours", "weekdays", "uid", "modified"}},
        {"assignment", {"activity_id", "project_id", "category_id", "source", "note", "modified"}},
        {"focus_session", {"id", "start", "planned_end", "end", "project_id", "outcome", "uid", "modified"}},
        {"pause", {"id", "start", "end", "taken", "uid", "modified"}},
        {"billing", {"activity_id", "status", "invoice", "at", "modified"}},
        {"import_batch", {"id", "source", "file", "at", "count", "modified"}},
        {"sync_meta", {"key", "value"}},
        {"sync_outbox", {"entity", "uid", "deleted"}},
        {"sync_record", {"name", "entity", "uid", "system"}},
        {"sync_tombstone", {"entity", "uid", "deleted"}},
    };
    return tables;
}

class Ladder : public ::testing::TestWithParam<int> {};

// Whatever version a file starts from, it ends with the same tables, in the same column order.
TEST_P(Ladder, endsAtNineWithEveryColumnInOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o.sqlite"));
    if (GetParam() > 0)
        Database(path, GetParam());
    Database db(path);
    EXPECT_EQ(db.userVersion(), 9);
    for (const auto& [table, cols] : expectedColumns())
        EXPECT_EQ(columns(db, table), cols) << table.toStdString();
    for (const char* index : {"activity_start", "rule_field", "activity_import", "activity_uid", "category_uid",
                              "client_uid", "project_uid", "rule_uid", "focus_session_uid", "pause_uid"})
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                        {QString::fromLatin1(index)}),
                  1)
            << index;
    // Three sync triggers per synced table, and the one that keeps its deletions; the
    // two tables keyed by an activity also keep theirs when the activity goes.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name NOT LIKE '%_tombstone' "
                                       "AND name NOT LIKE 'sync_activity_%_goes'")),
              30);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE '%_tombstone'")), 10);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'sync_activity_%_goes'")), 2);
    // A new or migrated empty catalog gains nothing from the steps that touch data.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM category")), 0);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM rule")), 0);
}

INSTANTIATE_TEST_SUITE_P(FromVersion, Ladder, ::testing::Values(0, 2, 6, 8, 9));

QString own() { return QString::fromLatin1(AppIdentity::ownId); }

TEST(Ladder, stepThreeAddsOwnCategoryAndRule) {
    struct Case {
        const char* name;
        bool seeded;
        bool ruleExists;
        std::int64_t categories;
        std::int64_t ownRules;
    };
    for (const Case& c : {Case{"seeded", true, false, 2, 1}, Case{"ruleAlreadyThere", true, true, 2, 1},
                          Case{"emptyCatalog", false, false, 0, 0}}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("o.sqlite"));
        {
            Database old(path, 2);
            if (c.seeded)
                old.run(QStringLiteral("INSERT INTO category (name, color) VALUES ('Code', 'teal')"));
            if (c.ruleExists)
                old.run(QStringLiteral("INSERT INTO rule (field, pattern) VALUES ('app', ?)"), {own()});
        }
        Database db(path);
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM category")), c.categories) << c.name;
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM rule WHERE pattern = ?"), {own()}), c.ownRules)
            << c.name;
        if (c.seeded) {
            auto cat = db.query(QStringLiteral("SELECT color, symbol, is_distraction FROM category WHERE name = 'Orvalie'"),
                                {}, [](const Row& r) { return r.text(0, {}) + r.text(1, {}) + QString::number(r.int64(2)); });
            ASSERT_EQ(cat.size(), 1u) << c.name;
            EXPECT_EQ(cat[0], QStringLiteral("vospeltimer0"));
        }
    }
}

TEST(Ladder, stepThreeRuleTargetsOwnCategory) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o.sqlite"));
    {
        Database old(path, 2);
        old.run(QStringLiteral("INSERT INTO category (name) VALUES ('Code')"));
    }
    Database db(path);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM rule r JOIN category c ON c.id = r.category_id "
                                       "WHERE r.field = 'app' AND r.pattern = ? AND c.name = 'Orvalie'"),
                    {own()}),
              1);
}

TEST(Ladder, stepSevenRenamesFormerProduct) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o.sqlite"));
    {
        Database old(path, 6);
        old.run(QStringLiteral("INSERT INTO category (name) VALUES ('Palmeo')"));
        old.run(QStringLiteral("INSERT INTO category (name) VALUES ('Palmeo Pro')"));
        old.run(QStringLiteral("INSERT INTO rule (field, pattern) VALUES ('app', ?)"),
                {QString::fromLatin1(AppIdentity::legacyId)});
    }
    Database db(path);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM category WHERE name = 'Orvalie'")), 1);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM category WHERE name = 'Palmeo Pro'")), 1);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM rule WHERE pattern = ?"), {own()}), 1);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) FROM rule WHERE pattern = ?"),
                    {QString::fromLatin1(AppIdentity::legacyId)}),
              0);
}

TEST(Ladder, failingStepLeavesPreviousVersion) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o.sqlite"));
    {
        Database old(path, 4);
        old.execute(QStringLiteral("CREATE TABLE billing (x)"));
    }
    try {
        Database db(path);
        FAIL() << "step 5 should fail";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("already exists"))) << e.what();
    }
    Database still(path, 4);
    EXPECT_EQ(still.userVersion(), 4);
    EXPECT_EQ(columns(still, QStringLiteral("activity")),
              (QStringList{"id", "start", "end", "bundle_id", "app_name", "title", "domain", "kind", "path", "url"}));
}

}  // namespace

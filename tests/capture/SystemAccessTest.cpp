#include "../support/TempDatabase.h"
#include "capture/SystemAccess.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatform.h"
#include "storage/ActivityStore.h"
#include "storage/ProgramCalendar.h"

#include <QCoreApplication>
#include <algorithm>
#include <QFile>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class SystemAccessTest : public ::testing::Test {
protected:
    SystemAccessTest() {
        ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris"));
        today = ProgramCalendar::french().date(2026, 10, 19, 12, 0);
        clock.set(today);
        Clock::setShared(&clock);
    }
    ~SystemAccessTest() override {
        Clock::setShared(nullptr);
        ProgramCalendar::setCurrentZone(std::nullopt);
    }
    std::int64_t add(double start, double end, std::optional<QString> title = QStringLiteral("t")) {
        Activity a;
        a.start = start;
        a.end = end;
        a.appName = QStringLiteral("Éditeur");
        a.title = title;
        return store.insert(a);
    }
    int count(const QString& table) {
        return temp.db().query(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, [](const Row& r) { return int(r.int64(0)); })[0];
    }
    void assign(std::int64_t activity) {
        temp.db().run(QStringLiteral("INSERT INTO assignment (activity_id, source) VALUES (?, 'manual')"), {SQLValue(activity)});
    }

    FakeClock clock;
    TempDatabase temp;
    ActivityStore store{temp.db()};
    double today = 0;
};

TEST_F(SystemAccessTest, ExportHoldsEveryTableWithNulls) {
    const auto id = add(today - 3600, today - 1800, std::nullopt);
    add(today - 1800, today - 60);
    assign(id);
    const QJsonDocument doc = QJsonDocument::fromJson(SystemAccess::exportJSON(temp.db()));
    ASSERT_TRUE(doc.isObject());
    const QJsonObject root = doc.object();
    EXPECT_EQ(root.keys(), (QStringList{QStringLiteral("application"), QStringLiteral("exportedAt"), QStringLiteral("note"), QStringLiteral("tables")}));
    EXPECT_EQ(root[QStringLiteral("application")].toString(), QStringLiteral("Orvalie"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                    .match(root[QStringLiteral("exportedAt")].toString()).hasMatch());
    const QJsonObject tables = root[QStringLiteral("tables")].toObject();
    EXPECT_EQ(tables.keys(), (QStringList{"activity", "assignment", "billing", "category", "client", "focus_session",
                                          "import_batch", "pause", "project", "rule"}));
    const QJsonArray activities = tables[QStringLiteral("activity")].toArray();
    ASSERT_EQ(activities.size(), 2);
    EXPECT_EQ(tables[QStringLiteral("assignment")].toArray().size(), 1);
    EXPECT_EQ(tables[QStringLiteral("category")].toArray().size(), count(QStringLiteral("category")));
    const QJsonObject first = activities[0].toObject();
    EXPECT_TRUE(first.contains(QStringLiteral("title")));
    EXPECT_TRUE(first[QStringLiteral("title")].isNull());
    EXPECT_TRUE(first[QStringLiteral("start")].isDouble());
    EXPECT_EQ(first[QStringLiteral("id")].toInteger(), id);
}

// Every table the user's data lives in reaches the file: the database's own
// list of tables, less what can be made again from the rest.
TEST_F(SystemAccessTest, ExportHoldsEveryTableOfTheUsersData) {
    const auto id = add(today - 3600, today - 1800);
    temp.db().run(QStringLiteral("INSERT INTO billing (activity_id, status, invoice, at) VALUES (?, 'billed', 'F-2026-014', ?)"),
                  {SQLValue(id), SQLValue(today)});
    temp.db().run(QStringLiteral("INSERT INTO import_batch (id, source, file, at, count) VALUES ('B1', 'toggl', 'a.csv', ?, 1)"),
                  {SQLValue(today)});
    // Derived: the sync bookkeeping, and a search index with its shadow tables.
    const QStringList derived{QStringLiteral("sync_meta"), QStringLiteral("sync_outbox"), QStringLiteral("sync_record"),
                              QStringLiteral("sync_tombstone")};
    QStringList expected;
    const auto rows = temp.db().query(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), {},
        [](const Row& r) { return std::make_pair(r.text(0, QString()), r.text(1, QString())); });
    QStringList virtualTables;
    for (const auto& [name, sql] : rows)
        if (sql.startsWith(QStringLiteral("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive))
            virtualTables << name;
    for (const auto& [name, sql] : rows) {
        const bool search = std::any_of(virtualTables.begin(), virtualTables.end(), [&](const QString& v) {
            return name == v || name.startsWith(v + QLatin1Char('_'));
        });
        if (!derived.contains(name) && !search)
            expected << name;
    }
    expected.sort();
    const QJsonObject tables =
        QJsonDocument::fromJson(SystemAccess::exportJSON(temp.db())).object()[QStringLiteral("tables")].toObject();
    EXPECT_EQ(tables.keys().join(QStringLiteral(", ")).toStdString(), expected.join(QStringLiteral(", ")).toStdString());
    const QJsonArray marks = tables[QStringLiteral("billing")].toArray();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].toObject()[QStringLiteral("invoice")].toString(), QStringLiteral("F-2026-014"));
    EXPECT_EQ(tables[QStringLiteral("import_batch")].toArray().size(), 1);
}

TEST_F(SystemAccessTest, EraseToday) {
    const auto yesterday = add(today - 86400, today - 86000);
    const auto overnight = add(ProgramCalendar::french().startOfDay(today) - 60, today - 7200);
    const auto now = add(today - 3600, today - 60);
    assign(now);
    SystemAccess::erase(SystemAccess::EraseScope::today(), temp.db());
    EXPECT_TRUE(store.activitiesByID(yesterday));
    EXPECT_TRUE(store.activitiesByID(overnight));  // started before midnight
    EXPECT_FALSE(store.activitiesByID(now));
    EXPECT_EQ(count(QStringLiteral("assignment")), 0);
}

TEST_F(SystemAccessTest, EraseRangeOfOneDay) {
    const ProgramCalendar cal = ProgramCalendar::french();
    const double day = cal.date(2026, 10, 12);
    const auto atMidnight = add(day, day + 60);
    const auto lastSecond = add(cal.date(2026, 10, 12, 23, 59, 59), day + 86400);
    const auto nextMidnight = add(cal.date(2026, 10, 13), cal.date(2026, 10, 13, 1));
    const auto before = add(day - 1, day + 10);
    SystemAccess::erase(SystemAccess::EraseScope::range(day + 3600, day + 7200), temp.db());
    EXPECT_FALSE(store.activitiesByID(atMidnight));
    EXPECT_FALSE(store.activitiesByID(lastSecond));
    EXPECT_TRUE(store.activitiesByID(nextMidnight));
    EXPECT_TRUE(store.activitiesByID(before));
}

TEST_F(SystemAccessTest, EraseEverythingKeepsCategories) {
    add(today - 86400 * 400, today - 86400 * 399);
    add(today - 60, today);
    const int categories = count(QStringLiteral("category"));
    SystemAccess::erase(SystemAccess::EraseScope::everything(), temp.db());
    EXPECT_EQ(count(QStringLiteral("activity")), 0);
    EXPECT_EQ(count(QStringLiteral("category")), categories);
}

TEST_F(SystemAccessTest, FailedEraseChangesNothing) {
    const auto id = add(today - 3600, today - 60);
    assign(id);
    temp.db().execute(QStringLiteral("CREATE TRIGGER refuse_pause BEFORE DELETE ON activity BEGIN SELECT RAISE(ABORT, 'refus'); END"));
    EXPECT_THROW(SystemAccess::erase(SystemAccess::EraseScope::everything(), temp.db()), DatabaseError);
    EXPECT_TRUE(store.activitiesByID(id));
    EXPECT_EQ(count(QStringLiteral("assignment")), 1);
}

TEST_F(SystemAccessTest, DatabaseSizeCountsTheMainFileAndItsLog) {
    const QString path = temp.folder() + QStringLiteral("/taille.sqlite");
    EXPECT_EQ(SystemAccess::databaseSize(path), QStringLiteral("0 octet"));
    QFile main(path);
    ASSERT_TRUE(main.open(QIODevice::WriteOnly));
    main.write(QByteArray(12000, 'x'));
    main.close();
    QFile wal(path + QStringLiteral("-wal"));
    ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
    wal.close();
    QFile shm(path + QStringLiteral("-shm"));
    ASSERT_TRUE(shm.open(QIODevice::WriteOnly));
    shm.write(QByteArray(50000, 'x'));
    shm.close();
    EXPECT_EQ(SystemAccess::databaseSize(path), QStringLiteral("12 Ko"));
    EXPECT_EQ(SystemAccess::formatByteCount(1'500'000), QStringLiteral("1,5 Mo"));
}

TEST(SystemAccess, PermissionsAndLoginItem) {
    FakePlatform platform;
    platform.permission.automationStates.insert(QStringLiteral("com.google.Chrome"), PermissionState::notRunning);
    const auto state = SystemAccess::automationState(platform, QStringLiteral("com.google.Chrome"), false);
    EXPECT_EQ(state, SystemAccess::AutomationState::notRunning);
    EXPECT_EQ(SystemAccess::label(state), QStringLiteral("Ouvrez le navigateur pour vérifier"));
    EXPECT_EQ(SystemAccess::automationState(platform, QStringLiteral("x"), false), SystemAccess::AutomationState::unknown);
    EXPECT_FALSE(SystemAccess::setOpensAtLogin(true));
    EXPECT_TRUE(platform.login.enabled);
    platform.login.failure = QStringLiteral("Le système a refusé : disque plein");
    EXPECT_EQ(SystemAccess::setOpensAtLogin(false), QStringLiteral("Le système a refusé : disque plein"));
    SystemAccess::openPrivacyPane(QStringLiteral("Privacy_Accessibility"));
    EXPECT_EQ(platform.permission.openedPanes, QStringList{QStringLiteral("Privacy_Accessibility")});
}

TEST(SystemAccess, RelaunchStartsACopyAndQuits) {
    FakePlatform platform;
    platform.relaunch.starts = false;  // quits all the same
    bool quitting = false;
    QObject scope;  // ends the connection with the test
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &scope, [&] { quitting = true; });
    QTimer::singleShot(0, [] { SystemAccess::relaunch(); });
    QTimer::singleShot(2000, [] { QCoreApplication::exit(3); });  // a guard, should the quit not come
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(platform.relaunch.launches.size(), 1);
    EXPECT_TRUE(quitting);
}

}

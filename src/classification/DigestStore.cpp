#include "classification/DigestStore.h"

#include "classification/Catalog.h"
#include "storage/Database.h"
#include "storage/ProgramCalendar.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

namespace DigestStore {

namespace {

// Raised whenever what a digest holds or how days are classified changes, so
// that digests of an older program are never read.
// 2: the time billed counts whole on the day an item starts.
// 3: work that goes on past midnight without a break is billed on the day it started.
constexpr int method = 3;

// A day lasts at most 25 hours: a day that a row overlaps starts less than this
// before the row's start, which lets each trigger walk a few keys only.
const char* const reach = "100000";

// The days a row covers, as a day's read finds it: end > day AND start < next.
QString dropDays(const QString& start, const QString& end) {
    return QStringLiteral("DELETE FROM day_digest WHERE day >= %1 - %3 AND day < %2 AND next > %1;")
        .arg(start, end, QLatin1String(reach));
}

// An assignment or billing mark covers the days of its activity.
QString dropDaysOf(const QString& activityID) {
    const QString of = QStringLiteral("(SELECT %2 FROM activity WHERE id = %1)").arg(activityID);
    return dropDays(of.arg(QStringLiteral("start")), of.arg(QStringLiteral("end")));
}

struct Trigger {
    const char* name;
    const char* event;
    QString body;
};

std::vector<Trigger> triggers() {
    const QString activityColumns =
        QStringLiteral("start, end, bundle_id, app_name, title, domain, kind, path, url, device");
    return {
        {"day_digest_activity_insert", "INSERT ON activity", dropDays(QStringLiteral("NEW.start"), QStringLiteral("NEW.end"))},
        {"day_digest_activity_update", "UPDATE OF start, end, bundle_id, app_name, title, domain, kind, path, url, device ON activity",
         dropDays(QStringLiteral("OLD.start"), QStringLiteral("OLD.end")) +
             dropDays(QStringLiteral("NEW.start"), QStringLiteral("NEW.end"))},
        {"day_digest_activity_delete", "DELETE ON activity", dropDays(QStringLiteral("OLD.start"), QStringLiteral("OLD.end"))},
        // Notes change no figure: a note alone is no reason to read a day again.
        {"day_digest_assignment_insert", "INSERT ON assignment", dropDaysOf(QStringLiteral("NEW.activity_id"))},
        {"day_digest_assignment_update", "UPDATE OF activity_id, project_id, category_id, source ON assignment",
         dropDaysOf(QStringLiteral("OLD.activity_id")) + dropDaysOf(QStringLiteral("NEW.activity_id"))},
        {"day_digest_assignment_delete", "DELETE ON assignment", dropDaysOf(QStringLiteral("OLD.activity_id"))},
        {"day_digest_billing_insert", "INSERT ON billing", dropDaysOf(QStringLiteral("NEW.activity_id"))},
        {"day_digest_billing_update", "UPDATE OF activity_id, status ON billing",
         dropDaysOf(QStringLiteral("OLD.activity_id")) + dropDaysOf(QStringLiteral("NEW.activity_id"))},
        {"day_digest_billing_delete", "DELETE ON billing", dropDaysOf(QStringLiteral("OLD.activity_id"))},
    };
}

// The count of writes: one more for every row of an activity, an assignment
// or a billing mark written, inserted or deleted.
constexpr int countingTriggers = 9;
QString counting() {
    QString sql = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS day_digest_writes (n INTEGER NOT NULL);\n"
        "INSERT INTO day_digest_writes (n) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM day_digest_writes);\n");
    for (const char* table : {"activity", "assignment", "billing"})
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            sql += QStringLiteral("CREATE TRIGGER IF NOT EXISTS day_digest_writes_%1_%2 AFTER %3 ON %1 "
                                  "BEGIN UPDATE day_digest_writes SET n = n + 1; END;\n")
                       .arg(QLatin1String(table), QString::fromLatin1(event).toLower(), QLatin1String(event));
    return sql;
}

}  // namespace

void ensure(Database& db) {
    const std::vector<Trigger> wanted = triggers();
    QStringList names;
    for (const Trigger& t : wanted)
        names << QLatin1Char('\'') + QLatin1String(t.name) + QLatin1Char('\'');
    std::int64_t tables = 0, present = 0, counted = 0;
    const auto count = [&](const QString& sql, std::int64_t& into) {
        db.forEachRow(sql, {}, [&](const Row& r) { into = r.int64(0); });
    };
    count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'day_digest'"), tables);
    count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (%1)")
              .arg(names.join(QLatin1Char(','))),
          present);
    count(QStringLiteral("SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'day_digest_writes')"
                         " + (SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name GLOB 'day_digest_writes_*')"),
          counted);
    const bool digests = tables == 1 && present == std::int64_t(wanted.size());
    if (digests && counted == 1 + countingTriggers)
        return;
    QString sql = counting();
    if (digests) {
        // The count alone was missing: the digests kept are right.
        db.transaction([&] { db.execute(sql); });
        return;
    }
    sql += QStringLiteral(
        "CREATE TABLE IF NOT EXISTS day_digest (\n"
        "    day REAL PRIMARY KEY,\n"
        "    next REAL NOT NULL,\n"
        "    basis TEXT NOT NULL,\n"
        "    body TEXT NOT NULL\n"
        ") WITHOUT ROWID;\n"
        // Without every trigger, writes may have gone by unseen.
        "DELETE FROM day_digest;\n");
    for (const Trigger& t : wanted)
        sql += QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 BEGIN %3 END;\n")
                   .arg(QLatin1String(t.name), QLatin1String(t.event), t.body);
    db.transaction([&] { db.execute(sql); });
}

QByteArray basis(const std::vector<Category>& categories, const std::vector<Rule>& rules,
                 const std::vector<Project>& projects) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << method << ProgramCalendar::currentZone().id();
    // The browsing category is found by its name in the program's language.
    out << Catalog::translatedName(QStringLiteral("Navigation"));
    out << quint32(categories.size());
    for (const Category& c : categories)
        out << qint64(c.id) << c.name << c.isDistraction;
    out << quint32(rules.size());
    for (const Rule& r : rules) {
        out << qint64(r.id) << Rule::rawValue(r.field) << r.pattern << bool(r.categoryID)
            << qint64(r.categoryID.value_or(0)) << bool(r.projectID) << qint64(r.projectID.value_or(0))
            << (r.op ? Rule::rawValue(*r.op) : QString()) << Rule::encodeConditions(r.conditions)
            << r.startMinute.value_or(-1) << r.endMinute.value_or(-1) << quint32(r.weekdays.size());
        for (int d : r.weekdays)
            out << d;
    }
    // Only which projects exist and which are billable classify and count;
    // names and prices are read from the projects when the figures are made.
    out << quint32(projects.size());
    for (const Project& p : projects)
        out << qint64(p.id) << p.billable;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

std::vector<Kept> load(Database& db, const QByteArray& basis) {
    std::vector<Kept> out;
    db.forEachRow(QStringLiteral("SELECT day, next, body FROM day_digest WHERE basis = ?"),
                  {SQLValue(QString::fromLatin1(basis))}, [&](const Row& r) {
                      const auto body = r.utf8(2);
                      if (!body)
                          return;
                      out.push_back(Kept{r.real(0), r.real(1),
                                         QByteArray::fromBase64(QByteArray(body->data(), qsizetype(body->size())))});
                  });
    return out;
}

void save(Database& db, const QByteArray& basis, const std::vector<Kept>& digests) {
    if (digests.empty())
        return;
    const auto write = [&] {
        for (const Kept& k : digests)
            db.run(QStringLiteral("INSERT OR REPLACE INTO day_digest (day, next, basis, body) VALUES (?, ?, ?, ?)"),
                   {SQLValue(k.day), SQLValue(k.next), SQLValue(QString::fromLatin1(basis)),
                    SQLValue(QString::fromLatin1(k.body.toBase64()))});
    };
    if (db.inTransaction())
        write();
    else
        db.transaction(write);
}

}  // namespace DigestStore

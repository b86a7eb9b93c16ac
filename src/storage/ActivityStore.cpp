#include "storage/ActivityStore.h"

#include "storage/DeviceMerge.h"
#include "storage/SyncSchema.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <limits>

namespace {

const QString columns = QStringLiteral("id, start, end, bundle_id, app_name, title, domain, kind, path, url, device");

Activity decode(const Row& r) {
    Activity a;
    a.id = r.int64(0);
    a.start = r.real(1);
    a.end = r.real(2);
    a.bundleID = r.text(3);
    a.appName = r.text(4, QStringLiteral("?"));
    a.title = r.text(5);
    a.domain = r.text(6);
    a.kind = Activity::kindFromRaw(r.text(7, QString())).value_or(Activity::Kind::app);
    a.path = r.text(8);
    a.url = r.text(9);
    a.device = r.text(10);
    return a;
}

double clipped(const Activity& a, double from, double to) {
    return std::max(0.0, std::min(a.end, to) - std::max(a.start, from));
}

}

ActivityStore::ActivityStore(Database& db) : db_(db) {}

std::vector<SQLValue> ActivityStore::span(double from, double to) const {
    return {SQLValue(from), SQLValue(to), SQLValue(from - longest_ - 1)};
}

void ActivityStore::widen(double seconds) {
    if (seconds > longest_)
        longest_ = seconds;
}

void ActivityStore::ensureIndexes() {
    // Outside the numbered schema steps: made again whenever missing, never
    // part of a dump or an export. They let the start-up figures below read
    // two ends of an index instead of the whole table, and today's totals find
    // the few manual rows that may cover recorded time.
    try {
        db_.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS activity_length ON activity(end - start);\n"
                                   "CREATE INDEX IF NOT EXISTS activity_device ON activity(device);\n"
                                   "CREATE INDEX IF NOT EXISTS activity_manual ON activity(start) WHERE kind = 'manual';"));
    } catch (const DatabaseError&) {
        // A read-only file: the figures are still right, only slower.
    }
    // The search index: trigrams of the searched texts (SQLite's FTS5), without
    // a copy of the texts. Rows up to `frontier` are indexed, kept so by the
    // triggers; fillSearchIndex() indexes the rest a slice at a time and then
    // sets the frontier to the largest id, after which every row is indexed.
    try {
        db_.execute(QStringLiteral(R"SQL(
CREATE VIRTUAL TABLE IF NOT EXISTS activity_search
    USING fts5(app_name, title, domain, path, url, content = '', tokenize = 'trigram');
CREATE TABLE IF NOT EXISTS activity_search_state (frontier INTEGER NOT NULL);
INSERT INTO activity_search_state (frontier) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM activity_search_state);
CREATE TRIGGER IF NOT EXISTS activity_search_insert AFTER INSERT ON activity
WHEN NEW.id <= (SELECT frontier FROM activity_search_state) BEGIN
    INSERT INTO activity_search (rowid, app_name, title, domain, path, url)
    VALUES (NEW.id, NEW.app_name, NEW.title, NEW.domain, NEW.path, NEW.url);
END;
CREATE TRIGGER IF NOT EXISTS activity_search_delete AFTER DELETE ON activity
WHEN OLD.id <= (SELECT frontier FROM activity_search_state) BEGIN
    INSERT INTO activity_search (activity_search, rowid, app_name, title, domain, path, url)
    VALUES ('delete', OLD.id, OLD.app_name, OLD.title, OLD.domain, OLD.path, OLD.url);
END;
CREATE TRIGGER IF NOT EXISTS activity_search_update AFTER UPDATE OF id, app_name, title, domain, path, url ON activity
WHEN OLD.id <= (SELECT frontier FROM activity_search_state) BEGIN
    INSERT INTO activity_search (activity_search, rowid, app_name, title, domain, path, url)
    VALUES ('delete', OLD.id, OLD.app_name, OLD.title, OLD.domain, OLD.path, OLD.url);
    INSERT INTO activity_search (rowid, app_name, title, domain, path, url)
    VALUES (NEW.id, NEW.app_name, NEW.title, NEW.domain, NEW.path, NEW.url);
END;
)SQL"));
        searchIndexed_ = searchFrontier() == std::numeric_limits<std::int64_t>::max();
    } catch (const DatabaseError&) {
        searchIndexed_ = false;  // without FTS5 or a writable file, the search walks the rows
    }
}

std::int64_t ActivityStore::searchFrontier() {
    std::int64_t frontier = 0;
    db_.forEachRow(QStringLiteral("SELECT frontier FROM activity_search_state"), {},
                   [&](const Row& r) { frontier = r.int64(0); });
    return frontier;
}

bool ActivityStore::fillSearchIndex(int rows) {
    if (!indexesChecked_) {
        indexesChecked_ = true;
        ensureIndexes();
    }
    if (searchIndexed_)
        return true;
    try {
        return fillSearchIndexSlice(rows);
    } catch (const DatabaseError&) {
        return true;  // nothing more to do: the search walks the rows
    }
}

bool ActivityStore::fillSearchIndexSlice(int rows) {
    // The write lock from the start (Database::transaction): the rows above the
    // frontier are read as they are, and no write of another connection comes
    // between that read and the slice's own writes.
    db_.transaction([&] {
        const std::int64_t frontier = searchFrontier();
        if (frontier == std::numeric_limits<std::int64_t>::max())
            return;
        std::optional<std::int64_t> last;
        db_.forEachRow(QStringLiteral("SELECT MAX(id) FROM (SELECT id FROM activity WHERE id > ? ORDER BY id LIMIT ?)"),
                       {SQLValue(frontier), SQLValue(rows)}, [&](const Row& r) { last = r.optionalInt64(0); });
        if (!last) {
            db_.run(QStringLiteral("UPDATE activity_search_state SET frontier = ?"),
                    {SQLValue(std::numeric_limits<std::int64_t>::max())});
            return;
        }
        db_.run(QStringLiteral("INSERT INTO activity_search (rowid, app_name, title, domain, path, url)\n"
                               "SELECT id, app_name, title, domain, path, url FROM activity WHERE id > ? AND id <= ?"),
                {SQLValue(frontier), SQLValue(*last)});
        db_.run(QStringLiteral("UPDATE activity_search_state SET frontier = ?"), {SQLValue(*last)});
    });
    searchIndexed_ = searchFrontier() == std::numeric_limits<std::int64_t>::max();
    return searchIndexed_;
}

void ActivityStore::checkSearchIndex() {
    try {
        searchIndexed_ = searchFrontier() == std::numeric_limits<std::int64_t>::max();
    } catch (const DatabaseError&) {
        searchIndexed_ = false;
    }
}

std::optional<std::int64_t> ActivityStore::holdSearchIndex() {
    if (!searchIndexed_)
        return std::nullopt;  // rows above the frontier wait for fillSearchIndex() anyway
    std::int64_t last = 0;
    db_.forEachRow(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM activity"), {}, [&](const Row& r) { last = r.int64(0); });
    // Rows after `last` are left to the release, which indexes them in one statement.
    db_.run(QStringLiteral("UPDATE activity_search_state SET frontier = ?"), {SQLValue(last)});
    return last;
}

void ActivityStore::releaseSearchIndex(std::optional<std::int64_t> held) {
    if (!held)
        return;
    db_.run(QStringLiteral("INSERT INTO activity_search (rowid, app_name, title, domain, path, url)\n"
                           "SELECT id, app_name, title, domain, path, url FROM activity WHERE id > ?"),
            {SQLValue(*held)});
    db_.run(QStringLiteral("UPDATE activity_search_state SET frontier = ?"),
            {SQLValue(std::numeric_limits<std::int64_t>::max())});
}

void ActivityStore::refresh() {
    if (!indexesChecked_) {
        indexesChecked_ = true;
        // A worker's read-only connection cannot make them: the program's own one did.
        if (!db_.readOnly()) {
            ensureIndexes();
        } else {
            // It can still use the search index the program's own one keeps.
            try {
                searchIndexed_ = searchFrontier() == std::numeric_limits<std::int64_t>::max();
            } catch (const DatabaseError&) {
                searchIndexed_ = false;
            }
        }
    }
    try {
        double value = 0;
        db_.forEachRow(QStringLiteral("SELECT COALESCE(MAX(end - start), 0) FROM activity"), {},
                       [&](const Row& r) { value = r.real(0); });
        longest_ = value;
    } catch (const DatabaseError&) {
        longest_ = 0;
    }
    try {
        // More than one distinct device exactly when the smallest and the largest
        // differ (NULL devices are not counted, as COUNT(DISTINCT) does not).
        std::optional<QString> lowest, highest;
        db_.forEachRow(QStringLiteral("SELECT MIN(device) FROM activity"), {}, [&](const Row& r) { lowest = r.text(0); });
        db_.forEachRow(QStringLiteral("SELECT MAX(device) FROM activity"), {}, [&](const Row& r) { highest = r.text(0); });
        severalDevices_ = lowest && highest && *lowest != *highest;
    } catch (const DatabaseError&) {
        severalDevices_ = false;
    }
}

std::int64_t ActivityStore::insert(const Activity& a, const std::optional<QString>& importBatch,
                                   const std::optional<QString>& uid) {
    // The row carries its sync stamps from the start, so it is written once.
    static const QString sql = [] {
        const auto activity = SyncEntity::named(QStringLiteral("activity"));
        return QStringLiteral("INSERT INTO activity (start, end, bundle_id, app_name, title, domain, kind, path, url, "
                              "import_batch, ") +
               SyncSchema::stampColumns(*activity) + QStringLiteral(")\nVALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ") +
               SyncSchema::stampValues(*activity) + QStringLiteral(")");
    }();
    static const QString withUID = QString(sql).replace(QStringLiteral("lower(hex(randomblob(16)))"), QStringLiteral("?11"));
    // Widened before the write: a span too wide costs a little speed, one too
    // narrow would lose rows.
    widen(a.end - a.start);
    std::vector<SQLValue> values{SQLValue(a.start), SQLValue(a.end), SQLValue::optional(a.bundleID), SQLValue(a.appName),
                                 SQLValue::optional(a.title), SQLValue::optional(a.domain), SQLValue(Activity::rawValue(a.kind)),
                                 SQLValue::optional(a.path), SQLValue::optional(a.url), SQLValue::optional(importBatch)};
    if (!uid)
        return db_.run(sql, values);
    values.emplace_back(*uid);
    return db_.run(withUID, values);
}

std::vector<std::int64_t> ActivityStore::insertMany(const std::vector<Activity>& rows, const QString& importBatch,
                                                    const std::vector<QString>& uids) {
    static const auto head_row = [] {
        const auto activity = SyncEntity::named(QStringLiteral("activity"));
        const QString head = QStringLiteral("INSERT INTO activity (start, end, bundle_id, app_name, title, domain, kind, "
                                            "path, url, import_batch, ") +
                             SyncSchema::stampColumns(*activity) + QStringLiteral(") VALUES ");
        const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ") +
                            QString(SyncSchema::stampValues(*activity))
                                .replace(QStringLiteral("lower(hex(randomblob(16)))"), QStringLiteral("?")) +
                            QStringLiteral(")");
        return std::make_pair(head, row);
    }();
    std::vector<std::int64_t> ids(rows.size(), 0);
    Database::inRuns(rows.size(), [&](std::size_t at, std::size_t count) {
        QStringList values;
        std::vector<SQLValue> params;
        params.reserve(count * 11);
        QHash<QString, std::size_t> position;
        for (std::size_t i = at; i < at + count; ++i) {
            const Activity& a = rows[i];
            widen(a.end - a.start);
            values << head_row.second;
            params.insert(params.end(),
                          {SQLValue(a.start), SQLValue(a.end), SQLValue::optional(a.bundleID), SQLValue(a.appName),
                           SQLValue::optional(a.title), SQLValue::optional(a.domain), SQLValue(Activity::rawValue(a.kind)),
                           SQLValue::optional(a.path), SQLValue::optional(a.url), SQLValue(importBatch), SQLValue(uids[i])});
            position.insert(uids[i], i);
        }
        db_.forEachRow(head_row.first + values.join(QLatin1Char(',')) + QStringLiteral(" RETURNING id, uid"), params,
                       [&](const Row& r) {
                           const auto found = position.constFind(r.text(1, {}));
                           if (found != position.constEnd())
                               ids[*found] = r.int64(0);
                       });
    });
    return ids;
}

void ActivityStore::updateEnd(std::int64_t id, double end) {
    db_.run(QStringLiteral("UPDATE activity SET end = ? WHERE id = ?"), {SQLValue(end), SQLValue(id)});
    db_.forEachRow(QStringLiteral("SELECT start FROM activity WHERE id = ?"), {SQLValue(id)},
                   [&](const Row& r) { widen(end - r.real(0)); });
}

void ActivityStore::updateDetails(const Activity& a) {
    db_.run(QStringLiteral("UPDATE activity SET app_name = ?, title = ?, domain = ?, kind = ?, path = ?, url = ? WHERE id = ?"),
            {SQLValue(a.appName), SQLValue::optional(a.title), SQLValue::optional(a.domain),
             SQLValue(Activity::rawValue(a.kind)), SQLValue::optional(a.path), SQLValue::optional(a.url), SQLValue(a.id)});
}

void ActivityStore::remove(std::int64_t id) {
    db_.run(QStringLiteral("DELETE FROM activity WHERE id = ?"), {SQLValue(id)});
}

std::vector<Activity> ActivityStore::recent(int limit) {
    return db_.query(QStringLiteral("SELECT ") + columns + QStringLiteral("\nFROM activity ORDER BY start DESC LIMIT ?"),
                     {SQLValue(limit)}, decode);
}

QString ActivityStore::escapeLike(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped;
}

namespace {

// The most candidates the trigram index may give to be worth asking.
constexpr int indexCandidatesAtMost = 10000;

}

std::vector<Activity> ActivityStore::searchSlice(const QString& text, bool indexed, double from, double above,
                                                 std::optional<double> below, int limit) {
    const SQLValue pattern(QLatin1Char('%') + escapeLike(text) + QLatin1Char('%'));
    std::vector<SQLValue> params;
    // The trigram index finds the rows holding the text whatever its case (a
    // superset of what LIKE keeps); LIKE then decides, so the answer is the same
    // as a walk over every row.
    QString candidates;
    if (indexed) {
        params.push_back(SQLValue(phrase(text)));
        candidates = QStringLiteral("id IN (SELECT rowid FROM activity_search WHERE activity_search MATCH ?) AND ");
    }
    params.push_back(SQLValue(from));
    params.push_back(SQLValue(above));
    QString upper;
    if (below) {
        params.push_back(SQLValue(*below));
        upper = QStringLiteral(" AND start < ?");
    }
    for (int i = 0; i < 5; ++i)
        params.push_back(pattern);
    params.push_back(SQLValue(limit));
    return db_.query(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM activity WHERE ") + candidates +
                         QStringLiteral("end > ? AND start >= ?") + upper +
                         QStringLiteral(R"SQL( AND kind != 'idle'
  AND (app_name LIKE ? ESCAPE '\' OR title LIKE ? ESCAPE '\' OR domain LIKE ? ESCAPE '\'
       OR path LIKE ? ESCAPE '\' OR url LIKE ? ESCAPE '\')
ORDER BY start DESC, id DESC LIMIT ?)SQL"),
                     params, decode);
}

QString ActivityStore::phrase(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

std::vector<Activity> ActivityStore::search(const QString& text, double from, double to, int limit) {
    // As span(): a row starting before `from` by more than the longest row cannot reach it.
    const double above = from - longest_ - 1;
    if (limit < 0)
        return searchSlice(text, false, from, above, to, -1);
    // Newest first, a slice of the start index at a time, each slice twice the
    // last: a common text fills the limit within the first slices, reading about
    // as many rows as it answers. Once the first slice went by without filling
    // it, a text of three characters or more that the trigram index
    // finds in few rows is asked of the index for the rest of the span. Texts
    // under three characters have no trigram: the walk goes on to the end.
    std::vector<Activity> found;
    std::optional<double> below = to;
    int slice = std::max(limit, 1000);
    int walked = 0;
    bool indexAsked = !(searchIndexed_ && text.size() >= 3);
    while (int(found.size()) < limit) {
        if (!indexAsked && walked > 0) {
            indexAsked = true;
            std::int64_t candidates = 0;
            db_.forEachRow(QStringLiteral("SELECT COUNT(*) FROM (SELECT rowid FROM activity_search "
                                          "WHERE activity_search MATCH ? LIMIT ?)"),
                           {SQLValue(phrase(text)), SQLValue(indexCandidatesAtMost + 1)},
                           [&](const Row& r) { candidates = r.int64(0); });
            if (candidates <= indexCandidatesAtMost) {
                for (Activity& a : searchSlice(text, true, from, above, below, limit - int(found.size())))
                    found.push_back(std::move(a));
                break;
            }
        }
        // The slice's lowest start: the start of its last row, or the span's
        // beginning when fewer rows are left.
        std::optional<double> low;
        db_.forEachRow(QStringLiteral("SELECT start FROM activity WHERE start < ? AND start >= ? "
                                      "ORDER BY start DESC LIMIT 1 OFFSET ?"),
                       {SQLValue(*below), SQLValue(above), SQLValue(slice - 1)},
                       [&](const Row& r) { low = r.real(0); });
        const double lowest = low ? std::max(*low, above) : above;
        for (Activity& a : searchSlice(text, false, from, lowest, below, limit - int(found.size())))
            found.push_back(std::move(a));
        if (!low || *low <= above)
            break;
        // Rows starting exactly at `lowest` belong to this slice, whose upper
        // bound is exclusive: the next slice starts strictly below it.
        below = lowest;
        walked += slice;
        slice = slice > std::numeric_limits<int>::max() / 2 ? slice : slice * 2;
    }
    return found;
}

QString ActivityStore::fingerprint(double from, double to) {
    QString key;
    db_.forEachRow(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(end), 0), "
                                  "COALESCE(SUM(LENGTH(app_name) + LENGTH(COALESCE(title, '')) + LENGTH(kind)), 0)\n"
                                  "FROM activity WHERE end > ? AND start < ? AND start >= ?"),
                   span(from, to), [&](const Row& r) {
                       // Shortest round-trip form; a whole number keeps ".0".
                       QString ends = QString::number(r.real(1), 'f', QLocale::FloatingPointShortest);
                       if (!ends.contains(QLatin1Char('.')) && !ends.contains(QLatin1Char('n')))
                           ends += QStringLiteral(".0");
                       key = QString::number(r.int64(0)) + QLatin1Char('-') + ends + QLatin1Char('-') +
                             QString::number(r.int64(2));
                   });
    return key;
}

std::optional<double> ActivityStore::firstStart() {
    std::optional<double> first;
    db_.forEachRow(QStringLiteral("SELECT MIN(start) FROM activity"), {}, [&](const Row& r) { first = r.optionalReal(0); });
    return first;
}

std::optional<ActivityStore::Stored> ActivityStore::stored() {
    // Each end of the index on start read alone: SQLite reads one end of an index
    // only for a lone MIN or MAX, and walks all of it for both in one SELECT. The
    // longest row is the one kept in memory, moved by every write: no scan here.
    std::optional<Stored> out;
    db_.forEachRow(QStringLiteral("SELECT (SELECT MIN(start) FROM activity), (SELECT MAX(start) FROM activity)"), {},
                   [&](const Row& r) {
                       const auto first = r.optionalReal(0), latest = r.optionalReal(1);
                       if (first && latest)
                           out = Stored{*first, *latest + std::max(0.0, longest_)};
                   });
    return out;
}

std::optional<Activity> ActivityStore::lastRecorded() {
    auto rows = db_.query(QStringLiteral("SELECT ") + columns + QStringLiteral(R"SQL( FROM activity
WHERE import_batch IS NULL
  AND device IS (SELECT value FROM sync_meta WHERE key = 'device')
ORDER BY start DESC, id DESC LIMIT 1)SQL"),
                          {}, decode);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::optional<Activity> ActivityStore::activitiesByID(std::int64_t id) {
    auto rows = db_.query(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM activity WHERE id = ?"),
                          {SQLValue(id)}, decode);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

std::vector<Activity> ActivityStore::activities(double from, double to) {
    std::vector<Activity> out;
    activityRows(from, to, [&](const Row& r) { out.push_back(decode(r)); });
    return out;
}

void ActivityStore::activityRows(double from, double to, const std::function<void(const Row&)>& visit) {
    db_.forEachRow(QStringLiteral("SELECT ") + columns +
                       QStringLiteral("\nFROM activity WHERE end > ? AND start < ? AND start >= ? ORDER BY start"),
                   span(from, to), visit);
}

Activity ActivityStore::decodeRow(const Row& row) { return decode(row); }

bool ActivityStore::needsMerge(double from, double to) {
    if (severalDevices_)
        return true;
    // One machine: time counts once where manual time covers other time (idle
    // time under it changes no total). The partial index finds the span's
    // manual rows, most days none, without reading the others.
    bool overlap = false;
    db_.forEachRow(QStringLiteral("SELECT 1 FROM activity AS m\n"
                                  "WHERE m.kind = 'manual' AND m.end > ? AND m.start < ? AND m.start >= ? AND m.end > m.start\n"
                                  "  AND EXISTS (SELECT 1 FROM activity AS o WHERE o.id != m.id AND o.kind != 'idle'\n"
                                  "              AND o.end > m.start AND o.start < m.end AND o.start >= m.start - ? - 1\n"
                                  "              AND o.end > o.start)\n"
                                  "LIMIT 1"),
                   {SQLValue(from), SQLValue(to), SQLValue(from - longest_ - 1), SQLValue(longest_)},
                   [&](const Row&) { overlap = true; });
    return overlap;
}

bool ActivityStore::occupied(double from, double to) {
    bool found = false;
    db_.forEachRow(QStringLiteral("SELECT 1 FROM activity WHERE end > ? AND start < ? AND start >= ? AND kind != 'idle' "
                                  "LIMIT 1"),
                   span(from, to), [&](const Row&) { found = true; });
    return found;
}

double ActivityStore::activeSeconds(double from, double to, std::optional<bool> merge) {
    if (merge ? *merge : needsMerge(from, to)) {
        double total = 0;
        for (const Activity& a : DeviceMerge::resolve(activities(from, to))) {
            if (a.kind != Activity::Kind::idle)
                total += clipped(a, from, to);
        }
        return total;
    }
    double total = 0;
    db_.forEachRow(QStringLiteral("SELECT COALESCE(SUM(MIN(end, ?) - MAX(start, ?)), 0)\n"
                                  "FROM activity WHERE kind != 'idle' AND end > ? AND start < ? AND start >= ?"),
                   {SQLValue(to), SQLValue(from), SQLValue(from), SQLValue(to), SQLValue(from - longest_ - 1)},
                   [&](const Row& r) { total = r.real(0); });
    return total;
}

std::vector<AppTotal> ActivityStore::appTotals(double from, double to, std::optional<bool> merge) {
    if (!(merge ? *merge : needsMerge(from, to))) {
        return db_.query(
            QStringLiteral("SELECT app_name, MAX(bundle_id), SUM(MIN(end, ?) - MAX(start, ?)) AS seconds\n"
                           "FROM activity WHERE kind = 'app' AND end > ? AND start < ? AND start >= ?\n"
                           "GROUP BY app_name ORDER BY seconds DESC"),
            {SQLValue(to), SQLValue(from), SQLValue(from), SQLValue(to), SQLValue(from - longest_ - 1)},
            [](const Row& r) { return AppTotal{r.text(0, QStringLiteral("?")), r.text(1), r.real(2)}; });
    }
    std::vector<AppTotal> totals;
    QHash<QString, std::size_t> index;
    for (const Activity& a : DeviceMerge::resolve(activities(from, to))) {
        if (a.kind != Activity::Kind::app)
            continue;
        auto found = index.find(a.appName);
        if (found == index.end()) {
            found = index.insert(a.appName, totals.size());
            totals.push_back(AppTotal{a.appName, std::nullopt, 0});
        }
        AppTotal& total = totals[*found];
        total.seconds += clipped(a, from, to);
        if (!total.bundleID && a.bundleID)
            total.bundleID = a.bundleID;
    }
    std::stable_sort(totals.begin(), totals.end(), [](const AppTotal& x, const AppTotal& y) { return x.seconds > y.seconds; });
    return totals;
}

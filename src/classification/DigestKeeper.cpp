#include "classification/DigestKeeper.h"

#include "classification/DigestReader.h"
#include "classification/DigestStore.h"
#include "classification/Insights.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <tuple>

namespace {

// Removes a write watch: its triggers, then its table. Dropping the table
// alone leaves the triggers, and every later write on the connection fails.
void dropWatch(Database& db, const QString& table) {
    QString sql;
    for (const char* on : {"activity", "assignment", "billing"})
        for (const char* event : {"insert", "update", "delete"})
            sql += QStringLiteral("DROP TRIGGER IF EXISTS temp.%1_%2_%3;")
                       .arg(table, QLatin1String(on), QLatin1String(event));
    sql += QStringLiteral("DROP TABLE IF EXISTS temp.%1;").arg(table);
    db.execute(sql);
}

// A worker hands its digests over in batches, so that a long recompute is
// kept as it goes and never holds the main thread long.
constexpr std::size_t batchDays = 30;
constexpr qint64 batchMilliseconds = 60;

}  // namespace

DigestKeeper::DigestKeeper(Workspace& workspace) : QObject(&workspace), ws_(workspace) {
    Database& db = ws_.store()->db();
    basis_ = DigestStore::basis(ws_.catalog().categories(), ws_.catalog().rules(), ws_.projects().projects());
    try {
        DigestStore::ensure(db);
        if (!db.path().isEmpty() && db.path() != QLatin1String(":memory:"))
            path_ = db.path();
    } catch (const DatabaseError& e) {
        // Digests are then computed for this session only.
        qCWarning(logWorkspace, "Condensés des jours non conservés : %s", qUtf8Printable(e.description()));
    }
    watchWrites();
}

DigestKeeper::~DigestKeeper() {
    if (refresh_)
        refresh_->cancel->store(true);
    for (const QPointer<QThread>& worker : workers_)
        if (worker)
            worker->wait();
    // The triggers are the connection's own: gone with it when it closed first
    // (an owner that destroys its database before this workspace).
    if (touchedTable_.isEmpty() || watched_.expired())
        return;
    try {
        dropWatch(*watchedDb_, touchedTable_);
    } catch (const DatabaseError&) {
    }
}

void DigestKeeper::watchWrites() {
    // One table and its triggers per keeper, on this connection only: they are
    // neither stored in the file nor seen by another connection. Inside a
    // trigger the table is named without its schema; the temporary one comes
    // first. (The file's own triggers keep the kept digests right for every
    // connection; these tell which days in memory this connection touched.)
    static std::atomic<int> serial{0};
    const QString table = QStringLiteral("workspace_touched_%1").arg(++serial);
    const QString widen = QStringLiteral(
        "UPDATE %1 SET lo = MIN(COALESCE(lo, %2), %2), hi = MAX(COALESCE(hi, %3), %3);");
    // Each row written here moves the file's count of writes once (DigestStore), and this one with it.
    const QString own = QStringLiteral("UPDATE %1 SET own = own + 1;").arg(table);
    const auto onActivity = [&](const QString& event, const QStringList& rows) {
        QString body = own;
        for (const QString& row : rows)
            body += widen.arg(table, row + QStringLiteral(".start"), row + QStringLiteral(".end"));
        return QStringLiteral("CREATE TEMP TRIGGER %1_activity_%2 AFTER %3 ON main.activity BEGIN %4 END;")
            .arg(table, event.toLower(), event, body);
    };
    const auto onMark = [&](const QString& other, const QString& event, const QStringList& rows) {
        QString body = own;
        for (const QString& row : rows)
            body += QStringLiteral(
                        "UPDATE %1 SET lo = MIN(COALESCE(lo, a.start), a.start), hi = MAX(COALESCE(hi, a.end), a.end) "
                        "FROM (SELECT start, end FROM main.activity WHERE id = %2.activity_id) AS a;")
                        .arg(table, row);
        return QStringLiteral("CREATE TEMP TRIGGER %1_%2_%3 AFTER %4 ON main.%2 BEGIN %5 END;")
            .arg(table, other, event.toLower(), event, body);
    };
    QString sql = QStringLiteral("CREATE TEMP TABLE %1 (lo REAL, hi REAL, own INTEGER NOT NULL);"
                                 "INSERT INTO temp.%1 VALUES (NULL, NULL, 0);")
                      .arg(table);
    sql += onActivity(QStringLiteral("INSERT"), {QStringLiteral("NEW")});
    sql += onActivity(QStringLiteral("UPDATE"), {QStringLiteral("OLD"), QStringLiteral("NEW")});
    sql += onActivity(QStringLiteral("DELETE"), {QStringLiteral("OLD")});
    for (const QString& other : {QStringLiteral("assignment"), QStringLiteral("billing")}) {
        sql += onMark(other, QStringLiteral("INSERT"), {QStringLiteral("NEW")});
        sql += onMark(other, QStringLiteral("UPDATE"), {QStringLiteral("OLD"), QStringLiteral("NEW")});
        sql += onMark(other, QStringLiteral("DELETE"), {QStringLiteral("OLD")});
    }
    Database& db = ws_.store()->db();
    try {
        db.execute(sql);
        touchedTable_ = table;
        watchedDb_ = &db;
        watched_ = db.lifetime();
    } catch (const DatabaseError& e) {
        qCWarning(logWorkspace, "Suivi des écritures impossible : %s", qUtf8Printable(e.description()));
        try {
            dropWatch(db, table);
        } catch (const DatabaseError&) {
        }
    }
}

void DigestKeeper::dropAll() {
    memory_.clear();
    ++version_;
    loaded_ = false;
    ++generation_;
    if (refresh_)
        refresh_->cancel->store(true);  // read before the other connection's commit
    warmUp();
}

void DigestKeeper::warmUp() {
    // Only once totals were asked for: a workspace nobody asks computes nothing.
    if (!used_ || !keeps())
        return;
    warm_ = true;
    QTimer::singleShot(0, this, [this] { startRefresh(); });
}

void DigestKeeper::dropTouched() {
    if (touchedTable_.isEmpty()) {
        dropAll();
        return;
    }
    Database& db = ws_.store()->db();
    try {
        std::optional<double> lo, hi;
        db.forEachRow(QStringLiteral("SELECT lo, hi FROM temp.%1").arg(touchedTable_), {}, [&](const Row& r) {
            lo = r.optionalReal(0);
            hi = r.optionalReal(1);
        });
        const std::optional<std::int64_t> mark = othersWrites(db);
        if (mark != othersMark_) {
            // Another connection wrote rows: its writes were not watched here,
            // but the file's triggers dropped the kept digests they touched.
            const bool first = !othersMark_;
            othersMark_ = mark;
            if (!first)
                dropAll();
        }
        if (lo && hi) {
            // Even where no digest is kept: a day of the span may have gained its first row.
            if (keptTotals_ && *lo < keptTotals_->readTo && *hi > keptTotals_->readFrom)
                keptTotals_.reset();
            if (touchedWhileReading_)
                touchedWhileReading_ = std::make_pair(std::min(touchedWhileReading_->first, *lo),
                                                      std::max(touchedWhileReading_->second, *hi));
            else
                touchedWhileReading_ = std::make_pair(*lo, *hi);
            // A row from midnight on (the recorder's row cut at midnight, whose
            // end moves at every tick) leaves the day before it alone.
            for (auto it = memory_.begin(); it != memory_.end();) {
                if (it.key() <= *hi && it->next > *lo) {
                    it = memory_.erase(it);
                    ++version_;
                } else {
                    ++it;
                }
            }
            db.run(QStringLiteral("UPDATE temp.%1 SET lo = NULL, hi = NULL").arg(touchedTable_));
        }
    } catch (const DatabaseError&) {
        dropAll();
    }
}

std::optional<std::int64_t> DigestKeeper::othersWrites(Database& db) const {
    std::optional<std::int64_t> mark;
    if (!touchedTable_.isEmpty()) {
        try {
            db.forEachRow(QStringLiteral("SELECT (SELECT n FROM main.day_digest_writes) - own FROM temp.%1").arg(touchedTable_),
                          {}, [&](const Row& r) { mark = r.optionalInt64(0); });
        } catch (const DatabaseError&) {
        }
    }
    if (mark)
        return mark;
    // A file without the count: any commit of another connection.
    db.forEachRow(QStringLiteral("PRAGMA data_version"), {}, [&](const Row& r) { mark = r.int64(0); });
    return mark;
}

DigestKeeper::Values DigestKeeper::values() const {
    Values v;
    for (const Project& p : ws_.projects().projects())
        v.projects.insert(p.id, &p);
    for (const Category& c : ws_.catalog().categories())
        v.categories.insert(c.id, &c);
    return v;
}

void DigestKeeper::load() {
    if (loaded_ || !keeps())
        return;
    loaded_ = true;
    std::vector<DigestStore::Kept> kept;
    try {
        kept = DigestStore::load(ws_.store()->db(), basis_);
    } catch (const DatabaseError& e) {
        qCWarning(logWorkspace, "Condensés des jours illisibles : %s", qUtf8Printable(e.description()));
        return;
    }
    const Values now = values();
    for (const DigestStore::Kept& k : kept) {
        if (memory_.contains(k.day))
            continue;  // read here since: at least as fresh
        if (auto digest = DayDigest::decode(k.day, k.body, now.projects, now.categories)) {
            memory_.insert(k.day, InMemory{k.next, std::move(*digest)});
            ++counts_.read;
        }
    }
}

bool DigestKeeper::keep(std::vector<Fresh> fresh) {
    if (fresh.empty())
        return true;
    if (keeps()) {
        Database& db = ws_.store()->db();
        std::vector<DigestStore::Kept> rows;
        rows.reserve(fresh.size());
        for (const Fresh& f : fresh)
            rows.push_back(DigestStore::Kept{f.day, f.next, f.body.isEmpty() ? f.digest.encode() : f.body});
        try {
            const auto save = [&] {
                // Checked under the write lock: rows another connection wrote
                // since the digests were read may have dropped some of them.
                if (othersWrites(db) != othersMark_)
                    return false;
                DigestStore::save(db, basis_, rows);
                return true;
            };
            bool saved = false;
            if (db.inTransaction()) {
                saved = save();
            } else {
                db.execute(QStringLiteral("BEGIN IMMEDIATE"));
                try {
                    saved = save();
                    db.execute(saved ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
                } catch (const DatabaseError&) {
                    if (db.inTransaction())
                        db.execute(QStringLiteral("ROLLBACK"));
                    throw;
                }
            }
            if (!saved) {
                dropAll();
                return false;
            }
        } catch (const DatabaseError& e) {
            // Kept for this session only; the next launch computes them again.
            qCWarning(logWorkspace, "Condensés des jours non enregistrés : %s", qUtf8Printable(e.description()));
        }
    }
    counts_.computed += int(fresh.size());
    for (Fresh& f : fresh)
        memory_.insert(f.day, InMemory{f.next, std::move(f.digest)});
    return true;
}

std::vector<DigestKeeper::Day> DigestKeeper::days(double from, double to) {
    std::vector<Day> out;
    const auto stored = ws_.store()->stored();
    if (!stored)
        return out;
    const ProgramCalendar cal = Format::calendar();
    const double todayStart = cal.startOfDay(Clock::shared().now());
    for (double cursor = cal.startOfDay(std::max(stored->first, from)); cursor < to && cursor <= std::max(stored->last, todayStart);) {
        const double next = cal.endOfDay(cursor);
        if (next <= cursor)
            break;
        out.push_back(Day{cursor, next, cursor >= from && next <= to && next <= todayStart});
        cursor = next;
    }
    return out;
}

std::vector<DigestKeeper::Day> DigestKeeper::missing(double from, double to) {
    std::vector<Day> out;
    // With the day before: billing reads it for the work that goes on into the span.
    const auto [readFrom, readTo] = ws_.billingDays(from, to);
    for (const Day& d : days(readFrom, readTo))
        if (d.whole && !memory_.contains(d.day))
            out.push_back(d);
    return out;
}

std::vector<DayDigest> DigestKeeper::digests(double from, double to, std::optional<QString>& failure) {
    used_ = true;
    std::vector<DayDigest> out;
    const auto logged = [&](const DatabaseError& e) {
        qCCritical(logWorkspace, "Lecture impossible : %s", qUtf8Printable(e.description()));
        failure = e.description();
    };
    dropTouched();
    load();
    ActivityStore& store = *ws_.store();
    std::vector<Day> span;
    try {
        span = days(from, to);
    } catch (const DatabaseError& e) {
        logged(e);
        return out;
    }
    std::optional<DigestReader> reader;
    bool refreshed = false;
    std::vector<Fresh> fresh;
    for (const auto& [cursor, next, whole] : span) {
        try {
            const auto found = whole ? memory_.constFind(cursor) : memory_.constEnd();
            if (found != memory_.constEnd()) {
                out.push_back(found->digest);
            } else {
                if (whole && !refreshed) {
                    // A day kept for good is read with the longest row known
                    // exactly, whoever wrote it.
                    store.refresh();
                    refreshed = true;
                }
                if (!reader)
                    reader.emplace(store, ws_.catalog().categories(), ws_.catalog().rules(), ws_.projects().projects());
                DayDigest d = reader->read(cursor, std::max(cursor, from), std::min(next, to));
                if (whole)
                    fresh.push_back(Fresh{cursor, next, d, {}});
                out.push_back(std::move(d));
            }
        } catch (const DatabaseError& e) {
            logged(e);
        }
    }
    keep(std::move(fresh));
    return out;
}

void DigestKeeper::request(double from, double to, std::function<void(const SpanTotals&)> done) {
    used_ = true;
    Pending pending{from, to, std::move(done)};
    if (!keeps() || to <= from) {
        answer(std::move(pending));
        return;
    }
    dropTouched();
    load();
    if (keptTotals_ && keptTotals_->from == from && keptTotals_->to == to && keptTotals_->version == version_) {
        answer(std::move(pending));
        return;
    }
    std::vector<Day> days;
    try {
        days = missing(from, to);
    } catch (const DatabaseError&) {
        // The read here will meet the failure again and publish it.
    }
    if (days.empty()) {
        answer(std::move(pending));
        return;
    }
    pending_.push_back(std::move(pending));
    startRefresh();
}

void DigestKeeper::answer(Pending pending) {
    answering_.push_back(std::move(pending));
    if (answerPosted_)
        return;
    answerPosted_ = true;
    QTimer::singleShot(0, this, [this] { answerNext(); });
}

void DigestKeeper::answerNext() {
    // Dozens of requests may come ready at once (agent calls waiting for a
    // recompute): the totals of each span are added up once, and each span
    // in a turn of its own, so the window goes on between them.
    answerPosted_ = false;
    if (answering_.empty())
        return;
    const double from = answering_.front().from;
    const double to = answering_.front().to;
    std::vector<Pending> same;
    for (auto it = answering_.begin(); it != answering_.end();) {
        if (it->from == from && it->to == to) {
            same.push_back(std::move(*it));
            it = answering_.erase(it);
        } else {
            ++it;
        }
    }
    if (!answering_.empty()) {
        answerPosted_ = true;
        QTimer::singleShot(0, this, [this] { answerNext(); });
    }
    const SpanTotals totals = ws_.totals(from, to);
    for (const Pending& p : same)
        p.done(totals);
}

void DigestKeeper::answerReady() {
    // Requests of one span are ready together: its days are looked over once.
    std::vector<std::tuple<double, double, bool>> looked;
    for (auto it = pending_.begin(); it != pending_.end();) {
        bool ready = true;
        const auto seen = std::find_if(looked.begin(), looked.end(), [&](const auto& l) {
            return std::get<0>(l) == it->from && std::get<1>(l) == it->to;
        });
        if (seen != looked.end()) {
            ready = std::get<2>(*seen);
        } else {
            try {
                ready = missing(it->from, it->to).empty();
            } catch (const DatabaseError&) {
            }
            looked.emplace_back(it->from, it->to, ready);
        }
        if (ready) {
            answer(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void DigestKeeper::startRefresh() {
    if (refresh_ || (pending_.empty() && !warm_))
        return;
    dropTouched();
    load();
    std::vector<Day> days;
    const bool warm = warm_;
    warm_ = false;
    try {
        for (const Pending& p : pending_)
            for (const Day& d : missing(p.from, p.to))
                days.push_back(d);
        if (warm)
            for (const Day& d : missing(Insights::distantPast, Clock::shared().now()))
                days.push_back(d);
    } catch (const DatabaseError&) {
        days.clear();
    }
    std::sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.day < b.day; });
    days.erase(std::unique(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.day == b.day; }),
               days.end());
    if (days.empty()) {
        answerReady();
        for (Pending& p : pending_)
            answer(std::move(p));
        pending_.clear();
        return;
    }
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    refresh_ = Refresh{cancel, days.size(), warm};
    touchedWhileReading_.reset();
    const std::uint64_t generation = generation_;
    QThread* worker = QThread::create([this, generation, days = std::move(days), cancel, path = path_,
                                       categories = ws_.catalog().categories(), rules = ws_.catalog().rules(),
                                       projects = ws_.projects().projects()] {
        // Queued to this object's thread; the destructor waits for the worker,
        // and an event for a deleted object is never delivered.
        const auto hand = [&](std::vector<Fresh> batch) {
            QMetaObject::invokeMethod(
                this, [this, generation, batch = std::move(batch)]() mutable { accept(generation, std::move(batch)); },
                Qt::QueuedConnection);
        };
        std::optional<QString> error;
        std::vector<Fresh> last;
        try {
            Database db(path, Database::ReadOnly{});
            ActivityStore store(db);
            store.refresh();
            DigestReader reader(store, categories, rules, projects);
            // One read transaction: every day sees the same state of the file.
            db.execute(QStringLiteral("BEGIN"));
            std::vector<Fresh> batch;
            QElapsedTimer since;
            since.start();
            for (const Day& d : days) {
                if (*cancel)
                    break;
                DayDigest digest = reader.read(d.day, d.day, d.next);
                QByteArray body = digest.encode();
                batch.push_back(Fresh{d.day, d.next, std::move(digest), std::move(body)});
                if (batch.size() >= batchDays || since.elapsed() >= batchMilliseconds) {
                    hand(std::move(batch));
                    batch.clear();
                    since.restart();
                }
            }
            db.execute(QStringLiteral("COMMIT"));
            last = std::move(batch);
        } catch (const DatabaseError& e) {
            error = e.description();
            last.clear();
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, last = std::move(last), error]() mutable { finished(generation, std::move(last), error); },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    workers_.erase(std::remove_if(workers_.begin(), workers_.end(), [](const QPointer<QThread>& w) { return !w; }),
                   workers_.end());
    workers_.emplace_back(worker);
    worker->start(QThread::LowPriority);
    if (recomputing())
        Q_EMIT recomputingChanged();
}

void DigestKeeper::accept(std::uint64_t generation, std::vector<Fresh> batch) {
    if (generation != generation_ || batch.empty())
        return;
    dropTouched();
    if (generation != generation_)
        return;  // another connection committed meanwhile
    std::vector<Fresh> kept;
    kept.reserve(batch.size());
    const Values now = values();
    for (Fresh& f : batch) {
        const auto& touched = touchedWhileReading_;
        if (touched && f.day <= touched->second && f.next >= touched->first)
            continue;  // written meanwhile: read again
        // Priced with the projects as they are now.
        if (f.digest.resolve(now.projects, now.categories))
            kept.push_back(std::move(f));
    }
    if (keep(std::move(kept)))
        answerReady();
}

void DigestKeeper::finished(std::uint64_t generation, std::vector<Fresh> last, const std::optional<QString>& error) {
    const bool wasRecomputing = recomputing();
    const bool wasWarm = refresh_ && refresh_->warm;
    const bool cancelled = refresh_ && *refresh_->cancel;
    refresh_.reset();
    accept(generation, std::move(last));
    touchedWhileReading_.reset();
    if (wasRecomputing)
        Q_EMIT recomputingChanged();
    if (error) {
        // Read here instead: the failure, if it stays, is logged and published there.
        qCWarning(logWorkspace, "Lecture en arrière-plan impossible\u202f: %s", qUtf8Printable(*error));
        for (Pending& p : pending_)
            answer(std::move(p));
        pending_.clear();
        return;
    }
    answerReady();
    if (wasWarm && cancelled)
        warm_ = true;  // its days are read again with what changed meanwhile
    else if (wasWarm)
        announce();
    // Days written while the worker read, or a new basis: read them now.
    startRefresh();
}

void DigestKeeper::inputsChanged() {
    // Digests in memory carry copies of projects and categories: read them
    // again from the file, with the values as they are now.
    memory_.clear();
    ++version_;
    loaded_ = false;
    QByteArray basis = DigestStore::basis(ws_.catalog().categories(), ws_.catalog().rules(), ws_.projects().projects());
    if (basis != basis_) {
        basis_ = std::move(basis);
        ++generation_;
        if (refresh_)
            refresh_->cancel->store(true);  // its requests are read again with the new basis
        // Every day is recomputed at once; holders of totals keep theirs,
        // marked, until the new ones are there.
        warmUp();
    }
}

std::optional<SpanTotals> DigestKeeper::keptTotals(double from, double to) {
    used_ = true;
    dropTouched();
    load();
    if (keptTotals_ && keptTotals_->from == from && keptTotals_->to == to && keptTotals_->version == version_)
        return keptTotals_->totals;
    return std::nullopt;
}

void DigestKeeper::keepTotals(double readFrom, double readTo, double from, double to, std::uint64_t version,
                              const SpanTotals& totals) {
    ++counts_.added;
    // Only whole past days: today's figures move at every tick.
    if (version != version_ || readTo > Format::calendar().startOfDay(Clock::shared().now()))
        return;
    keptTotals_ = KeptTotals{from, to, readFrom, readTo, version, totals};
}

void DigestKeeper::announce() {
    if (announcing_)
        return;
    announcing_ = true;
    QTimer::singleShot(0, this, [this] {
        announcing_ = false;
        Q_EMIT totalsChanged();
    });
}

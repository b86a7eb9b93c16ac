#include "classification/Workspace.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/ActivityStore.h"
#include "storage/DeviceMerge.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <set>

namespace {

QString trimSpacesAndTabs(const QString& text) {
    qsizetype begin = 0, end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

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

}  // namespace

Workspace::Workspace(ActivityStore* store, Catalog& catalog, ProjectStore& projects, QObject* parent)
    : QObject(parent), store_(store), catalog_(catalog), projects_(projects) {
    // Categories, rules, assignments, projects and our own writes are not in the
    // fingerprint: every one of their publications empties the cache.
    const auto clear = [this] { clearCaches(); };
    connect(&catalog_, &Catalog::changed, this, clear);
    connect(&projects_, &ProjectStore::projectsChanged, this, clear);
    connect(&projects_, &ProjectStore::clientsChanged, this, clear);
    connect(&projects_, &ProjectStore::activeChanged, this, clear);
    connect(this, &Workspace::changed, this, clear);
    if (store_) {
        watchWrites();
        // The search index of an older file is filled a slice at a time, each
        // well under a frame's worth of the main thread.
        if (!store_->searchIndexed()) {
            searchFill_ = Clock::shared().makeTimer();
            searchFill_->start(0.2, 0.1, true, [this] {
                if (store_->fillSearchIndex(2000))
                    QMetaObject::invokeMethod(this, [this] { searchFill_.reset(); }, Qt::QueuedConnection);
            });
        }
    }
}

Workspace::~Workspace() {
    if (cancel_)
        cancel_->store(true);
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

void Workspace::clearCaches() {
    dayCache_.clear();
    cachedItems_ = 0;
    digestCache_.clear();
    ++generation_;
}

void Workspace::watchWrites() {
    // One table and its triggers per workspace, on this connection only: they
    // are neither stored in the file nor seen by another connection. Inside a
    // trigger the table is named without its schema; the temporary one comes first.
    static std::atomic<int> serial{0};
    const QString table = QStringLiteral("workspace_touched_%1").arg(++serial);
    const QString widen = QStringLiteral(
        "UPDATE %1 SET lo = MIN(COALESCE(lo, %2), %2), hi = MAX(COALESCE(hi, %3), %3);");
    const auto onActivity = [&](const QString& event, const QStringList& rows) {
        QString body;
        for (const QString& row : rows)
            body += widen.arg(table, row + QStringLiteral(".start"), row + QStringLiteral(".end"));
        return QStringLiteral("CREATE TEMP TRIGGER %1_activity_%2 AFTER %3 ON main.activity BEGIN %4 END;")
            .arg(table, event.toLower(), event, body);
    };
    const auto onMark = [&](const QString& other, const QString& event, const QStringList& rows) {
        QString body;
        for (const QString& row : rows)
            body += QStringLiteral(
                        "UPDATE %1 SET lo = MIN(COALESCE(lo, a.start), a.start), hi = MAX(COALESCE(hi, a.end), a.end) "
                        "FROM (SELECT start, end FROM main.activity WHERE id = %2.activity_id) AS a;")
                        .arg(table, row);
        return QStringLiteral("CREATE TEMP TRIGGER %1_%2_%3 AFTER %4 ON main.%2 BEGIN %5 END;")
            .arg(table, other, event.toLower(), event, body);
    };
    QString sql = QStringLiteral("CREATE TEMP TABLE %1 (lo REAL, hi REAL); INSERT INTO temp.%1 VALUES (NULL, NULL);")
                      .arg(table);
    sql += onActivity(QStringLiteral("INSERT"), {QStringLiteral("NEW")});
    sql += onActivity(QStringLiteral("UPDATE"), {QStringLiteral("OLD"), QStringLiteral("NEW")});
    sql += onActivity(QStringLiteral("DELETE"), {QStringLiteral("OLD")});
    for (const QString& other : {QStringLiteral("assignment"), QStringLiteral("billing")}) {
        sql += onMark(other, QStringLiteral("INSERT"), {QStringLiteral("NEW")});
        sql += onMark(other, QStringLiteral("UPDATE"), {QStringLiteral("OLD"), QStringLiteral("NEW")});
        sql += onMark(other, QStringLiteral("DELETE"), {QStringLiteral("OLD")});
    }
    try {
        store_->db().execute(sql);
        touchedTable_ = table;
        watchedDb_ = &store_->db();
        watched_ = watchedDb_->lifetime();
    } catch (const DatabaseError& e) {
        qCWarning(logWorkspace, "Suivi des écritures impossible : %s", qUtf8Printable(e.description()));
        try {
            dropWatch(store_->db(), table);
        } catch (const DatabaseError&) {
        }
    }
}

void Workspace::dropTouchedDigests() {
    const auto dropAll = [this] {
        digestCache_.clear();
        ++generation_;
    };
    if (touchedTable_.isEmpty()) {
        dropAll();
        return;
    }
    try {
        std::optional<double> lo, hi;
        store_->db().forEachRow(QStringLiteral("SELECT lo, hi FROM temp.%1").arg(touchedTable_), {},
                                [&](const Row& r) {
                                    lo = r.optionalReal(0);
                                    hi = r.optionalReal(1);
                                });
        std::optional<std::int64_t> version;
        store_->db().forEachRow(QStringLiteral("PRAGMA data_version"), {},
                                [&](const Row& r) { version = r.int64(0); });
        if (version != dataVersion_) {
            // Another connection committed: its writes were not watched.
            dropAll();
            dataVersion_ = version;
        }
        if (lo && hi) {
            if (touchedWhileReading_)
                touchedWhileReading_ = std::make_pair(std::min(touchedWhileReading_->first, *lo),
                                                      std::max(touchedWhileReading_->second, *hi));
            else
                touchedWhileReading_ = std::make_pair(*lo, *hi);
            for (auto it = digestCache_.begin(); it != digestCache_.end();) {
                if (it.key() <= *hi && it->next >= *lo)
                    it = digestCache_.erase(it);
                else
                    ++it;
            }
            store_->db().run(QStringLiteral("UPDATE temp.%1 SET lo = NULL, hi = NULL").arg(touchedTable_));
        }
    } catch (const DatabaseError&) {
        dropAll();
    }
}

std::vector<std::pair<double, double>> Workspace::missingDays(double from, double to) {
    std::vector<std::pair<double, double>> days;
    const auto first = store_->firstStart();
    if (!first)
        return days;
    const ProgramCalendar cal = Format::calendar();
    const double todayStart = cal.startOfDay(Clock::shared().now());
    for (double cursor = cal.startOfDay(std::max(*first, from)); cursor < to;) {
        const double next = cal.endOfDay(cursor);
        if (next <= cursor)
            break;
        if (cursor >= from && next <= to && next <= todayStart && !digestCache_.contains(cursor))
            days.emplace_back(cursor, next);
        cursor = next;
    }
    return days;
}

Workspace::WorkerResult Workspace::readDigests(const QString& path, const std::vector<Category>& categories,
                                               const std::vector<Rule>& rules, const std::vector<Project>& projects,
                                               const std::vector<std::pair<double, double>>& days,
                                               const std::atomic<bool>& cancel) {
    WorkerResult out;
    try {
        Database db(path, Database::ReadOnly{});
        ActivityStore store(db);
        store.refresh();
        const Catalog catalog(&db, categories, rules);
        // One read transaction: every day sees the same state of the file.
        db.execute(QStringLiteral("BEGIN"));
        for (const auto& [day, next] : days) {
            if (cancel)
                break;
            const auto items = readSpan(store, catalog, projects, day, next);
            out.digests.push_back(WorkerDigest{day, next, DayDigest::make(day, items, readMarks(db, items))});
        }
        db.execute(QStringLiteral("COMMIT"));
    } catch (const DatabaseError& e) {
        out.digests.clear();
        out.error = e.description();
    }
    return out;
}

void Workspace::requestTotals(double from, double to, std::function<void(const SpanTotals&)> done) {
    const std::uint64_t serial = ++requests_;
    if (cancel_)
        cancel_->store(true);
    cancel_.reset();
    const auto answerHere = [&] {
        QTimer::singleShot(0, this, [this, serial, from, to, done] {
            if (serial == requests_)
                done(totals(from, to));
        });
    };
    const QString path = store_ ? store_->db().path() : QString();
    if (demo_ || !store_ || to <= from || path.isEmpty() || path == QLatin1String(":memory:")) {
        answerHere();
        return;
    }
    dropTouchedDigests();
    std::vector<std::pair<double, double>> days;
    try {
        days = missingDays(from, to);
    } catch (const DatabaseError&) {
        // The read here will meet the failure again and publish it.
    }
    if (days.empty()) {
        answerHere();
        return;
    }
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    cancel_ = cancel;
    touchedWhileReading_.reset();
    const std::uint64_t generation = generation_;
    QThread* worker = QThread::create([this, serial, generation, from, to, done, path, cancel, days,
                                       categories = catalog_.categories(), rules = catalog_.rules(),
                                       projects = projects_.projects()] {
        WorkerResult result = readDigests(path, categories, rules, projects, days, *cancel);
        // Queued to this object's thread; the destructor waits for the worker,
        // and an event for a deleted object is never delivered.
        QMetaObject::invokeMethod(
            this,
            [this, serial, generation, from, to, done, result = std::move(result)]() mutable {
                deliver(serial, generation, from, to, done, std::move(result));
            },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    workers_.erase(std::remove_if(workers_.begin(), workers_.end(), [](const QPointer<QThread>& w) { return !w; }),
                   workers_.end());
    workers_.emplace_back(worker);
    worker->start(QThread::LowPriority);
}

void Workspace::deliver(std::uint64_t serial, std::uint64_t generation, double from, double to,
                        const std::function<void(const SpanTotals&)>& done, WorkerResult result) {
    if (serial != requests_)
        return;  // replaced by a newer request
    cancel_.reset();
    dropTouchedDigests();
    if (result.error) {
        // Read here instead: the failure, if it stays, is logged and published there.
        qCWarning(logWorkspace, "Lecture en arrière-plan impossible\u202f: %s", qUtf8Printable(*result.error));
    } else if (generation != generation_) {
        // Rules, projects or another connection's rows changed while the worker read.
        requestTotals(from, to, done);
        return;
    } else {
        for (WorkerDigest& d : result.digests) {
            const auto& touched = touchedWhileReading_;
            if (touched && d.day <= touched->second && d.next >= touched->first)
                continue;  // written meanwhile: read again below
            digestCache_.insert(d.day, CachedDigest{d.next, std::move(d.digest)});
        }
    }
    touchedWhileReading_.reset();
    done(totals(from, to));
}

void Workspace::trimCache() {
    if (cachedItems_ <= cacheItemBound)
        return;
    // Down to three quarters of the bound at once, so a long read does not trim every day.
    std::vector<std::pair<std::uint64_t, double>> byUse;
    byUse.reserve(std::size_t(dayCache_.size()));
    for (auto it = dayCache_.cbegin(); it != dayCache_.cend(); ++it)
        byUse.emplace_back(it->used, it.key());
    std::sort(byUse.begin(), byUse.end());
    for (const auto& [used, day] : byUse) {
        if (cachedItems_ <= cacheItemBound / 4 * 3)
            break;
        const auto it = dayCache_.find(day);
        cachedItems_ -= it->items.size();
        dayCache_.erase(it);
    }
}

void Workspace::setWriteError(const std::optional<QString>& text) {
    writeError_ = text;
    Q_EMIT changed();
}

void Workspace::setReadError(const std::optional<QString>& text) {
    if (readError_ == text)
        return;
    readError_ = text;
    Q_EMIT readErrorChanged();
}

void Workspace::setDemo(std::optional<std::vector<Activity>> activities) {
    demo_ = std::move(activities);
    Q_EMIT changed();
}

std::vector<Classified> Workspace::day(double date) {
    const ProgramCalendar cal = Format::calendar();
    return items(cal.startOfDay(date), cal.endOfDay(date));
}

namespace {

std::vector<Classified> clipAndClassify(std::vector<Activity> list, double from, double to, const Catalog& catalog,
                                        const std::vector<Project>& projects) {
    for (Activity& a : list) {
        a.start = std::max(a.start, from);
        a.end = std::min(a.end, to);
    }
    return catalog.classifyOrThrow(list, projects);
}

}  // namespace

std::vector<Classified> Workspace::readSpan(ActivityStore& store, const Catalog& catalog,
                                            const std::vector<Project>& projects, double from, double to) {
    std::vector<Activity> list = store.activities(from, to);
    if (store.severalDevices())
        list = DeviceMerge::resolve(list);
    return clipAndClassify(std::move(list), from, to, catalog, projects);
}

std::vector<Classified> Workspace::compute(double from, double to) {
    if (!demo_ && store_)
        return readSpan(*store_, catalog_, projects_.projects(), from, to);
    std::vector<Activity> list;
    if (demo_) {
        for (const Activity& a : *demo_)
            if (a.end > from && a.start < to)
                list.push_back(a);
    }
    return clipAndClassify(std::move(list), from, to, catalog_, projects_.projects());
}

std::vector<Classified> Workspace::items(double from, double to) {
    std::optional<QString> failure;
    const auto computeLogged = [&](double a, double b, std::vector<Classified>& out) {
        try {
            auto items = compute(a, b);
            out.insert(out.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
            return true;
        } catch (const DatabaseError& e) {
            qCCritical(logWorkspace, "Lecture impossible : %s", qUtf8Printable(e.description()));
            failure = e.description();
            return false;
        }
    };

    std::vector<Classified> out;
    if (demo_ || !store_ || to <= from) {
        computeLogged(from, to, out);
        setReadError(failure);
        return out;
    }

    const ProgramCalendar cal = Format::calendar();
    const double todayStart = cal.startOfDay(Clock::shared().now());
    std::optional<double> first;
    try {
        first = store_->firstStart();
    } catch (const DatabaseError& e) {
        qCCritical(logWorkspace, "Lecture impossible : %s", qUtf8Printable(e.description()));
        setReadError(e.description());
        return out;
    }
    if (!first) {
        setReadError(std::nullopt);
        return out;
    }

    double cursor = cal.startOfDay(std::max(*first, from));
    while (cursor < to) {
        const double next = cal.endOfDay(cursor);
        if (next <= cursor)
            break;  // no calendar step: never loop forever
        if (cursor >= from && next <= to && next <= todayStart) {
            QString fingerprint;
            try {
                fingerprint = store_->fingerprint(cursor, next);
            } catch (const DatabaseError&) {
                // Never equal to a real fingerprint: the day is recomputed until it reads again.
                fingerprint = QUuid::createUuid().toString();
            }
            const auto cached = dayCache_.find(cursor);
            if (cached != dayCache_.end() && cached->fingerprint == fingerprint) {
                cached->used = ++uses_;
                out.insert(out.end(), cached->items.begin(), cached->items.end());
            } else {
                if (cached != dayCache_.end()) {
                    cachedItems_ -= cached->items.size();
                    dayCache_.erase(cached);
                }
                std::vector<Classified> dayItems;
                if (!computeLogged(cursor, next, dayItems)) {
                    // Not cached: read again next time.
                } else if (out.size() + dayItems.size() > cacheItemBound) {
                    // A read longer than the cache's bound would only push out the
                    // days the pages use; its further days are handed over, not kept.
                    out.insert(out.end(), std::make_move_iterator(dayItems.begin()),
                               std::make_move_iterator(dayItems.end()));
                } else {
                    out.insert(out.end(), dayItems.begin(), dayItems.end());
                    cachedItems_ += dayItems.size();
                    dayCache_.insert(cursor, CachedDay{std::move(fingerprint), std::move(dayItems), ++uses_});
                    trimCache();
                }
            }
        } else {
            computeLogged(std::max(cursor, from), std::min(next, to), out);
        }
        cursor = next;
    }
    setReadError(failure);
    return out;
}

std::optional<QString> Workspace::readerPath() const {
    const QString path = store_ ? store_->db().path() : QString();
    if (demo_ || !store_ || path.isEmpty() || path == QLatin1String(":memory:"))
        return std::nullopt;
    return path;
}

std::optional<Workspace::SpanRead> Workspace::spanRead(double from, double to) const {
    const auto path = readerPath();
    if (!path)
        return std::nullopt;
    SpanRead read;
    read.path = *path;
    read.from = from;
    read.to = to;
    read.categories_ = catalog_.categories();
    read.rules_ = catalog_.rules();
    read.projects_ = projects_.projects();
    read.generation_ = generation_;
    read.cache_ = dayCache_;
    // The days are cut here: the calendar reads the preferences, which belong to this thread.
    const ProgramCalendar cal = Format::calendar();
    const double todayStart = cal.startOfDay(Clock::shared().now());
    for (double cursor = cal.startOfDay(from); cursor < to;) {
        const double next = cal.endOfDay(cursor);
        if (next <= cursor)
            break;
        const bool whole = cursor >= from && next <= to && next <= todayStart;
        read.cuts_.push_back(whole ? SpanRead::Cut{cursor, next, true}
                                   : SpanRead::Cut{std::max(cursor, from), std::min(next, to), false});
        cursor = next;
    }
    return read;
}

std::vector<Classified> Workspace::SpanRead::items(Database& reader, const std::atomic<bool>* cancel) {
    ActivityStore store(reader);
    store.refresh();
    const Catalog catalog(&reader, categories_, rules_);
    std::vector<Classified> out;
    fresh_.clear();
    const std::optional<double> first = store.firstStart();
    if (!first || cuts_.empty())
        return out;
    std::size_t kept = 0;
    for (const Cut& cut : cuts_) {
        if (cancel && *cancel)
            break;
        if (cut.end <= *first)
            continue;
        if (!cut.whole) {
            auto items = readSpan(store, catalog, projects_, cut.start, cut.end);
            out.insert(out.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
            continue;
        }
        QString fingerprint = store.fingerprint(cut.start, cut.end);
        const auto cached = cache_.constFind(cut.start);
        if (cached != cache_.constEnd() && cached->fingerprint == fingerprint) {
            out.insert(out.end(), cached->items.begin(), cached->items.end());
            continue;
        }
        std::vector<Classified> dayItems = readSpan(store, catalog, projects_, cut.start, cut.end);
        // As items() keeps them: never more than the cache's bound from one read.
        if (kept + dayItems.size() <= cacheItemBound) {
            kept += dayItems.size();
            fresh_.emplace_back(cut.start, CachedDay{std::move(fingerprint), dayItems, 0});
        }
        out.insert(out.end(), std::make_move_iterator(dayItems.begin()), std::make_move_iterator(dayItems.end()));
    }
    return out;
}

void Workspace::keep(SpanRead&& read) {
    read.cache_.clear();
    if (read.generation_ != generation_)
        return;  // rules, projects or rows changed while the worker read
    for (auto& [day, cached] : read.fresh_) {
        const auto old = dayCache_.find(day);
        if (old != dayCache_.end()) {
            cachedItems_ -= old->items.size();
            dayCache_.erase(old);
        }
        cached.used = ++uses_;
        cachedItems_ += cached.items.size();
        dayCache_.insert(day, std::move(cached));
    }
    read.fresh_.clear();
    trimCache();
}

BillingMarks Workspace::marks(const std::vector<Classified>& items) {
    if (demo_ || !store_)
        return {};
    return readMarks(store_->db(), items);
}

BillingMarks Workspace::readMarks(Database& db, const std::vector<Classified>& items) {
    BillingMarks found;
    std::set<std::int64_t> wanted;
    for (const Classified& item : items)
        if (item.project && item.project->billable)
            wanted.insert(item.activity.id);
    if (wanted.empty())
        return found;
    // One query over the id range, which the primary key serves. Only billed and
    // paid are stored; anything else reads as billed, as the billing store reads it.
    db.forEachRow(
        QStringLiteral("SELECT activity_id, status FROM billing WHERE activity_id BETWEEN ? AND ?"),
        {SQLValue(*wanted.begin()), SQLValue(*wanted.rbegin())}, [&](const Row& r) {
            const std::int64_t id = r.int64(0);
            if (wanted.count(id))
                found[id] = BillingMark{Billing::statusFromRaw(r.text(1, QString())).value_or(BillingStatus::billed),
                                        std::nullopt};
        });
    return found;
}

std::vector<DayDigest> Workspace::digests(double from, double to) {
    std::optional<QString> failure;
    const ProgramCalendar cal = Format::calendar();
    // Throws DatabaseError.
    const auto digestOf = [&](double day, double a, double b) {
        const auto items = compute(a, b);
        return DayDigest::make(day, items, marks(items));
    };
    const auto logged = [&](const DatabaseError& e) {
        qCCritical(logWorkspace, "Lecture impossible : %s", qUtf8Printable(e.description()));
        failure = e.description();
    };

    std::vector<DayDigest> out;
    if (demo_ || !store_ || to <= from) {
        // Folded day by day, as the items of those days would be.
        std::vector<Classified> all;
        try {
            all = compute(from, to);
        } catch (const DatabaseError& e) {
            logged(e);
        }
        std::vector<std::pair<double, std::vector<Classified>>> days;
        for (Classified& item : all) {
            const double day = cal.startOfDay(item.activity.start);
            auto found = std::find_if(days.begin(), days.end(), [&](const auto& d) { return d.first == day; });
            if (found == days.end()) {
                days.emplace_back(day, std::vector<Classified>{});
                found = days.end() - 1;
            }
            found->second.push_back(std::move(item));
        }
        std::sort(days.begin(), days.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [day, items] : days)
            out.push_back(DayDigest::make(day, items, {}));
        setReadError(failure);
        return out;
    }

    dropTouchedDigests();
    const double todayStart = cal.startOfDay(Clock::shared().now());
    std::optional<double> first;
    try {
        first = store_->firstStart();
    } catch (const DatabaseError& e) {
        logged(e);
        setReadError(failure);
        return out;
    }
    if (!first) {
        setReadError(std::nullopt);
        return out;
    }
    double cursor = cal.startOfDay(std::max(*first, from));
    while (cursor < to) {
        const double next = cal.endOfDay(cursor);
        if (next <= cursor)
            break;
        try {
            if (cursor >= from && next <= to && next <= todayStart) {
                const auto cached = digestCache_.constFind(cursor);
                if (cached != digestCache_.constEnd()) {
                    out.push_back(cached->digest);
                } else {
                    DayDigest d = digestOf(cursor, cursor, next);
                    digestCache_.insert(cursor, CachedDigest{next, d});
                    out.push_back(std::move(d));
                }
            } else {
                out.push_back(digestOf(cursor, std::max(cursor, from), std::min(next, to)));
            }
        } catch (const DatabaseError& e) {
            logged(e);
        }
        cursor = next;
    }
    setReadError(failure);
    return out;
}

namespace {

// One more activity than kept is read: there were more only when it came.
std::vector<Activity> keptOfSearch(std::vector<Activity> found, bool* cut) {
    const bool more = found.size() > std::size_t(Workspace::searchLimit);
    if (more)
        found.resize(Workspace::searchLimit);
    if (cut)
        *cut = more;
    return found;
}

}

std::vector<Classified> Workspace::search(const QString& query, double from, double to, bool* cut) {
    if (cut)
        *cut = false;
    const QString q = trimSpacesAndTabs(query);
    if (q.isEmpty())
        return {};
    std::vector<Activity> found;
    try {
        if (demo_) {
            const auto holds = [&](const std::optional<QString>& v) {
                return v && v->contains(q, Qt::CaseInsensitive);
            };
            for (const Activity& a : *demo_)
                if (a.kind != Activity::Kind::idle && a.end > from && a.start < to &&
                    (a.appName.contains(q, Qt::CaseInsensitive) || holds(a.title) || holds(a.domain) ||
                     holds(a.path)))
                    found.push_back(a);
            // Newest first and bounded, as the store answers.
            std::stable_sort(found.begin(), found.end(),
                             [](const Activity& x, const Activity& y) { return x.start > y.start; });
            found = keptOfSearch(std::move(found), cut);
        } else if (store_) {
            found = keptOfSearch(store_->search(q, from, to, searchLimit + 1), cut);
        }
        auto items = catalog_.classifyOrThrow(found, projects_.projects());
        setReadError(std::nullopt);
        return items;
    } catch (const DatabaseError& e) {
        qCCritical(logWorkspace, "Recherche impossible : %s", qUtf8Printable(e.description()));
        setReadError(e.description());
        return {};
    }
}

std::optional<Workspace::SearchRead> Workspace::searchRead(const QString& query, double from, double to) const {
    const auto path = readerPath();
    const QString q = trimSpacesAndTabs(query);
    if (!path || q.isEmpty())
        return std::nullopt;
    SearchRead read;
    read.path = *path;
    read.query_ = q;
    read.from_ = from;
    read.to_ = to;
    read.categories_ = catalog_.categories();
    read.rules_ = catalog_.rules();
    read.projects_ = projects_.projects();
    return read;
}

std::vector<Classified> Workspace::SearchRead::items(Database& reader, bool* cut) const {
    ActivityStore store(reader);
    store.refresh();
    const Catalog catalog(&reader, categories_, rules_);
    return catalog.classifyOrThrow(keptOfSearch(store.search(query_, from_, to_, searchLimit + 1), cut), projects_);
}

void Workspace::searched(const std::optional<QString>& error) {
    if (error)
        qCCritical(logWorkspace, "Recherche impossible : %s", qUtf8Printable(*error));
    setReadError(error);
}

bool Workspace::write(const QString& label, const std::function<void()>& body) {
    if (!store_)
        return false;
    try {
        store_->db().transaction(body);
    } catch (const DatabaseError& e) {
        qCCritical(logWorkspace, "%s : écriture impossible : %s", qUtf8Printable(label),
                   qUtf8Printable(e.description()));
        setWriteError(e.description());
        catalog_.publishChange();
        Q_EMIT changed();
        return false;
    }
    catalog_.publishChange();
    Q_EMIT changed();
    return true;
}

std::int64_t Workspace::insertManual(double start, double end, const QString& label) {
    Activity a;
    a.start = start;
    a.end = end;
    a.appName = label;
    a.kind = Activity::Kind::manual;
    return store_->insert(a);
}

void Workspace::qualify(const std::vector<std::int64_t>& ids, const QString& label) {
    for (std::int64_t id : ids) {
        auto a = store_->activitiesByID(id);
        if (!a)
            continue;
        a->kind = Activity::Kind::manual;
        a->appName = label;
        store_->updateDetails(*a);
    }
}

void Workspace::copyOrigin(std::int64_t from, std::int64_t to, bool withAssignmentAndBilling) {
    Database& db = store_->db();
    db.run(QStringLiteral("UPDATE activity SET device = (SELECT device FROM activity WHERE id = ?1), "
                          "import_batch = (SELECT import_batch FROM activity WHERE id = ?1) WHERE id = ?2"),
           {from, to});
    if (!withAssignmentAndBilling)
        return;
    db.run(QStringLiteral("INSERT INTO assignment (activity_id, project_id, category_id, source, note) "
                          "SELECT ?1, project_id, category_id, source, note FROM assignment WHERE activity_id = ?2"),
           {to, from});
    db.run(QStringLiteral("INSERT INTO billing (activity_id, status, invoice, at) "
                          "SELECT ?1, status, invoice, at FROM billing WHERE activity_id = ?2"),
           {to, from});
}

bool Workspace::addManual(double start, double end, const QString& label, std::optional<std::int64_t> project) {
    if (!store_ || !(end > start))
        return false;
    return write(QStringLiteral("Temps hors ordinateur"), [&] {
        const std::int64_t id = insertManual(start, end, label);
        catalog_.writeAssignments({id}, project, std::nullopt, QStringLiteral("manual"));
    });
}

bool Workspace::qualifyIdle(const std::vector<std::int64_t>& ids, const QString& label,
                            std::optional<std::int64_t> project) {
    if (!store_)
        return false;
    return write(QStringLiteral("Absence"), [&] {
        // Only idle rows are qualified: ids that name recorded work (from a
        // drag text or a stale block) are neither renamed nor assigned.
        std::vector<std::int64_t> idle;
        for (std::int64_t id : ids)
            if (auto a = store_->activitiesByID(id); a && a->kind == Activity::Kind::idle)
                idle.push_back(id);
        qualify(idle, label);
        catalog_.writeAssignments(idle, project, std::nullopt, QStringLiteral("manual"));
    });
}

bool Workspace::deleteManual(const std::vector<std::int64_t>& ids) {
    if (!store_)
        return false;
    return write(QStringLiteral("Suppression du temps"), [&] {
        for (std::int64_t id : ids)
            store_->db().run(QStringLiteral("DELETE FROM activity WHERE id = ? AND kind = 'manual'"), {id});
    });
}

bool Workspace::countEvent(double start, double end, const QString& label, std::optional<std::int64_t> project) {
    if (!store_ || !(end > start))
        return false;
    return write(QStringLiteral("Rendez-vous"), [&] {
        // The row each copy was cut from, so that the part after the event
        // inherits from the original row even when it was cut twice.
        QHash<std::int64_t, std::int64_t> origin;
        // Ends the row at `at` and stores the rest of it as a new row.
        const auto cut = [&](const Activity& a, double at) {
            store_->updateEnd(a.id, at);
            Activity rest = a;
            rest.id = 0;
            rest.start = at;
            return store_->insert(rest);
        };
        for (const Activity& a : store_->activities(start, end)) {
            if (a.start < start && a.end > start) {
                const std::int64_t id = cut(a, start);
                origin.insert(id, a.id);
                copyOrigin(a.id, id, false);
            }
        }
        for (const Activity& a : store_->activities(start, end)) {
            if (a.start < end && a.end > end)
                copyOrigin(origin.value(a.id, a.id), cut(a, end), true);
        }

        std::vector<Activity> kept;
        for (const Activity& a : store_->activities(start, end))
            if (a.start >= start && a.end <= end)
                kept.push_back(a);
        std::vector<std::int64_t> idle, all;
        for (const Activity& a : kept) {
            all.push_back(a.id);
            if (a.kind == Activity::Kind::idle)
                idle.push_back(a.id);
        }
        qualify(idle, label);
        catalog_.writeAssignments(all, project, std::nullopt, QStringLiteral("manual"));

        std::stable_sort(kept.begin(), kept.end(), [](const Activity& a, const Activity& b) { return a.start < b.start; });
        std::vector<std::pair<double, double>> gaps;
        double cursor = start;
        for (const Activity& a : kept) {
            if (a.start > cursor + 1)
                gaps.emplace_back(cursor, a.start);
            if (a.end >= cursor)
                cursor = a.end;
        }
        if (end > cursor + 1)
            gaps.emplace_back(cursor, end);
        for (const auto& [from, to] : gaps) {
            const std::int64_t id = insertManual(from, to, label);
            catalog_.writeAssignments({id}, project, std::nullopt, QStringLiteral("manual"));
        }
    });
}

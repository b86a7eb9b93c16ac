#include "classification/Workspace.h"

#include "classification/DigestKeeper.h"
#include "classification/FreeElsewhere.h"
#include "classification/Insights.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/DeviceMerge.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "storage/SearchIndexFill.h"

#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <utility>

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
        digests_ = new DigestKeeper(*this);
        connect(digests_, &DigestKeeper::recomputingChanged, this, &Workspace::recomputingChanged);
        connect(digests_, &DigestKeeper::totalsChanged, this, &Workspace::totalsChanged);
        // The search index of an older file is filled once the launch is over,
        // on a worker with a connection of its own; a database in memory has
        // no other connection and is filled here, a slice at a time.
        if (!store_->searchIndexed()) {
            searchFill_ = Clock::shared().makeTimer();
            if (const auto path = readerPath()) {
                searchFill_->start(0.2, 0.1, false, [this, path = *path] {
                    searchWorker_ = std::make_unique<SearchIndexFill>(path);
                    connect(searchWorker_.get(), &SearchIndexFill::finished, this, [this] {
                        store_->checkSearchIndex();
                        searchWorker_.reset();
                    });
                });
            } else {
                searchFill_->start(0.2, 0.1, true, [this] {
                    if (store_->fillSearchIndex(2000))
                        QMetaObject::invokeMethod(this, [this] { searchFill_.reset(); }, Qt::QueuedConnection);
                });
            }
        }
    }
}

Workspace::~Workspace() {
    // Its workers stop and are waited for, and its watch leaves the connection.
    searchWorker_.reset();
    delete digests_;
}

void Workspace::clearCaches() {
    // A full cache holds some fifty thousand items.
    freeElsewhere(std::exchange(dayCache_, {}));
    cachedItems_ = 0;
    ++generation_;
    if (digests_)
        digests_->inputsChanged();
}

void Workspace::requestTotals(double from, double to, std::function<void(const SpanTotals&)> done) {
    if (demo_ || !store_ || !digests_) {
        QTimer::singleShot(0, this, [this, from, to, done = std::move(done)] { done(totals(from, to)); });
        return;
    }
    digests_->request(from, to, std::move(done));
}

bool Workspace::reading() const { return digests_ && digests_->reading(); }

bool Workspace::recomputing() const { return digests_ && digests_->recomputing(); }

int Workspace::digestDays() const { return digests_ ? digests_->days() : 0; }

DigestCounts Workspace::digestCounts() const { return digests_ ? digests_->counts() : DigestCounts{}; }

void Workspace::trimCache() {
    if (cachedItems_ <= cacheItemBound)
        return;
    // Down to three quarters of the bound at once, so a long read does not trim every day.
    std::vector<std::pair<std::uint64_t, double>> byUse;
    byUse.reserve(std::size_t(dayCache_.size()));
    for (auto it = dayCache_.cbegin(); it != dayCache_.cend(); ++it)
        byUse.emplace_back(it->used, it.key());
    std::sort(byUse.begin(), byUse.end());
    std::vector<std::vector<Classified>> dropped;
    for (const auto& [used, day] : byUse) {
        if (cachedItems_ <= cacheItemBound / 4 * 3)
            break;
        const auto it = dayCache_.find(day);
        cachedItems_ -= it->items.size();
        dropped.push_back(std::move(it->items));
        dayCache_.erase(it);
    }
    freeElsewhere(std::move(dropped));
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

void Workspace::setDemo(std::optional<std::vector<Activity>> activities, BillingStore* billing) {
    demo_ = std::move(activities);
    demoBilling_ = demo_ ? billing : nullptr;
    Q_EMIT changed();
}

std::vector<Classified> Workspace::day(double date) {
    const ProgramCalendar cal = Format::calendar();
    return items(cal.startOfDay(date), cal.endOfDay(date));
}

namespace {

std::vector<Classified> clipAndClassify(std::vector<Activity> list, double from, double to, const Catalog& catalog,
                                        const std::vector<Project>& projects, RuleScorer* scorer) {
    for (Activity& a : list) {
        a.start = std::max(a.start, from);
        a.end = std::min(a.end, to);
    }
    return catalog.classifyOrThrow(list, projects, scorer);
}

}  // namespace

std::vector<Classified> Workspace::readSpan(ActivityStore& store, const Catalog& catalog,
                                            const std::vector<Project>& projects, double from, double to,
                                            RuleScorer* scorer) {
    // Merged whenever it changes anything: several machines, or manual time
    // over the recorded time it covers.
    return clipAndClassify(DeviceMerge::resolve(store.activities(from, to)), from, to, catalog, projects, scorer);
}

std::vector<Classified> Workspace::compute(double from, double to, RuleScorer* scorer) {
    if (!demo_ && store_)
        return readSpan(*store_, catalog_, projects_.projects(), from, to, scorer);
    std::vector<Activity> list;
    if (demo_) {
        for (const Activity& a : *demo_)
            if (a.end > from && a.start < to)
                list.push_back(a);
    }
    return clipAndClassify(std::move(list), from, to, catalog_, projects_.projects(), scorer);
}

std::vector<Classified> Workspace::items(double from, double to) {
    std::optional<QString> failure;
    // One scorer for every day of the span: each set of texts is scored once.
    RuleScorer scorer = catalog_.scorer();
    const auto computeLogged = [&](double a, double b, std::vector<Classified>& out) {
        try {
            auto items = compute(a, b, &scorer);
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
    std::optional<ActivityStore::Stored> stored;
    try {
        stored = store_->stored();
    } catch (const DatabaseError& e) {
        qCCritical(logWorkspace, "Lecture impossible : %s", qUtf8Printable(e.description()));
        setReadError(e.description());
        return out;
    }
    if (!stored) {
        setReadError(std::nullopt);
        return out;
    }

    // Only the days the stored rows reach, and today: a span of millennia is walked as the history is.
    double cursor = cal.startOfDay(std::max(stored->first, from));
    while (cursor < to && cursor <= std::max(stored->last, todayStart)) {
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
                    // emplace: QHash::insert would copy every item.
                    dayCache_.emplace(cursor, CachedDay{std::move(fingerprint), std::move(dayItems), ++uses_});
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
    read.calendar_ = Format::calendar();
    read.now_ = Clock::shared().now();
    read.longest_ = store_->longest();
    // The days are cut here: the calendar reads the preferences, which belong to this thread.
    // Only those the stored rows reach; a file that cannot say is read here, where
    // the failure is told.
    std::optional<ActivityStore::Stored> stored;
    try {
        stored = store_->stored();
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
    if (!stored)
        return read;
    const ProgramCalendar& cal = *read.calendar_;
    const double todayStart = cal.startOfDay(read.now_);
    for (double cursor = cal.startOfDay(std::max(from, stored->first)); cursor < to && cursor <= std::max(stored->last, todayStart);) {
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
    fresh_.clear();
    freshItems_ = 0;
    outgrown_ = false;
    return read(reader, from, to, cancel);
}

// The cuts' part within [from, to): a cut taken in part is read, never cached.
std::vector<Classified> Workspace::SpanRead::read(Database& reader, double from, double to,
                                                  const std::atomic<bool>* cancel) {
    ActivityStore store(reader);
    store.refresh();
    const Catalog catalog(&reader, categories_, rules_);
    RuleScorer scorer = catalog.scorer();
    std::vector<Classified> out;
    const std::optional<double> first = store.firstStart();
    if (!first || cuts_.empty())
        return out;
    for (const Cut& whole : cuts_) {
        if (cancel && *cancel)
            break;
        if (whole.end <= from || whole.start >= to)
            continue;
        Cut cut = whole;
        if (cut.start < from || cut.end > to)
            cut = Cut{std::max(cut.start, from), std::min(cut.end, to), false};
        if (cut.end <= *first)
            continue;
        if (!cut.whole) {
            auto items = readSpan(store, catalog, projects_, cut.start, cut.end, &scorer);
            out.insert(out.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
            continue;
        }
        QString fingerprint = store.fingerprint(cut.start, cut.end);
        const auto cached = cache_.constFind(cut.start);
        if (cached != cache_.constEnd() && cached->fingerprint == fingerprint) {
            out.insert(out.end(), cached->items.begin(), cached->items.end());
            continue;
        }
        std::vector<Classified> dayItems = readSpan(store, catalog, projects_, cut.start, cut.end, &scorer);
        // A day read twice (by two slices) kept once. A read whose whole days
        // outgrow the cache's bound keeps none: they would push out the days the
        // pages use, and the next such read costs nearly as much with a few kept.
        const bool known = std::any_of(fresh_.begin(), fresh_.end(), [&](const auto& f) { return f.first == cut.start; });
        if (!known && !outgrown_) {
            freshItems_ += dayItems.size();
            if (freshItems_ <= cacheItemBound) {
                fresh_.emplace_back(cut.start, CachedDay{std::move(fingerprint), dayItems, 0});
            } else {
                outgrown_ = true;
                fresh_ = decltype(fresh_)();
            }
        }
        out.insert(out.end(), std::make_move_iterator(dayItems.begin()), std::make_move_iterator(dayItems.end()));
    }
    return out;
}

std::vector<Classified> Workspace::SpanRead::billedIn(Database& reader, double billedFrom, double billedTo,
                                                      const std::atomic<bool>* cancel) {
    const ProgramCalendar cal = calendar_ ? *calendar_ : Format::calendar();
    const auto [spanFrom, spanTo] = Insights::billingSpan(billedFrom, billedTo, longest_, cal);
    const double readFrom = std::max(from, spanFrom), readTo = std::min(to, spanTo);
    std::vector<Classified> items = read(reader, readFrom, readTo, cancel);
    if (!(cancel && *cancel)) {
        std::optional<ActivityStore> store;
        std::optional<Catalog> catalog;
        Insights::readRunToItsEnd(items, billedTo, readTo, now_, cal, [&](double a, double b) {
            if (!store) {
                store.emplace(reader);
                store->refresh();
                catalog.emplace(&reader, categories_, rules_);
            }
            return readSpan(*store, *catalog, projects_, a, b, nullptr);
        });
    }
    return Insights::billedIn(std::move(items), billedFrom, billedTo, cal);
}

std::vector<double> Workspace::SpanRead::slices(double from, double to, int days) const {
    std::vector<double> bounds{from};
    int count = 0;
    for (const Cut& cut : cuts_)
        if (cut.whole && cut.start > from && cut.start < to && ++count % days == 0)
            bounds.push_back(cut.start);
    bounds.push_back(to);
    return bounds;
}

void Workspace::keep(SpanRead&& read) {
    read.cache_.clear();
    std::vector<std::vector<Classified>> dropped;
    if (read.generation_ == generation_) {  // else rules, projects or rows changed while the worker read
        // As a read made here: days beyond the cache's bound are not kept, so a
        // year's report does not push out the days the pages use.
        std::size_t kept = 0;
        for (auto& [day, cached] : read.fresh_) {
            if (kept + cached.items.size() > cacheItemBound) {
                dropped.push_back(std::move(cached.items));
                continue;
            }
            kept += cached.items.size();
            const auto old = dayCache_.find(day);
            if (old != dayCache_.end()) {
                cachedItems_ -= old->items.size();
                dropped.push_back(std::move(old->items));
                dayCache_.erase(old);
            }
            cached.used = ++uses_;
            cachedItems_ += cached.items.size();
            // Moved, not copied (QHash::insert would copy): a long read hands over tens
            // of thousands of items here, on the main thread.
            dayCache_.emplace(day, std::move(cached));
        }
    } else {
        for (auto& [day, cached] : read.fresh_)
            dropped.push_back(std::move(cached.items));
    }
    read.fresh_.clear();
    freeElsewhere(std::move(dropped));
    trimCache();
}

std::pair<double, double> Workspace::billingSpan(double from, double to) const {
    return Insights::billingSpan(from, to, store_ ? store_->longest() : 0, Format::calendar());
}

std::vector<Classified> Workspace::billingRead(double from, double to) {
    const auto [readFrom, readTo] = billingSpan(from, to);
    std::vector<Classified> read = items(readFrom, readTo);
    Insights::readRunToItsEnd(read, to, readTo, Clock::shared().now(), Format::calendar(),
                              [this](double a, double b) { return items(a, b); });
    return read;
}

std::vector<Classified> Workspace::billedIn(double from, double to) {
    return Insights::billedIn(billingRead(from, to), from, to, Format::calendar());
}

Summary Workspace::summary(double from, double to) {
    std::vector<Classified> read = billingRead(from, to);
    // The time of the span is what items(from, to) gives: the read cut at its bounds.
    std::vector<Classified> fell;
    fell.reserve(read.size());
    for (const Classified& item : read) {
        const Activity& a = item.activity;
        if (a.start >= to || a.end < from || (a.end == from && a.start < from))
            continue;
        Classified& piece = fell.emplace_back(item);
        piece.activity.start = std::max(a.start, from);
        piece.activity.end = std::min(a.end, to);
    }
    const ProgramCalendar cal = Format::calendar();
    return Insights::summary(fell, Insights::billedIn(std::move(read), from, to, cal), cal);
}

std::vector<DayDigest> Workspace::digests(double from, double to) {
    std::optional<QString> failure;
    const ProgramCalendar cal = Format::calendar();
    const auto logged = [&](const DatabaseError& e) {
        qCCritical(logWorkspace, "Lecture impossible : %s", qUtf8Printable(e.description()));
        failure = e.description();
    };

    std::vector<DayDigest> out;
    if (demo_ || !digests_ || to <= from) {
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
        for (const auto& [day, items] : days) {
            BillingMarks marks;
            if (demoBilling_) {
                std::vector<std::int64_t> ids;
                ids.reserve(items.size());
                for (const Classified& item : items)
                    ids.push_back(item.activity.id);
                marks = demoBilling_->rows(ids);
            }
            out.push_back(DayDigest::make(day, cal.endOfDay(day), items, marks));
        }
        setReadError(failure);
        return out;
    }

    out = digests_->digests(from, to, failure);
    setReadError(failure);
    return out;
}

std::pair<double, double> Workspace::billingDays(double from, double to) {
    const ProgramCalendar cal = Format::calendar();
    const double first = cal.startOfDay(from);
    if (first != from)
        return {from, to};  // a bound within a day cuts the time there
    const double before = cal.startOfDay(cal.addDays(first, -1));
    return {std::isfinite(before) && before < first ? before : first, to};
}

std::vector<DayDigest> Workspace::billingDigests(double from, double to, double* readTo) {
    const ProgramCalendar cal = Format::calendar();
    const double now = Clock::shared().now();
    const auto [readFrom, firstTo] = billingDays(from, to);
    std::vector<DayDigest> out = digests(readFrom, firstTo);
    const std::optional<QString> failure = readError_;
    double end = firstTo;
    // Work open at the span's end is billed in it with what follows it without
    // a break, day after day.
    while (!out.empty() && out.back().edges.open && out.back().edges.end >= end && end < now &&
           cal.startOfDay(end) == end) {
        const double next = cal.endOfDay(end);
        if (next <= end)
            break;
        std::vector<DayDigest> more = digests(end, next);
        end = next;
        if (more.empty())
            break;
        const bool goesOn = more.back().edges.through;
        out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        if (!goesOn)
            break;
    }
    if (failure && !readError_)
        setReadError(failure);
    if (readTo)
        *readTo = end;
    return out;
}

SpanTotals Workspace::totals(double from, double to) {
    const double first = Format::calendar().startOfDay(from);
    if (demo_ || !digests_ || to <= from)
        return SpanTotals::make(billingDigests(from, to), first, to);
    if (std::optional<SpanTotals> kept = digests_->keptTotals(from, to)) {
        setReadError(std::nullopt);
        return std::move(*kept);
    }
    const std::uint64_t version = digests_->version();
    double readTo = to;
    SpanTotals totals = SpanTotals::make(billingDigests(from, to, &readTo), first, to);
    if (!readError_)
        digests_->keepTotals(billingDays(from, to).first, readTo, from, to, version, totals);
    return totals;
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

#include "reports/ReportsPageModel.h"

#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "classification/DaySummarizer.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/LanguageModel.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "reports/CSVExport.h"
#include "reports/ReportFormat.h"
#include "reports/TableExport.h"
#include "storage/BillingStore.h"
#include "storage/Database.h"
#include "storage/DatabaseError.h"
#include "storage/Format.h"
#include "storage/L10n.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <atomic>
#include <limits>
#include <map>

namespace {

const char* const durationKey = "reportDurationStyle";

// Every text of the page in the one "Reports" context of the translation tables.
QString say(const char* text) { return QCoreApplication::translate("Reports", text); }

// The status a filter keeps; none under "Tout".
std::optional<BillingStatus> keptStatus(StatusFilter filter) {
    switch (filter) {
    case StatusFilter::toBill: return BillingStatus::toBill;
    case StatusFilter::billed: return BillingStatus::billed;
    case StatusFilter::paid: return BillingStatus::paid;
    case StatusFilter::all: break;
    }
    return std::nullopt;
}

bool passes(StatusFilter filter, const Classified& item, const BillingStatuses& statuses) {
    const std::optional<BillingStatus> kept = keptStatus(filter);
    if (!kept)
        return true;
    const auto found = statuses.find(item.id());
    return found != statuses.end() && found->second == *kept;
}

QLocale reportLocale() { return L10n::isEnglish() ? Format::english() : Format::french(); }

constexpr int maxNameBytes = 255;

std::optional<Client> clientOf(const ReportsFilters& filters, const std::vector<Client>& clients) {
    if (!filters.clientID)
        return std::nullopt;
    const auto found =
        std::find_if(clients.begin(), clients.end(), [&](const Client& c) { return c.id == *filters.clientID; });
    if (found == clients.end())
        return std::nullopt;
    return *found;
}

// A drawing folded from its items one at a time, in the order a whole read
// gives them: a long period is read a slice at a time, and each slice's items
// and statuses go once added. Only the figures the page shows stay.
class DrawingFold {
public:
    DrawingFold(const ReportsFilters& filters, double from, double to, const std::vector<Client>& clients)
        : filters_(filters), client_(clientOf(filters, clients)), report_(from, to, client_, clients) {
        from_ = from;
        to_ = to;
    }
    void setTo(double to) {
        to_ = to;
        report_.setTo(to);
    }

    void add(const Classified& item, std::optional<BillingStatus> status) {
        // The bar's items: all of them without a client, else the client's.
        if (!client_ || (item.project && item.project->clientID && *item.project->clientID == client_->id)) {
            billing_.add(item, status);
            if (status == BillingStatus::toBill)
                toBill_.push_back(item.id());
            if (status == BillingStatus::toBill || status == BillingStatus::billed)
                unpaid_.push_back(item.id());
        }
        const std::optional<BillingStatus> kept = keptStatus(filters_.statusFilter);
        if (kept && status != kept)
            return;
        if (report_.add(item, status) && filters_.templ == ReportTemplate::detail)
            detail_.add(item);
    }
    void add(const std::vector<Classified>& items, const BillingStatuses& statuses) {
        for (const Classified& item : items) {
            const auto found = statuses.find(item.id());
            add(item, found == statuses.end() ? std::nullopt : std::optional(found->second));
        }
    }

    ReportsDrawing finish(BillingStore* billing) {
        ReportsDrawing d;
        d.from = from_;
        d.to = to_;
        d.client = client_;
        d.totals = billing_.totals();
        d.toBill = std::move(toBill_);
        d.unpaid = std::move(unpaid_);
        // Each day of the kept status is priced as the bar prices it: its share
        // of the whole day, whatever status the rest of the day has.
        std::optional<ReportShare> share;
        if (const std::optional<BillingStatus> kept = keptStatus(filters_.statusFilter))
            share = ReportShare{BillingTotals::shareIndex(*kept), billing_.daySeconds()};
        billing_ = {};
        d.report = report_.finish(share);
        try {
            d.table = ReportTable::make(filters_.templ, d.report, report_.lineStatuses(), &detail_, billing);
        } catch (const DatabaseError& error) {
            // Never a bar whose amounts the page cannot stand behind.
            d.error = error.description();
            d.totals = {};
            d.toBill.clear();
            d.unpaid.clear();
            return d;
        }
        d.projectStatuses = ReportsPageModel::projectStatuses(d.report, report_.lineStatuses());
        d.missing = int(std::count_if(d.report.lines.begin(), d.report.lines.end(),
                                      [](const ReportLine& line) { return line.notes.isEmpty(); }));
        return d;
    }

private:
    ReportsFilters filters_;
    std::optional<Client> client_;
    double from_ = 0, to_ = 0;
    Report::Tally report_;
    BillingTotals::Fold billing_;
    std::vector<std::int64_t> toBill_, unpaid_;
    ReportTable::Detail detail_;
};

// The start of the earliest day, not before `floor`, whose work may run on
// without a break into `dayStart`: a day's first run continues the one of the
// day before only when work of a project reaches the midnight between them.
double runDay(Workspace& workspace, double dayStart, double floor) {
    const ProgramCalendar cal = Format::calendar();
    double day = dayStart;
    while (day > floor) {
        const std::vector<Classified> edge = workspace.items(day - 1, day + 1);
        const auto reaches = [&](const Classified& item, bool before) {
            return item.project && item.activity.kind != Activity::Kind::idle &&
                   (before ? item.activity.start < day && item.activity.end >= day
                           : item.activity.start == day && item.activity.end > day);
        };
        const bool carried = std::any_of(edge.begin(), edge.end(), [&](const Classified& before) {
            return reaches(before, true) && std::any_of(edge.begin(), edge.end(), [&](const Classified& after) {
                       return reaches(after, false) && after.project->id == before.project->id;
                   });
        });
        if (!carried)
            break;
        day = cal.startOfDay(day - 1);
    }
    return day;
}

// A year's drawing holds a hundred thousand items: one replaced or left goes on
// a worker, which frees it there and hands the freed pages back to the system
// (the allocator keeps them otherwise, and the program would stay as large as
// its largest drawing).
void dropLater(ReportsDrawing drawing) {
    auto gone = std::make_shared<ReportsDrawing>(std::move(drawing));
    QThreadPool::globalInstance()->start([gone = std::move(gone)]() mutable {
        gone.reset();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
}

}

ReportsPageModel::ReportsPageModel(const Stores& stores, ReportTemplate templ, QObject* parent)
    : QObject(parent), stores_(stores), summarizer_(new DaySummarizer(this)) {
    const double now = Clock::shared().now();
    const ProgramCalendar cal = Format::calendar();
    filters_.templ = templ;
    filters_.customEnd = now;
    filters_.customStart = cal.addDays(now, -6);
    filters_.durationStyle =
        DurationStyles::fromRaw(Settings::standard().stringValue(durationKey)).value_or(DurationStyle::decimal);

    if (stores_.workspace)
        connect(stores_.workspace, &Workspace::changed, this, &ReportsPageModel::schedule);
    if (stores_.projects)
        connect(stores_.projects, &ProjectStore::changed, this, &ReportsPageModel::schedule);
    if (stores_.billing)
        connect(stores_.billing, &BillingStore::changed, this, &ReportsPageModel::schedule);
    if (stores_.catalog)
        connect(stores_.catalog, &Catalog::changed, this, &ReportsPageModel::schedule);
    if (stores_.tracker)
        connect(stores_.tracker, &ActivityTracker::currentChanged, this, &ReportsPageModel::trackerPublished);
    connect(summarizer_, &DaySummarizer::workingChanged, this, [this] {
        Q_EMIT describingChanged();
        schedule();
    });
}

// What a worker reads and makes for one drawing, in one read transaction:
// everything but the working days and holidays, which read preferences and are
// added on the main thread.
struct ReportsPageModel::Reading {
    double from = 0;
    double to = 0;
    // A period running into today: the day, and the part of the period read
    // and drawn apart so that a tick can read it alone.
    std::optional<double> today;
    std::optional<Past> past;
    std::optional<double> liveFrom;  // only the period from there is read: a tick's reading
    std::vector<double> bounds;      // the slices a whole reading reads, one after the other
    ReportsFilters filters;
    std::vector<Client> clients;
    Workspace::SpanRead span;
    std::atomic<bool> cancel{false};
    ReportsDrawing drawing;
    std::optional<QString> error;
    std::size_t held = 0;  // the most items held at once

    void run() {
        try {
            Database db(span.path, Database::ReadOnly{});
            db.execute(QStringLiteral("BEGIN"));
            BillingStore billing(&db);
            if (liveFrom) {
                std::vector<Classified> items = span.billedIn(db, *liveFrom, to, &cancel);
                held = items.size();
                if (!cancel) {
                    DrawingFold fold(filters, *liveFrom, to, clients);
                    fold.add(items, billing.statuses(items));
                    drawing = fold.finish(&billing);
                }
            } else {
                readSlices(db, billing);
            }
            db.execute(QStringLiteral("COMMIT"));
        } catch (const DatabaseError& e) {
            drawing = {};
            error = e.description();
        }
    }

    // The period a slice at a time, each folded into the drawing in the order
    // of start a whole read gives, then dropped. A slice whose items reach its
    // end (work going on past it) waits for the next: the next one's items may
    // start before theirs, and the part today's recording can change starts no
    // later than the start of such a run.
    void readSlices(Database& db, BillingStore& billing) {
        const double end = today ? std::max(from, *today) : to;
        DrawingFold before(filters, from, to, clients);
        std::vector<Classified> pending;  // in order of start
        BillingStatuses statuses;         // of the pending items
        double reach = -std::numeric_limits<double>::infinity();
        const auto fold = [&](DrawingFold& into, auto first, auto last) {
            for (auto it = first; it != last; ++it) {
                const auto status = statuses.find(it->id());
                into.add(*it, status == statuses.end() ? std::nullopt : std::optional(status->second));
                if (status != statuses.end())
                    statuses.erase(status);
            }
        };
        for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
            std::vector<Classified> items = span.billedIn(db, bounds[i], bounds[i + 1], &cancel);
            if (cancel)
                return;
            statuses.merge(billing.statuses(items));
            for (const Classified& item : items)
                reach = std::max({reach, item.activity.start, item.activity.end});
            std::vector<Classified> merged;
            merged.reserve(pending.size() + items.size());
            std::merge(std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()),
                       std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()),
                       std::back_inserter(merged), [](const Classified& a, const Classified& b) {
                           return a.activity.start < b.activity.start;
                       });
            pending = std::move(merged);
            held = std::max(held, pending.size());
            if (reach < bounds[i + 1] && bounds[i + 1] <= end) {
                fold(before, pending.begin(), pending.end());
                pending = {};
            }
        }
        if (!today) {
            fold(before, pending.begin(), pending.end());
            drawing = before.finish(&billing);
            return;
        }
        // Today's part starts at the earliest day whose run goes on into it.
        const ProgramCalendar cal = Format::calendar();
        double split = end;
        for (bool moved = true; moved && split > from;) {
            moved = false;
            for (const Classified& item : pending)
                if ((item.activity.start >= split || item.activity.end > split) && item.billedAt() < split) {
                    split = std::max(from, cal.startOfDay(item.billedAt()));
                    moved = true;
                }
        }
        const auto first = std::find_if(pending.begin(), pending.end(),
                                        [&](const Classified& item) { return item.activity.start >= split; });
        fold(before, pending.begin(), first);
        DrawingFold live(filters, split, to, clients);
        fold(live, first, pending.end());
        pending = {};
        past.emplace();
        past->from = from;
        past->to = to;
        past->today = *today;
        past->split = split;
        ReportsDrawing beforeDrawing;
        if (split > from) {
            before.setTo(split);
            beforeDrawing = before.finish(&billing);
        }
        ReportsDrawing after = live.finish(&billing);
        if (beforeDrawing.error || after.error) {
            past.reset();
            drawing = beforeDrawing.error ? std::move(beforeDrawing) : std::move(after);
            return;
        }
        drawing = join(std::move(beforeDrawing), std::move(after), filters.templ, *past);
    }
};

ReportsDrawing ReportsPageModel::join(ReportsDrawing before, ReportsDrawing live, ReportTemplate templ, Past& past) {
    ReportsDrawing whole = std::move(before);
    whole.from = past.from;
    whole.to = past.to;
    whole.client = live.client;
    Report& r = whole.report;
    r.from = past.from;
    r.to = past.to;
    r.client = live.report.client;
    // An open-ended period with nothing before the split still has one day there.
    std::erase_if(r.daily, [&](const DayTotal& d) { return d.day >= past.split; });
    past.lines = r.lines.size();
    past.daily = r.daily.size();
    past.toBill = whole.toBill.size();
    past.unpaid = whole.unpaid.size();
    past.projects = r.projects;
    past.active = r.active;
    past.billable = r.billable;
    past.billedDays = r.billedDays;
    past.amountCents = r.amountCents;
    past.totals = whole.totals;
    past.missing = whole.missing;
    past.projectStatuses = whole.projectStatuses;
    past.table = std::move(whole.table);
    // Room for a day of ticks: growing a period's lists on the main thread
    // would move every id of the period.
    constexpr std::size_t room = 20000;
    whole.toBill.reserve(past.toBill + live.toBill.size() + room);
    whole.unpaid.reserve(past.unpaid + live.unpaid.size() + room);
    joinLive(whole, past, std::move(live), templ);
    return whole;
}

void ReportsPageModel::joinLive(ReportsDrawing& whole, Past& past, ReportsDrawing live, ReportTemplate templ) {
    const auto replace = [](auto& kept, std::size_t size, auto& added) {
        kept.erase(kept.begin() + std::ptrdiff_t(size), kept.end());
        kept.insert(kept.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    };
    Report& r = whole.report;
    Report& l = live.report;
    replace(r.lines, past.lines, l.lines);
    replace(r.daily, past.daily, l.daily);
    replace(whole.toBill, past.toBill, live.toBill);
    replace(whole.unpaid, past.unpaid, live.unpaid);
    r.active = past.active + l.active;
    r.billable = past.billable + l.billable;
    r.billedDays = past.billedDays + l.billedDays;
    r.amountCents = past.amountCents + l.amountCents;
    r.projects = past.projects;
    for (const ReportProjectRow& row : l.projects) {
        const auto found = std::find_if(r.projects.begin(), r.projects.end(),
                                        [&](const ReportProjectRow& p) { return p.id() == row.id(); });
        if (found == r.projects.end()) {
            r.projects.push_back(row);
            continue;
        }
        found->seconds += row.seconds;
        found->days += row.days;
        found->amountCents += row.amountCents;
    }
    std::stable_sort(r.projects.begin(), r.projects.end(),
                     [](const ReportProjectRow& a, const ReportProjectRow& b) { return a.seconds > b.seconds; });
    whole.totals = past.totals;
    whole.totals += live.totals;
    whole.missing = past.missing + live.missing;
    whole.projectStatuses = past.projectStatuses;
    for (const auto& [project, status] : live.projectStatuses) {
        const auto [at, added] = whole.projectStatuses.try_emplace(project, status);
        if (!added)
            at->second = joinStatus(at->second, status);
    }
    whole.table = ReportTable::join(templ, past.table, live.table, r, std::move(whole.table));
}

ReportsPageModel::~ReportsPageModel() {
    stopReading();
    // A worker stops at its next day once cancelled; closing the page never waits for a whole read.
    for (const QPointer<QThread>& worker : workers_)
        if (worker)
            worker->wait();
    // The page left: its drawing is freed as a replaced one is.
    dropLater(std::move(drawing_));
    past_.reset();
}

void ReportsPageModel::stopReading() {
    if (reading_)
        reading_->cancel = true;
    reading_.reset();
}

std::vector<Client> ReportsPageModel::clients() const {
    return stores_.projects ? stores_.projects->clients() : std::vector<Client>();
}

void ReportsPageModel::setFilters(const ReportsFilters& filters) {
    change([&](ReportsFilters& f) { f = filters; });
}

void ReportsPageModel::change(const std::function<void(ReportsFilters&)>& edit) {
    edit(filters_);
    recompute();
}

void ReportsPageModel::setPeriod(ReportPeriod period) { change([&](ReportsFilters& f) { f.period = period; }); }
void ReportsPageModel::setClientID(std::optional<std::int64_t> id) { change([&](ReportsFilters& f) { f.clientID = id; }); }
void ReportsPageModel::setCustomStart(double day) { change([&](ReportsFilters& f) { f.customStart = day; }); }
void ReportsPageModel::setCustomEnd(double day) { change([&](ReportsFilters& f) { f.customEnd = day; }); }
void ReportsPageModel::setTemplate(ReportTemplate templ) { change([&](ReportsFilters& f) { f.templ = templ; }); }
void ReportsPageModel::setStatusFilter(StatusFilter filter) {
    change([&](ReportsFilters& f) { f.statusFilter = filter; });
}

void ReportsPageModel::setDurationStyle(DurationStyle style) {
    Settings::standard().setValue(durationKey, DurationStyles::rawValue(style));
    change([&](ReportsFilters& f) { f.durationStyle = style; });
}

const ReportsDrawing& ReportsPageModel::drawing() {
    if (!computed_)
        recompute();
    return drawing_;
}

void ReportsPageModel::recompute() {
    pending_ = false;
    stale_ = false;
    rerun_ = false;
    computed_ = true;
    todayPending_ = false;
    todayAfter_ = false;
    ++recomputations_;
    stopReading();
    const double now = Clock::shared().now();
    const auto [from, to] = ReportPeriods::interval(filters_.period, now, filters_.customStart, filters_.customEnd);
    std::optional<Workspace::SpanRead> span;
    if (stores_.workspace) {
        const auto [readFrom, readTo] = stores_.workspace->billingSpan(from, to);
        span = stores_.workspace->spanRead(readFrom, readTo);
    }
    if (!span) {
        ++serial_;
        past_.reset();
        show(compute(filters_, now, stores_));
        return;
    }
    auto reading = std::make_shared<Reading>();
    reading->from = from;
    reading->to = to;
    if (to > now)
        reading->today = Format::calendar().startOfDay(now);
    const double end = reading->today ? std::max(from, *reading->today) : to;
    reading->bounds = end > from ? span->slices(from, end, sliceDays) : std::vector<double>{from};
    if (end < to)
        reading->bounds.push_back(to);
    reading->filters = filters_;
    reading->clients = clients();
    reading->span = std::move(*span);
    start(reading);
}

void ReportsPageModel::start(const std::shared_ptr<Reading>& reading) {
    const std::uint64_t serial = ++serial_;
    reading_ = reading;
    QThread* worker = QThread::create([this, reading, serial] {
        reading->run();
        // Queued to this object's thread; the destructor waits for the worker,
        // and an event for a deleted object is never delivered.
        QMetaObject::invokeMethod(
            this, [this, serial, reading] { deliver(serial, reading); }, Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    workers_.erase(std::remove_if(workers_.begin(), workers_.end(), [](const QPointer<QThread>& w) { return !w; }),
                   workers_.end());
    workers_.emplace_back(worker);
    worker->start(QThread::LowPriority);
}

void ReportsPageModel::scheduleToday() {
    if (!visible_) {
        stale_ = true;
        return;
    }
    if (reading_) {
        todayAfter_ = true;
        return;
    }
    if (pending_ || todayPending_)
        return;
    todayPending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (todayPending_)
            updateToday();
    });
}

void ReportsPageModel::updateToday() {
    todayPending_ = false;
    todayAfter_ = false;
    const double now = Clock::shared().now();
    std::optional<Workspace::SpanRead> span;
    if (past_ && past_->today == Format::calendar().startOfDay(now) && stores_.workspace) {
        const auto [readFrom, readTo] = stores_.workspace->billingSpan(past_->split, past_->to);
        span = stores_.workspace->spanRead(readFrom, readTo);
    }
    if (!span) {
        // Another day: the part before today has grown.
        recompute();
        return;
    }
    auto reading = std::make_shared<Reading>();
    reading->from = past_->from;
    reading->to = past_->to;
    reading->liveFrom = past_->split;
    reading->filters = filters_;
    reading->clients = clients();
    reading->span = std::move(*span);
    start(reading);
}

void ReportsPageModel::deliver(std::uint64_t serial, std::shared_ptr<Reading> reading) {
    if (serial != serial_)
        return;  // replaced by a newer computation
    reading_.reset();
    if (stores_.workspace)
        stores_.workspace->keep(std::move(reading->span));
    if (reading->error || (reading->liveFrom && reading->drawing.error)) {
        const QString error = reading->error ? *reading->error : *reading->drawing.error;
        qCCritical(logWorkspace, "Lecture impossible : %s", qUtf8Printable(error));
        past_.reset();
        show(failed(reading->from, reading->to, error, clients()));
    } else if (reading->liveFrom) {
        // Only today's part changed: the rest of the drawing stays where it is.
        joinLive(drawing_, *past_, std::move(reading->drawing), filters_.templ);
        Q_EMIT drawn();
    } else {
        heldItems_ = reading->held;
        past_ = std::move(reading->past);
        ReportsDrawing drawing = std::move(reading->drawing);
        drawing.report.addHolidays();
        show(std::move(drawing));
    }
    // Publications that arrived during the read: one more computation; ticks
    // alone: one more reading of today.
    if (rerun_)
        schedule();
    else if (todayAfter_)
        scheduleToday();
}

void ReportsPageModel::show(ReportsDrawing drawing) {
    dropLater(std::exchange(drawing_, std::move(drawing)));
    ready_ = true;
    // A client that disappeared: the report already covers all clients.
    if (filters_.clientID && !drawing_.client && !drawing_.error)
        filters_.clientID.reset();
    Q_EMIT drawn();
}

void ReportsPageModel::setVisible(bool visible) {
    visible_ = visible;
    if (visible_ && stale_)
        schedule();
}

void ReportsPageModel::schedule() {
    if (!visible_) {
        stale_ = true;
        return;
    }
    if (reading_) {
        // The read under way is never cancelled by publications (a running
        // period's tracker publishes every few seconds); one more follows it.
        rerun_ = true;
        return;
    }
    if (pending_)
        return;
    pending_ = true;
    // Many publications in one turn of the event loop make one recomputation.
    QTimer::singleShot(0, this, [this] {
        if (pending_)
            recompute();
    });
}

void ReportsPageModel::trackerPublished() {
    // A period that ended before now, and is the one drawn, cannot change with
    // the current activity; one that runs into today changes only from today.
    // The span being read counts as the one drawn.
    const bool known = reading_ || (ready_ && !drawing_.error);
    if (known) {
        const double now = Clock::shared().now();
        const auto [from, to] =
            ReportPeriods::interval(filters_.period, now, filters_.customStart, filters_.customEnd);
        const double drawnFrom = reading_ ? reading_->from : drawing_.from;
        const double drawnTo = reading_ ? reading_->to : drawing_.to;
        if (from == drawnFrom && to == drawnTo) {
            if (to <= now)
                return;
            if (reading_ ? reading_->today || reading_->liveFrom : past_.has_value()) {
                scheduleToday();
                return;
            }
        }
    }
    schedule();
}

ReportsDrawing ReportsPageModel::failed(double from, double to, const QString& error,
                                        const std::vector<Client>& clients) {
    ReportsDrawing d;
    d.from = from;
    d.to = to;
    d.error = error;
    d.report = Report::build({}, from, to, std::nullopt, clients);
    return d;
}

ReportsDrawing ReportsPageModel::compute(const ReportsFilters& filters, double now, const Stores& stores) {
    const auto [from, to] = ReportPeriods::interval(filters.period, now, filters.customStart, filters.customEnd);
    std::vector<Client> clients;
    if (stores.projects)
        clients = stores.projects->clients();
    std::vector<Classified> items;
    std::optional<QString> error;
    if (stores.workspace) {
        items = stores.workspace->billedIn(from, to);
        error = stores.workspace->readError();
    }
    if (error)
        return failed(from, to, *error, clients);
    return build(filters, from, to, std::move(items), clients, stores.billing);
}

ReportsDrawing ReportsPageModel::build(const ReportsFilters& filters, double from, double to,
                                       std::vector<Classified> items, const std::vector<Client>& clients,
                                       BillingStore* billing) {
    BillingStatuses statuses;
    try {
        if (billing)
            statuses = billing->statuses(items);
    } catch (const DatabaseError& error) {
        ReportsDrawing d;
        d.from = from;
        d.to = to;
        d.error = error.description();
        d.client = clientOf(filters, clients);
        d.report = Report::build({}, from, to, d.client, clients);
        return d;
    }
    return build(filters, from, to, std::move(items), std::move(statuses), clients, billing);
}

ReportsDrawing ReportsPageModel::build(const ReportsFilters& filters, double from, double to,
                                       std::vector<Classified> items, BillingStatuses statuses,
                                       const std::vector<Client>& clients, BillingStore* billing) {
    ReportsDrawing d = tally(filters, from, to, std::move(items), std::move(statuses), clients, billing);
    d.report.addHolidays();
    return d;
}

ReportsDrawing ReportsPageModel::tally(const ReportsFilters& filters, double from, double to,
                                       std::vector<Classified> items, BillingStatuses statuses,
                                       const std::vector<Client>& clients, BillingStore* billing) {
    DrawingFold fold(filters, from, to, clients);
    fold.add(items, statuses);
    return fold.finish(billing);
}

std::optional<BillingStatus> ReportsPageModel::projectStatus(std::int64_t projectID, const Report& report,
                                                             const BillingStatuses& statuses) {
    const BillingStatuses all = projectStatuses(report, statuses);
    const auto found = all.find(projectID);
    return found == all.end() ? std::nullopt : std::optional(found->second);
}

BillingStatus ReportsPageModel::joinStatus(BillingStatus a, BillingStatus b) {
    if (a == b)
        return a;
    return a == BillingStatus::toBill || b == BillingStatus::toBill ? BillingStatus::toBill : BillingStatus::billed;
}

BillingStatuses ReportsPageModel::projectStatuses(const Report& report, const BillingStatuses& statuses) {
    BillingStatuses out;
    for (const ReportLine& line : report.lines)
        for (const std::int64_t id : line.activityIDs)
            if (const auto it = statuses.find(id); it != statuses.end()) {
                const auto [at, added] = out.try_emplace(line.project.id, it->second);
                if (!added)
                    at->second = joinStatus(at->second, it->second);
            }
    return out;
}

BillingStatuses ReportsPageModel::projectStatuses(const Report& report, const std::vector<StatusSet>& lineStatuses) {
    std::map<std::int64_t, StatusSet> sets;
    for (std::size_t i = 0; i < report.lines.size() && i < lineStatuses.size(); ++i)
        sets[report.lines[i].project.id].add(lineStatuses[i]);
    BillingStatuses out;
    for (const auto& [project, set] : sets)
        if (const std::optional<BillingStatus> status = set.joined())
            out.emplace(project, *status);
    return out;
}

QString ReportsPageModel::workingDaysText(const Report& report) {
    const int holidays = int(report.holidays.size());
    if (holidays == 0)
        return QString::number(report.workingDays);
    if (holidays == 1)
        return QCoreApplication::translate("Reports", "%1 · %2 férié").arg(report.workingDays).arg(holidays);
    return QCoreApplication::translate("Reports", "%1 · %2 fériés").arg(report.workingDays).arg(holidays);
}

std::vector<ReportFigure> ReportsPageModel::figures(const Report& report) {
    return {
        {QStringLiteral("calendar"), QStringLiteral("lavender"), say("Jours ouvrés"), workingDaysText(report)},
        {QStringLiteral("clock"), QStringLiteral("teal"), say("Heures actives"), Format::hours(report.active)},
        {QStringLiteral("checkmark.seal"), QStringLiteral("green"), say("Facturables"), Format::hours(report.billable)},
        {QStringLiteral("sun.max"), QStringLiteral("yellow"), say("Jours facturés"), ReportFormat::days(report.billedDays)},
        {Format::currencySignSymbol(Format::currency()), QStringLiteral("vospel"), say("Montant HT"),
         Format::euros(report.amountCents)},
    };
}

QStringList ReportsPageModel::holidayPills(const Report& report) {
    QStringList pills;
    const QLocale locale = reportLocale();
    for (const Holiday& holiday : report.holidays)
        pills << locale.toString(holiday.date, QStringLiteral("ddd d MMM")) + QStringLiteral(" · ") + holiday.name;
    return pills;
}

QString ReportsPageModel::helpText(int missing, bool modelAvailable) {
    const QString model = modelAvailable ? say(" et rédigée sur cet ordinateur par le modèle local") : QString();
    return QCoreApplication::translate(
               "Reports", "Une phrase par jour et par projet, tirée de l'activité%1. %2 ligne%3 sans note\u202F; les "
                          "notes existantes sont conservées.")
        .arg(model)
        .arg(missing)
        .arg(missing == 1 ? QString() : QStringLiteral("s"));
}

QString ReportsPageModel::runMessage(int described) {
    if (described <= 0)
        return say("Pas assez d'activité à résumer");
    if (described == 1)
        return QCoreApplication::translate("Reports", "%1 ligne décrite").arg(described);
    return QCoreApplication::translate("Reports", "%1 lignes décrites").arg(described);
}

QString ReportsPageModel::lineCount(int rows) {
    return QCoreApplication::translate("Reports", "%1 ligne%2").arg(rows).arg(rows > 1 ? QStringLiteral("s") : QString());
}

QString ReportsPageModel::dayCount(int days) {
    return QCoreApplication::translate("Reports", "%1 jour%2 avec activité")
        .arg(days)
        .arg(days > 1 ? QStringLiteral("s") : QString());
}

QString ReportsPageModel::proposedName(const QString& prefix, const QString& client, const QString& suffix) {
    auto clean = [](QString text) {
        text.replace(QLatin1Char('/'), QLatin1Char('-'));
        text.remove(QChar(u'\0'));
        return text;
    };
    const QString head = clean(prefix);
    const QString tail = clean(suffix);
    QString middle = clean(client);
    const int room = maxNameBytes - int(head.toUtf8().size()) - int(tail.toUtf8().size());
    // Cut whole characters (never half a surrogate pair) until the name fits.
    while (!middle.isEmpty() && middle.toUtf8().size() > room) {
        middle.chop(1);
        if (!middle.isEmpty() && middle.back().isHighSurrogate())
            middle.chop(1);
    }
    return head + middle + tail;
}

QString ReportsPageModel::fileStem(const Report& report) {
    return proposedName(QStringLiteral("Orvalie — "), report.client ? report.client->name : say("Tous les clients"),
                        QStringLiteral(" — ") + ReportFormat::date(report.from));
}

QString ReportsPageModel::csvName(const Report& report) {
    return proposedName(QStringLiteral("Orvalie — "), report.client ? report.client->name : say("Tous les clients"),
                        QStringLiteral(" — ") + ReportFormat::date(report.from) + QStringLiteral(".csv"));
}

QString ReportsPageModel::dataName(ReportTemplate templ, const Report& report, const QString& type) {
    return proposedName(ReportTemplates::label(templ) + QStringLiteral(" — Orvalie — "),
                        report.client ? report.client->name : say("Tous les clients"),
                        QStringLiteral(" — ") + ReportFormat::date(report.from) + QLatin1Char('.') + type);
}

QString ReportsPageModel::pdfName(const Report& report) {
    return proposedName(say("Relevé") + QStringLiteral(" — Orvalie — "),
                        report.client ? report.client->name : say("Tous les clients"),
                        QStringLiteral(" — ") + ReportFormat::date(report.from) + QStringLiteral(".pdf"));
}

QByteArray ReportsPageModel::csvBytes(ReportTemplate templ, const Report& report, const ReportTable& table,
                                      DurationStyle style) {
    const QString text = templ == ReportTemplate::statement ? CSVExport::summary(report) : TableExport::csv(table, style);
    return text.toUtf8();
}

QByteArray ReportsPageModel::dataBytes(const QString& type, const Report& report, const ReportTable& table,
                                       DurationStyle style) {
    if (type == QLatin1String("xlsx"))
        return TableExport::xlsx(table, style);
    if (type == QLatin1String("html"))
        return TableExport::html(table, style).toUtf8();
    if (type == QLatin1String("json"))
        return TableExport::json(table, report);
    return {};
}

ReportExport ReportsPageModel::csvExport() {
    const ReportsDrawing& d = drawing();
    if (d.error || !ready_)
        return {};
    return {csvName(d.report), QStringLiteral("csv"), csvBytes(filters_.templ, d.report, d.table, filters_.durationStyle)};
}

ReportExport ReportsPageModel::dataExport(const QString& type) {
    const ReportsDrawing& d = drawing();
    if (d.error || !ready_)
        return {};
    return {dataName(filters_.templ, d.report, type), type, dataBytes(type, d.report, d.table, filters_.durationStyle)};
}

QString ReportsPageModel::pdfName() { return pdfName(drawing().report); }

void ReportsPageModel::markPaid(const std::vector<std::int64_t>& ids) {
    if (stores_.billing && !ids.empty() && !drawing().error)
        stores_.billing->mark(ids, BillingStatus::paid, std::nullopt);
}

void ReportsPageModel::markBilled(const std::vector<std::int64_t>& ids, const QString& invoice) {
    if (stores_.billing && !ids.empty() && !drawing().error)
        stores_.billing->mark(ids, BillingStatus::billed, invoice);
}

// The summarizer's own flag drops between the days of a run: the run counts until it ends.
bool ReportsPageModel::describing() const { return running_ || summarizer_->working(); }

void ReportsPageModel::describeMissing() {
    if (!stores_.catalog || describing())
        return;
    const ReportsDrawing& d = drawing();
    if (d.error || !ready_)
        return;
    // The run keeps the report it started with, whatever the filters become;
    // the drawing keeps no items, so each day's are read when its turn comes:
    // the kept items that start on it, from those billed from the day its run
    // of work began, however many midnights that run went on over, and those
    // billed on it, the later rows of its lines that take their phrase.
    QPointer<ReportsPageModel> self(this);
    running_ = true;
    Q_EMIT describingChanged();
    const auto dayItems = [filters = filters_, from = d.from, to = d.to, client = d.client, stores = stores_](double day) {
        if (!stores.workspace)
            return std::vector<Classified>();
        const ProgramCalendar cal = Format::calendar();
        const double billedFrom = std::max(from, runDay(*stores.workspace, cal.startOfDay(day), from));
        std::vector<Classified> items = stores.workspace->billedIn(billedFrom, std::min(to, cal.endOfDay(day)));
        BillingStatuses statuses;
        if (stores.billing && keptStatus(filters.statusFilter)) {
            try {
                statuses = stores.billing->statuses(items);
            } catch (const DatabaseError&) {
                return std::vector<Classified>();
            }
        }
        std::erase_if(items, [&](const Classified& item) {
            return !(cal.isSameDay(item.activity.start, day) || cal.isSameDay(item.billedAt(), day)) ||
                   (client && !(item.project && item.project->clientID && *item.project->clientID == client->id)) ||
                   !passes(filters.statusFilter, item, statuses);
        });
        return items;
    };
    summarizer_->describeMissing(d.report.lines, dayItems, *stores_.catalog, [self](int count) {
        if (!self)
            return;
        self->running_ = false;
        self->described_ = runMessage(count);
        Q_EMIT self->describingChanged();
        Q_EMIT self->drawn();
    });
}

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
#include <atomic>
#include <set>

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
    ReportsFilters filters;
    std::vector<Client> clients;
    Workspace::SpanRead span;
    std::atomic<bool> cancel{false};
    ReportsDrawing drawing;
    std::optional<QString> error;

    void run() {
        try {
            Database db(span.path, Database::ReadOnly{});
            db.execute(QStringLiteral("BEGIN"));
            std::vector<Classified> items = span.billedIn(db, from, to, &cancel);
            if (!cancel) {
                BillingStore billing(&db);
                BillingStatuses statuses = billing.statuses(items);
                if (!cancel)
                    drawing = tally(filters, from, to, std::move(items), std::move(statuses), clients, &billing);
            }
            db.execute(QStringLiteral("COMMIT"));
        } catch (const DatabaseError& e) {
            drawing = {};
            error = e.description();
        }
    }
};

ReportsPageModel::~ReportsPageModel() {
    stopReading();
    // A worker stops at its next day once cancelled; closing the page never waits for a whole read.
    for (const QPointer<QThread>& worker : workers_)
        if (worker)
            worker->wait();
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
    ++recomputations_;
    stopReading();
    const std::uint64_t serial = ++serial_;
    const double now = Clock::shared().now();
    const auto [from, to] = ReportPeriods::interval(filters_.period, now, filters_.customStart, filters_.customEnd);
    std::optional<Workspace::SpanRead> span;
    if (stores_.workspace) {
        const auto [readFrom, readTo] = stores_.workspace->billingSpan(from, to);
        span = stores_.workspace->spanRead(readFrom, readTo);
    }
    if (!span) {
        show(compute(filters_, now, stores_));
        return;
    }
    auto reading = std::make_shared<Reading>();
    reading->from = from;
    reading->to = to;
    reading->filters = filters_;
    reading->clients = clients();
    reading->span = std::move(*span);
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

void ReportsPageModel::deliver(std::uint64_t serial, std::shared_ptr<Reading> reading) {
    if (serial != serial_)
        return;  // replaced by a newer computation
    reading_.reset();
    if (stores_.workspace)
        stores_.workspace->keep(std::move(reading->span));
    if (reading->error) {
        qCCritical(logWorkspace, "Lecture impossible : %s", qUtf8Printable(*reading->error));
        show(failed(reading->from, reading->to, *reading->error, clients()));
    } else {
        ReportsDrawing drawing = std::move(reading->drawing);
        drawing.report.addHolidays();
        show(std::move(drawing));
    }
    // Publications that arrived during the read: one more computation.
    if (rerun_)
        schedule();
}

void ReportsPageModel::show(ReportsDrawing drawing) {
    // A year's drawing holds a hundred thousand items: the one replaced goes
    // on a worker, which frees it there.
    auto replaced = std::make_shared<ReportsDrawing>(std::exchange(drawing_, std::move(drawing)));
    QThreadPool::globalInstance()->start([replaced = std::move(replaced)]() mutable { replaced.reset(); });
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
    // the current activity.
    // The span being read counts as the one drawn.
    const bool known = reading_ || (ready_ && !drawing_.error);
    if (known) {
        const double now = Clock::shared().now();
        const auto [from, to] =
            ReportPeriods::interval(filters_.period, now, filters_.customStart, filters_.customEnd);
        const double drawnFrom = reading_ ? reading_->from : drawing_.from;
        const double drawnTo = reading_ ? reading_->to : drawing_.to;
        if (from == drawnFrom && to == drawnTo && to <= now)
            return;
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
    ReportsDrawing d;
    d.from = from;
    d.to = to;
    d.client = clientOf(filters, clients);
    d.statuses = std::move(statuses);

    // The bar's items: all of them without a client (never copied: a year holds
    // a hundred thousand), else the client's.
    std::vector<Classified> clientItems;
    if (d.client)
        for (const Classified& item : items)
            if (item.project && item.project->clientID && *item.project->clientID == d.client->id)
                clientItems.push_back(item);
    const std::vector<Classified>& billingItems = d.client ? clientItems : items;
    d.totals = BillingTotals::compute(billingItems, d.statuses, d.from, d.to);
    for (const Classified& item : billingItems) {
        const auto found = d.statuses.find(item.id());
        if (found == d.statuses.end())
            continue;
        if (found->second == BillingStatus::toBill)
            d.toBill.push_back(item.id());
        if (found->second == BillingStatus::toBill || found->second == BillingStatus::billed)
            d.unpaid.push_back(item.id());
    }

    std::vector<Classified> kept;
    std::optional<ReportShare> share;
    if (filters.statusFilter == StatusFilter::all) {
        kept = std::move(items);
    } else {
        // Each day of the kept status is priced as the bar prices it: its share
        // of the whole day, whatever status the rest of the day has.
        share = ReportShare{BillingTotals::shareIndex(*keptStatus(filters.statusFilter)),
                            BillingTotals::daySeconds(items, d.statuses)};
        for (Classified& item : items)
            if (passes(filters.statusFilter, item, d.statuses))
                kept.push_back(std::move(item));
    }
    d.report = Report::tally(std::move(kept), d.from, d.to, d.client, clients, share);

    try {
        d.table = ReportTable::make(filters.templ, d.report, d.statuses, billing);
    } catch (const DatabaseError& error) {
        // Never a bar whose amounts the page cannot stand behind.
        d.error = error.description();
        d.totals = {};
        d.toBill.clear();
        d.unpaid.clear();
        return d;
    }
    d.missing = int(std::count_if(d.report.lines.begin(), d.report.lines.end(),
                                  [](const ReportLine& line) { return line.notes.isEmpty(); }));
    return d;
}

std::optional<BillingStatus> ReportsPageModel::projectStatus(std::int64_t projectID, const Report& report,
                                                             const BillingStatuses& statuses) {
    std::set<BillingStatus> found;
    for (const ReportLine& line : report.lines) {
        if (line.project.id != projectID)
            continue;
        for (const std::int64_t id : line.activityIDs) {
            const auto it = statuses.find(id);
            if (it != statuses.end())
                found.insert(it->second);
        }
    }
    if (found.empty())
        return std::nullopt;
    if (found.size() == 1)
        return *found.begin();
    if (found.count(BillingStatus::toBill))
        return BillingStatus::toBill;
    return BillingStatus::billed;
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
    // The run keeps the report it started with, whatever the filters become.
    const Report report = d.report;
    QPointer<ReportsPageModel> self(this);
    running_ = true;
    Q_EMIT describingChanged();
    summarizer_->describeMissing(report.lines, report.items, *stores_.catalog, [self](int count) {
        if (!self)
            return;
        self->running_ = false;
        self->described_ = runMessage(count);
        Q_EMIT self->describingChanged();
        Q_EMIT self->drawn();
    });
}

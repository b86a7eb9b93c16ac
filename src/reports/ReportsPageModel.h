#pragma once
#include "reports/Report.h"
#include "reports/ReportPeriod.h"
#include "reports/ReportTable.h"
#include "reports/ReportTemplate.h"
#include "storage/BillingStatus.h"
#include "storage/BillingTotals.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ActivityTracker;
class BillingStore;
class Catalog;
class DaySummarizer;
class ProjectStore;
class Workspace;

// The filters of the reports page: the only state it keeps.
struct ReportsFilters {
    ReportPeriod period = ReportPeriod::thisMonth;
    std::optional<std::int64_t> clientID;
    double customStart = 0;  // a day of the custom period (any time in it)
    double customEnd = 0;
    ReportTemplate templ = ReportTemplate::statement;
    StatusFilter statusFilter = StatusFilter::all;
    DurationStyle durationStyle = DurationStyle::decimal;
};

// Everything one drawing of the reports page shows, computed from the stores.
struct ReportsDrawing {
    double from = 0;
    double to = 0;  // exclusive
    std::optional<Client> client;
    // A failed read: the page shows it in place of figures and tables, and
    // offers neither exports nor billing actions.
    std::optional<QString> error;
    // Of the items passing the status filter, without the items themselves: a
    // long period's are folded into it a slice at a time and dropped.
    Report report;
    ReportTable table;
    BillingTotals totals;               // of the billing items, whatever the filter
    std::vector<std::int64_t> toBill;   // what "Marquer comme facturé…" marks
    std::vector<std::int64_t> unpaid;   // what "Marquer comme payé" marks
    int missing = 0;                    // report lines without notes
    BillingStatuses projectStatuses;    // by project id: the status its pill shows (projectStatus())
};

// One figure card of the page.
struct ReportFigure {
    QString symbol;
    QString accent;  // a Palette colour name
    QString label;
    QString value;
    bool operator==(const ReportFigure&) const = default;
};

// One file the page offers to save: its proposed name, its extension and the
// bytes to write (made before the save dialog opens).
struct ReportExport {
    QString name;
    QString type;
    QByteArray bytes;  // empty: the writer failed
};

// The headless side of the "Rapports" page: filters, one computation per
// drawing, the texts and the exports. Views only show it and forward.
class ReportsPageModel : public QObject {
    Q_OBJECT
public:
    struct Stores {
        Workspace* workspace = nullptr;
        ProjectStore* projects = nullptr;
        BillingStore* billing = nullptr;
        ActivityTracker* tracker = nullptr;
        Catalog* catalog = nullptr;
    };

    ReportsPageModel(const Stores& stores, ReportTemplate templ, QObject* parent = nullptr);
    ~ReportsPageModel() override;

    const ReportsFilters& filters() const { return filters_; }
    // The clients of the picker, in the store's order.
    std::vector<Client> clients() const;
    void setFilters(const ReportsFilters& filters);
    void setPeriod(ReportPeriod period);
    void setClientID(std::optional<std::int64_t> id);
    void setCustomStart(double day);
    void setCustomEnd(double day);
    void setTemplate(ReportTemplate templ);
    void setStatusFilter(StatusFilter filter);
    // Stored at once in `reportDurationStyle`.
    void setDurationStyle(DurationStyle style);

    // The last drawing; its computation starts on first use. Until a drawing
    // read from a file arrives it is empty (`ready()` is false).
    const ReportsDrawing& drawing();
    bool ready() const { return ready_; }
    // Computes the drawing again. Items read from a file are read, with their
    // billing statuses, and made into the drawing on a worker thread: the
    // current drawing stays until the new one arrives (`drawn`), and the main
    // thread only adds the holidays. Without a file (demonstration data, a database
    // in memory) the drawing is made at once.
    void recompute();
    // Whether a worker is reading for the next drawing.
    bool computing() const { return bool(reading_); }
    // The most items the last whole reading held at once: about a month's, however long the period.
    std::size_t heldItems() const { return heldItems_; }
    // The days a reading reads at a time.
    static constexpr int sliceDays = 31;
    int recomputations() const { return recomputations_; }

    // Recomputes only while visible; a publication while hidden waits for showing.
    void setVisible(bool visible);
    bool visible() const { return visible_; }

    // Billing actions; their results reach the main window through the store's write error.
    void markPaid(const std::vector<std::int64_t>& ids);
    void markBilled(const std::vector<std::int64_t>& ids, const QString& invoice);

    // The description run on the report it starts with; `described` is set when
    // it ends, unless the model is gone by then.
    void describeMissing();
    bool describing() const;
    const std::optional<QString>& described() const { return described_; }

    // The exports of the current drawing (none while a read failed).
    ReportExport csvExport();
    ReportExport dataExport(const QString& type);  // "xlsx", "html" or "json"
    QString pdfName();

    // One drawing from the stores, read on this thread, without the model's own state.
    static ReportsDrawing compute(const ReportsFilters& filters, double now, const Stores& stores);
    // The same from items already read for [from, to); their statuses are read from `billing`.
    static ReportsDrawing build(const ReportsFilters& filters, double from, double to, std::vector<Classified> items,
                                const std::vector<Client>& clients, BillingStore* billing);
    // The same with the statuses already read (a worker's); `billing` gives the
    // statement's invoice numbers.
    static ReportsDrawing build(const ReportsFilters& filters, double from, double to, std::vector<Classified> items,
                                BillingStatuses statuses, const std::vector<Client>& clients, BillingStore* billing);
    // The same without the working days and holidays (Report::tally): what a
    // worker thread makes, with a billing store on its own connection.
    static ReportsDrawing tally(const ReportsFilters& filters, double from, double to, std::vector<Classified> items,
                                BillingStatuses statuses, const std::vector<Client>& clients, BillingStore* billing);
    // One status of the project's activities: that one; several with "to
    // bill": to bill; several without: billed; none known: none.
    static std::optional<BillingStatus> projectStatus(std::int64_t projectID, const Report& report,
                                                      const BillingStatuses& statuses);
    // The same for every project of the report, by project id, in one pass.
    static BillingStatuses projectStatuses(const Report& report, const BillingStatuses& statuses);
    // The same from the statuses of each line's activities, in the lines' order.
    static BillingStatuses projectStatuses(const Report& report, const std::vector<StatusSet>& lineStatuses);
    // The status of activities of statuses `a` and `b` together, as projectStatus() tells it.
    static BillingStatus joinStatus(BillingStatus a, BillingStatus b);
    static std::vector<ReportFigure> figures(const Report& report);
    // "12", "12 · 1 férié", "11 · 2 fériés".
    static QString workingDaysText(const Report& report);
    // "jeu. 11 nov. · Armistice 1918" in the report locale.
    static QStringList holidayPills(const Report& report);
    static QString helpText(int missing, bool modelAvailable);
    static QString runMessage(int described);
    static QString lineCount(int rows);
    static QString dayCount(int days);
    static QString fileStem(const Report& report);
    static QString csvName(const Report& report);
    static QString dataName(ReportTemplate templ, const Report& report, const QString& type);
    static QString pdfName(const Report& report);
    // "/" as "-", NUL dropped, the client part cut so the name fits in 255 bytes.
    static QString proposedName(const QString& prefix, const QString& client, const QString& suffix);
    static QByteArray csvBytes(ReportTemplate templ, const Report& report, const ReportTable& table,
                               DurationStyle style);
    static QByteArray dataBytes(const QString& type, const Report& report, const ReportTable& table,
                                DurationStyle style);

Q_SIGNALS:
    void drawn();
    void describingChanged();

private:
    struct Reading;
    // What a drawing of a period running into today holds before `split`,
    // which today's recording cannot change: a tick reads and tallies the
    // period from `split` alone and puts it in place of the drawing's former one.
    struct Past {
        double from = 0;
        double to = 0;
        double today = 0;  // the day the drawing was read on
        double split = 0;  // today's start, or that of an earlier day whose run goes on into it
        std::size_t lines = 0, daily = 0, toBill = 0, unpaid = 0;
        std::vector<ReportProjectRow> projects;
        double active = 0, billable = 0, billedDays = 0;
        std::int64_t amountCents = 0;
        BillingTotals totals;
        int missing = 0;
        BillingStatuses projectStatuses;
        ReportTable table;
    };
    // `live`, the drawing from past.split, in place of the one `whole` holds.
    static void joinLive(ReportsDrawing& whole, Past& past, ReportsDrawing live, ReportTemplate templ);
    // The drawing of past.from to past.to from its parts before and after past.split.
    static ReportsDrawing join(ReportsDrawing before, ReportsDrawing live, ReportTemplate templ, Past& past);
    void scheduleToday();
    void updateToday();
    void start(const std::shared_ptr<Reading>& reading);
    void change(const std::function<void(ReportsFilters&)>& edit);
    void schedule();
    void trackerPublished();
    // A failed read: the error in place of everything the page offers.
    static ReportsDrawing failed(double from, double to, const QString& error, const std::vector<Client>& clients);
    void show(ReportsDrawing drawing);
    void deliver(std::uint64_t serial, std::shared_ptr<Reading> reading);
    void stopReading();

    Stores stores_;
    ReportsFilters filters_;
    ReportsDrawing drawing_;
    bool computed_ = false;  // a computation was started
    bool ready_ = false;     // a drawing arrived
    std::uint64_t serial_ = 0;
    std::shared_ptr<Reading> reading_;  // the worker's, while it reads
    bool rerun_ = false;                // a publication arrived during the read
    bool todayAfter_ = false;           // a tick arrived during the read
    bool todayPending_ = false;
    std::optional<Past> past_;          // of the drawing shown, when today's part can be read alone
    std::vector<QPointer<QThread>> workers_;
    bool pending_ = false;
    bool visible_ = true;
    bool stale_ = false;
    int recomputations_ = 0;
    std::size_t heldItems_ = 0;
    DaySummarizer* summarizer_ = nullptr;
    std::optional<QString> described_;
    bool running_ = false;  // a description run, from its start to its message
};

#pragma once
#include "classification/Insights.h"
#include "focus/Holidays.h"
#include "storage/BillingStatus.h"
#include "storage/BillingTotals.h"
#include "storage/Classified.h"
#include "storage/Project.h"
#include "storage/ProgramCalendar.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The time of one project on one day, as a report line bills it.
struct ReportLine {
    double day = 0;  // start of the day (program calendar) the line's items start on
    Project project;
    std::optional<Client> client;  // absent without client or when it is not in the list
    double seconds = 0;
    double days = 0;  // billed days
    std::int64_t amountCents = 0;
    QStringList notes;                      // distinct notes, in the order first met
    std::vector<std::int64_t> activityIDs;  // in item order, one per item

    // The day in its shortest exact decimal form with a fractional part, "-", the project id.
    QString id() const;
    // The notes joined by " ; " with plain spaces, as every file writes them.
    QString notesText() const { return notes.join(QStringLiteral(" ; ")); }
    bool operator==(const ReportLine&) const = default;
};

// One project's totals over a report: the sums of its lines.
struct ReportProjectRow {
    Project project;
    std::optional<Client> client;  // as resolved for the project's first line
    double seconds = 0;
    double days = 0;
    std::int64_t amountCents = 0;
    std::int64_t id() const { return project.id; }
    bool operator==(const ReportProjectRow&) const = default;
};

// The items of a report that keeps one billing status, with the seconds of
// every status of their days: each line then gets its status's share of its
// day's one price, as the billing bar shares it.
struct ReportShare {
    int index = 0;  // BillingTotals::shareIndex() of the kept status
    BillingTotals::DaySeconds seconds;
};

// The summary of one period for one client or for all: one line per day and
// project, priced day by day, with project totals, daily totals and the working
// days and holidays of the span. A plain value, rebuilt on every drawing.
struct Report {
    double from = 0;
    double to = 0;  // exclusive
    std::optional<Client> client;
    std::vector<ReportLine> lines;          // by day, client name, project name
    std::vector<ReportProjectRow> projects; // largest seconds first
    std::vector<DayTotal> daily;            // one per day of the span, at least one
    std::vector<Classified> items;          // the kept items, in the caller's order
    double active = 0;
    double billable = 0;
    double billedDays = 0;
    std::int64_t amountCents = 0;
    int workingDays = 0;
    HolidayList holidays;  // the span's holidays that fall on a weekday

    // Sums the items the caller read for [from, to); filters nothing by date.
    // With a client, only the items of that client's projects are kept. Idle
    // items and items without project make no line. A `from` before 2000 is an
    // open-ended period: its days start with the earliest kept item.
    // The items are taken by value: a caller done with them moves them in.
    static Report build(std::vector<Classified> items, double from, double to, const std::optional<Client>& client,
                        const std::vector<Client>& clients);
    // build() in two steps: everything but the working days and holidays,
    // which reads no preference and may run on any thread, then those, which
    // read the holiday preferences and run on the main thread.
    // With a share, each line is priced as its status's share of its day.
    static Report tally(std::vector<Classified> items, double from, double to, const std::optional<Client>& client,
                        const std::vector<Client>& clients, const std::optional<ReportShare>& share = std::nullopt);
    void addHolidays();

    // tally() one item at a time, in the items' order, without keeping them:
    // a long period's items need never be held together.
    class Tally;

    // "du 1er octobre au 31 octobre 2026", "le 5 mars 2025"; in English
    // "October 1 – 31, 2026", "March 5, 2025" as the English locale orders them.
    QString periodLabel() const;
};

class Report::Tally {
public:
    Tally(double from, double to, const std::optional<Client>& client, const std::vector<Client>& clients);
    // Whether the item is kept (with a client, only its projects' items are).
    // Its status, when given, joins those of its line (lineStatuses()).
    bool add(const Classified& item, std::optional<BillingStatus> status = std::nullopt);
    // The end of the span, when known only once its items are added.
    void setTo(double to) { report_.to = to; }
    // The report without its items (`items` stays empty), priced with the share when given.
    Report finish(const std::optional<ReportShare>& share = std::nullopt);
    // After finish(): the statuses of each line's activities, in the lines' order.
    const std::vector<StatusSet>& lineStatuses() const { return statuses_; }

private:
    Report report_;
    std::vector<Client> clients_;
    ProgramCalendar calendar_;
    double earliest_;
    QHash<double, DayTotal> days_;  // by start of day, as met
    QHash<QPair<double, std::int64_t>, std::size_t> lineOf_;
    std::vector<StatusSet> statuses_;  // one per line
    double dayStart_ = 0, dayEnd_ = -1;
    DayTotal* dayTotal_ = nullptr;
};

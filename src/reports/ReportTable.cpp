#include "reports/ReportTable.h"

#include "classification/Catalog.h"
#include "classification/Insights.h"
#include "reports/Report.h"
#include "reports/ReportTexts.h"
#include "storage/BillingStore.h"
#include "storage/Format.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>

namespace {

StatusSet statusesOf(const ReportLine& line, const BillingStatuses& statuses) {
    StatusSet found;
    for (const std::int64_t id : line.activityIDs)
        if (const auto it = statuses.find(id); it != statuses.end())
            found.add(it->second);
    return found;
}

QString clientName(const std::optional<Client>& client) { return client ? client->name : QString(); }

QString subtitleOf(const Report& report) {
    return (report.client ? report.client->name : Reports::tr("Tous les clients")) + QStringLiteral(" — ") +
           report.periodLabel();
}

void statementTotals(ReportTable& t, const Report& report, double seconds) {
    t.totals = std::vector<TableCell>{
        TableCell::makeText(Reports::tr("Total")), {}, {}, {}, TableCell::makeDuration(seconds),
        TableCell::makeNumber(report.billedDays),  {}, {}, {}, TableCell::makeMoney(report.amountCents)};
}

void statement(ReportTable& t, const Report& report, const std::vector<StatusSet>& lineStatuses,
               BillingStore* billing) {
    t.title = Reports::tr("Relevé d'activité");
    t.headers = {Reports::tr("Date"),  Reports::tr("Client"),    Reports::tr("Projet"), Reports::tr("Description"),
                 Reports::tr("Durée"), Reports::tr("Jours"),     Reports::tr("Statut"), Reports::tr("Facture"),
                 Reports::tr("Taux"),  Reports::tr("Montant HT")};
    double seconds = 0;
    t.rows.reserve(report.lines.size());
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        const ReportLine& line = report.lines[i];
        seconds += line.seconds;
        const Project& p = line.project;
        const std::optional<BillingStatus> status = i < lineStatuses.size() ? lineStatuses[i].joined() : std::nullopt;
        const QStringList invoices = billing ? billing->invoices(line.activityIDs) : QStringList();
        t.rows.push_back({
            TableCell::makeDate(line.day),
            TableCell::makeText(clientName(line.client)),
            TableCell::makeText(p.name),
            TableCell::makeText(line.notesText()),
            TableCell::makeDuration(line.seconds),
            p.billable ? TableCell::makeNumber(line.days) : TableCell::makeEmpty(),
            TableCell::makeText(status ? Billing::label(*status) : QString()),
            TableCell::makeText(invoices.join(QStringLiteral(", "))),
            p.rateCents >= 1 ? TableCell::makeText(Format::plainSpaces(p.rateLabel())) : TableCell::makeEmpty(),
            p.billable ? TableCell::makeMoney(line.amountCents) : TableCell::makeEmpty(),
        });
    }
    statementTotals(t, report, seconds);
}

void timesheet(ReportTable& t, const Report& report) {
    const std::vector<ReportTable::Column> columns = ReportTable::timesheetColumns(report);
    struct Entry {
        QString label;
        double total = 0;
        std::vector<double> sums;
    };
    std::vector<Entry> entries;
    QHash<std::int64_t, std::size_t> entryOf;
    for (const ReportLine& line : report.lines) {
        // The first column holding the day; the first column when none does.
        auto it = std::upper_bound(columns.begin(), columns.end(), line.day,
                                   [](double day, const ReportTable::Column& c) { return day < c.start; });
        std::size_t column = 0;
        if (it != columns.begin()) {
            const auto candidate = std::prev(it);
            if (candidate->end > line.day)
                column = std::size_t(candidate - columns.begin());
        }
        auto found = entryOf.constFind(line.project.id);
        if (found == entryOf.constEnd()) {
            Entry e;
            e.label = line.client ? line.client->name + QStringLiteral(" › ") + line.project.name : line.project.name;
            e.sums.assign(columns.size(), 0);
            entries.push_back(std::move(e));
            found = entryOf.insert(line.project.id, entries.size() - 1);
        }
        Entry& e = entries[*found];
        e.sums[column] += line.seconds;
        e.total += line.seconds;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.total > b.total; });

    t.title = Reports::tr("Feuille de temps");
    t.headers << Reports::tr("Projet");
    for (const ReportTable::Column& c : columns)
        t.headers << c.label;
    t.headers << Reports::tr("Total");
    std::vector<double> columnSums(columns.size(), 0);
    for (const Entry& e : entries) {
        std::vector<TableCell> row{TableCell::makeText(e.label)};
        row.reserve(columns.size() + 2);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            row.push_back(e.sums[i] > 0 ? TableCell::makeDuration(e.sums[i]) : TableCell::makeEmpty());
            columnSums[i] += e.sums[i];
        }
        row.push_back(TableCell::makeDuration(e.total));
        t.rows.push_back(std::move(row));
    }
    std::vector<TableCell> totals{TableCell::makeText(Reports::tr("Total"))};
    double all = 0;
    for (double s : columnSums) {
        totals.push_back(s > 0 ? TableCell::makeDuration(s) : TableCell::makeEmpty());
        all += s;
    }
    totals.push_back(TableCell::makeDuration(all));
    t.totals = std::move(totals);
}

void detailTotals(ReportTable& t) {
    double all = 0;
    for (const std::vector<TableCell>& row : t.rows)
        all += row[4].value;
    t.totals =
        std::vector<TableCell>{TableCell::makeText(Reports::tr("Total")), {}, {}, {}, TableCell::makeDuration(all)};
}

QString detailWord(int kind) {
    switch (kind) {
    case 0: return Reports::tr("Privé");
    case 1: return Reports::tr("Site");
    case 2: return Reports::tr("Document");
    case 3: return Reports::tr("Hors ordinateur");
    }
    return Reports::tr("Appli");
}

enum DetailKind { privateKind, site, document, away, app };

}

void ReportTable::Detail::add(const Classified& item) {
    const Activity& a = item.activity;
    if (a.kind == Activity::Kind::idle)
        return;
    int kind;
    QString name;
    if (a.kind == Activity::Kind::privateTime) {
        kind = privateKind;
        name = detailWord(privateKind);
    } else if (a.domain && !a.domain->isEmpty()) {
        kind = site;
        name = *a.domain;
    } else if (a.path && !a.path->isEmpty()) {
        kind = document;
        name = Insights::documentName(*a.path);
    } else {
        kind = a.kind == Activity::Kind::manual ? away : app;
        name = a.appName;
    }
    Key key{kind, name, item.project ? item.project->id : 0};
    auto found = groupOf_.constFind(key);
    if (found == groupOf_.constEnd()) {
        groups_.push_back(Group{kind, std::move(name), item.category ? Catalog::displayName(*item.category) : QString(),
                                item.project ? item.project->name : QString(), 0});
        found = groupOf_.insert(std::move(key), groups_.size() - 1);
    }
    groups_[*found].seconds += Insights::seconds(item);
}

namespace {

void detail(ReportTable& t, std::vector<ReportTable::Detail::Group> groups) {
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.seconds > b.seconds; });
    t.title = Reports::tr("Détail par appli, site et document");
    t.headers = {Reports::tr("Type"), Reports::tr("Appli, site ou document"), Reports::tr("Catégorie"),
                 Reports::tr("Projet"), Reports::tr("Durée")};
    for (const auto& g : groups)
        t.rows.push_back({TableCell::makeText(detailWord(g.kind)), TableCell::makeText(g.name),
                          TableCell::makeText(g.category), TableCell::makeText(g.project),
                          TableCell::makeDuration(g.seconds)});
    detailTotals(t);
}

// Two spans' detail rows as one: a group of both spans (same kind, name and
// project) keeps the first span's place and category, with both durations.
void joinDetail(ReportTable& t, const ReportTable& past, const ReportTable& live) {
    t.rows = past.rows;
    QHash<QStringList, std::size_t> rowOf;
    const auto key = [](const std::vector<TableCell>& row) {
        return QStringList{row[0].text, row[1].text, row[3].text};
    };
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        rowOf.insert(key(t.rows[i]), i);
    for (const std::vector<TableCell>& row : live.rows) {
        const auto found = rowOf.constFind(key(row));
        if (found == rowOf.constEnd()) {
            rowOf.insert(key(row), t.rows.size());
            t.rows.push_back(row);
        } else {
            t.rows[*found][4].value += row[4].value;
        }
    }
    std::stable_sort(t.rows.begin(), t.rows.end(),
                     [](const auto& a, const auto& b) { return a[4].value > b[4].value; });
    detailTotals(t);
}

void notes(ReportTable& t, const Report& report) {
    t.title = Reports::tr("Notes et descriptions");
    t.headers = {Reports::tr("Date"), Reports::tr("Client"), Reports::tr("Projet"), Reports::tr("Notes"),
                 Reports::tr("Durée")};
    for (const ReportLine& line : report.lines) {
        if (line.notes.isEmpty())
            continue;
        t.rows.push_back({TableCell::makeDate(line.day), TableCell::makeText(clientName(line.client)),
                          TableCell::makeText(line.project.name),
                          TableCell::makeText(line.notesText()),
                          TableCell::makeDuration(line.seconds)});
    }
}

}

ReportTable ReportTable::make(ReportTemplate t, const Report& report, const BillingStatuses& statuses,
                              BillingStore* billing) {
    std::vector<StatusSet> lineStatuses;
    if (t == ReportTemplate::statement) {
        lineStatuses.reserve(report.lines.size());
        for (const ReportLine& line : report.lines)
            lineStatuses.push_back(statusesOf(line, statuses));
    }
    return make(t, report, lineStatuses, nullptr, billing);
}

ReportTable ReportTable::make(ReportTemplate t, const Report& report, const std::vector<StatusSet>& lineStatuses,
                              const Detail* folded, BillingStore* billing) {
    ReportTable table;
    table.subtitle = subtitleOf(report);
    switch (t) {
    case ReportTemplate::statement: statement(table, report, lineStatuses, billing); break;
    case ReportTemplate::timesheet: timesheet(table, report); break;
    case ReportTemplate::detail:
        if (folded) {
            detail(table, folded->groups());
        } else {
            Detail groups;
            for (const Classified& item : report.items)
                groups.add(item);
            detail(table, groups.groups());
        }
        break;
    case ReportTemplate::notes: notes(table, report); break;
    }
    return table;
}

ReportTable ReportTable::join(ReportTemplate t, const ReportTable& past, const ReportTable& live,
                              const Report& whole, ReportTable&& earlier) {
    if (t == ReportTemplate::timesheet)
        return make(t, whole, {}, nullptr);  // its columns and sums come from the lines alone
    ReportTable table;
    table.title = live.title;
    table.headers = live.headers;
    table.subtitle = subtitleOf(whole);
    if (t == ReportTemplate::detail) {
        joinDetail(table, past, live);
        return table;
    }
    if (earlier.rows.size() >= past.rows.size()) {
        table.rows = std::move(earlier.rows);
        table.rows.erase(table.rows.begin() + std::ptrdiff_t(past.rows.size()), table.rows.end());
    } else {
        table.rows = past.rows;
    }
    table.rows.insert(table.rows.end(), live.rows.begin(), live.rows.end());
    if (t == ReportTemplate::statement) {
        double seconds = 0;
        for (const ReportLine& line : whole.lines)
            seconds += line.seconds;
        statementTotals(table, whole, seconds);
    }
    return table;
}

std::optional<BillingStatus> ReportTable::lineStatus(const ReportLine& line, const BillingStatuses& statuses) {
    return statusesOf(line, statuses).joined();
}

std::vector<ReportTable::Column> ReportTable::timesheetColumns(const Report& report) {
    const ProgramCalendar cal = Format::calendar();
    const qint64 n = std::max<qint64>(0, cal.daysBetween(report.from, report.to));
    std::vector<Column> columns;
    if (n <= 7) {
        for (qint64 i = 0; i < std::max<qint64>(n, 1); ++i) {
            const double start = cal.addDays(report.from, i);
            columns.push_back({start, cal.addDays(start, 1), Format::shortDay(start)});
        }
        return columns;
    }
    double cursor = report.from;
    while (cursor < report.to) {
        const double end = std::min(cal.addDays(cal.startOfWeek(cursor), 7), report.to);
        if (!(end > cursor))
            break;
        columns.push_back({cursor, end, Reports::tr("Sem. %1").arg(cal.weekOfYear(cursor))});
        cursor = end;
    }
    return columns;
}

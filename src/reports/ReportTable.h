#pragma once
#include "reports/ReportTemplate.h"
#include "storage/BillingStatus.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class BillingStore;
struct Report;
struct ReportLine;
struct Classified;

// A report laid out by one template: the statement, the timesheet by day or by
// week, the detail by application, site or document, or the notes. Every writer
// and the reports page read it. Header texts need not be distinct: a timesheet
// over more than a year repeats week labels, so writers keep columns by position.
struct ReportTable {
    // One timesheet column: [start, end) and its label.
    struct Column {
        double start = 0;
        double end = 0;
        QString label;
        bool operator==(const Column&) const = default;
    };

    QString title;
    QString subtitle;
    QStringList headers;
    std::vector<std::vector<TableCell>> rows;
    std::optional<std::vector<TableCell>> totals;

    // The detail's groups folded one item at a time, for a report made without
    // its items (Report::Tally).
    class Detail {
    public:
        struct Group {
            int kind;
            QString name, category, project;
            double seconds = 0;
        };
        void add(const Classified& item);
        // In the order first met.
        const std::vector<Group>& groups() const { return groups_; }

    private:
        // A group: kind, name and project; the kind is one of five fixed words.
        struct Key {
            int kind;
            QString name;
            std::int64_t project;
            bool operator==(const Key&) const = default;
            friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.kind, k.name, k.project); }
        };
        std::vector<Group> groups_;
        QHash<Key, std::size_t> groupOf_;
    };

    // `billing` gives the statement's invoice numbers; none leaves them empty.
    static ReportTable make(ReportTemplate t, const Report& report, const BillingStatuses& statuses,
                            BillingStore* billing);
    // The same from each line's statuses (in the lines' order) and, for the
    // detail, its groups folded already (else from the report's items).
    static ReportTable make(ReportTemplate t, const Report& report, const std::vector<StatusSet>& lineStatuses,
                            const Detail* detail, BillingStore* billing);
    // The table of a report made of two spans, from the tables of each and the
    // whole report: `past`'s rows, then `live`'s, with their totals; detail
    // groups met in both are summed. `earlier`, a join of the same past: its
    // rows after past's are replaced, so a recording tick copies no past row.
    static ReportTable join(ReportTemplate t, const ReportTable& past, const ReportTable& live, const Report& whole,
                            ReportTable&& earlier = {});
    // One status of the line's activities: that one; several with "to bill": to
    // bill; several without: billed; none known: none.
    static std::optional<BillingStatus> lineStatus(const ReportLine& line, const BillingStatuses& statuses);
    // Up to 7 days: one column a day; from 8 days: one a calendar week, the
    // first and last possibly partial.
    static std::vector<Column> timesheetColumns(const Report& report);
};

#include "Fixtures.h"

#include "reports/ReportTable.h"
#include "storage/L10n.h"

#include <gtest/gtest.h>

using namespace ReportFixtures;
using Kind = TableCell::Kind;

namespace {
std::vector<Kind> kinds(const std::vector<TableCell>& cells) {
    std::vector<Kind> out;
    for (const TableCell& c : cells)
        out.push_back(c.kind);
    return out;
}
}

TEST(ReportTable, LineStatusOfMixedActivities) {
    using S = BillingStatus;
    struct Case {
        std::vector<std::optional<S>> statuses;  // one per activity; none: no entry
        std::optional<S> expected;
    };
    const Case cases[] = {
        {{S::paid, S::paid}, S::paid},
        {{S::billed, S::paid}, S::billed},
        {{S::toBill, S::paid}, S::toBill},
        {{S::toBill, S::billed, S::paid}, S::toBill},
        {{S::nonBillable}, S::nonBillable},
        {{std::nullopt, S::billed}, S::billed},
        {{std::nullopt}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        ReportLine line;
        BillingStatuses map;
        for (std::size_t i = 0; i < c.statuses.size(); ++i) {
            line.activityIDs.push_back(std::int64_t(i + 1));
            if (c.statuses[i])
                map[std::int64_t(i + 1)] = *c.statuses[i];
        }
        EXPECT_EQ(ReportTable::lineStatus(line, map), c.expected);
    }
}

TEST(ReportTable, StatementCells) {
    LanguageScope scope;
    const Client karvel = client(1, QStringLiteral("Karvel"));
    Project unbilled = project(2, QStringLiteral("Interne"), 1, Project::Rounding::none, 8000, Project::RateKind::hour);
    unbilled.billable = false;
    const Project free = project(3, QStringLiteral("Gratuit"), std::nullopt, Project::Rounding::none, 0);
    const double t = at(2026, 10, 5, 9);
    const Report r = Report::build({item(1, t, 3600, unbilled, QStringLiteral("a")), item(2, t, 3600, unbilled, QStringLiteral("b")),
                                    item(3, t, 7200, free)},
                                   day(2026, 10, 5), day(2026, 10, 6), std::nullopt, {karvel});
    const BillingStatuses statuses{{1, BillingStatus::nonBillable}, {2, BillingStatus::nonBillable}, {3, BillingStatus::toBill}};
    const ReportTable t1 = ReportTable::make(ReportTemplate::statement, r, statuses, nullptr);
    EXPECT_EQ(t1.title, QStringLiteral("Relevé d'activité"));
    EXPECT_EQ(t1.subtitle, QStringLiteral("Tous les clients — le 5 octobre 2026"));
    EXPECT_EQ(t1.headers.size(), 10);
    ASSERT_EQ(t1.rows.size(), 2u);
    // Without client first: "Gratuit", billable without rate: days and a 0 amount, no rate.
    EXPECT_EQ(kinds(t1.rows[0]), (std::vector<Kind>{Kind::date, Kind::text, Kind::text, Kind::text, Kind::duration,
                                                    Kind::number, Kind::text, Kind::text, Kind::empty, Kind::money}));
    EXPECT_EQ(t1.rows[0][6].text, QStringLiteral("À facturer"));
    // Not billable with a rate: its rate, no days and no amount.
    EXPECT_EQ(kinds(t1.rows[1]), (std::vector<Kind>{Kind::date, Kind::text, Kind::text, Kind::text, Kind::duration,
                                                    Kind::empty, Kind::text, Kind::text, Kind::text, Kind::empty}));
    EXPECT_EQ(t1.rows[1][1].text, QStringLiteral("Karvel"));
    EXPECT_EQ(t1.rows[1][3].text, QStringLiteral("a ; b"));
    EXPECT_EQ(t1.rows[1][6].text, QStringLiteral("Non facturable"));
    EXPECT_EQ(t1.rows[1][7].text, QString());  // no billing store: no invoice

    const Report empty = Report::build({}, day(2026, 10, 5), day(2026, 10, 6), karvel, {karvel});
    const ReportTable t2 = ReportTable::make(ReportTemplate::statement, empty, {}, nullptr);
    EXPECT_TRUE(t2.rows.empty());
    ASSERT_TRUE(t2.totals);
    EXPECT_EQ(*t2.totals, (std::vector<TableCell>{TableCell::makeText(QStringLiteral("Total")), {}, {}, {},
                                                  TableCell::makeDuration(0), TableCell::makeNumber(0), {}, {}, {},
                                                  TableCell::makeMoney(0)}));
    const ReportTable notes = ReportTable::make(ReportTemplate::notes, empty, {}, nullptr);
    EXPECT_TRUE(notes.rows.empty());
    EXPECT_FALSE(notes.totals);
}

TEST(ReportTable, TimesheetColumns) {
    LanguageScope scope;
    struct Case {
        double from, to;
        std::size_t columns;
        QString firstLabel, lastLabel;
        double firstEnd;
    };
    const Case cases[] = {
        {day(2026, 10, 5), day(2026, 10, 6), 1, QStringLiteral("lu 5"), QStringLiteral("lu 5"), day(2026, 10, 6)},
        {day(2026, 10, 5), day(2026, 10, 5), 1, QStringLiteral("lu 5"), QStringLiteral("lu 5"), day(2026, 10, 6)},
        {day(2026, 10, 5), day(2026, 10, 12), 7, QStringLiteral("lu 5"), QStringLiteral("di 11"), day(2026, 10, 6)},
        {day(2026, 10, 5), day(2026, 10, 13), 2, QStringLiteral("Sem. 41"), QStringLiteral("Sem. 42"), day(2026, 10, 12)},
        // From a Wednesday over 14 days: Wednesday to Sunday, a full week, then Monday and Tuesday.
        {day(2026, 10, 7), day(2026, 10, 21), 3, QStringLiteral("Sem. 41"), QStringLiteral("Sem. 43"), day(2026, 10, 12)},
        {day(2026, 10, 18), day(2026, 11, 2), 3, QStringLiteral("Sem. 42"), QStringLiteral("Sem. 44"), day(2026, 10, 19)},
    };
    for (const Case& c : cases) {
        Report r;
        r.from = c.from;
        r.to = c.to;
        const auto columns = ReportTable::timesheetColumns(r);
        ASSERT_EQ(columns.size(), c.columns) << c.from;
        EXPECT_EQ(columns.front().label, c.firstLabel);
        EXPECT_EQ(columns.back().label, c.lastLabel);
        EXPECT_EQ(columns.front().end, c.firstEnd);
        if (c.columns > 1) {
            EXPECT_EQ(columns.back().end, c.to);
        }
    }
}

TEST(ReportTable, TimesheetRowsOverFourteenAndFourHundredDays) {
    LanguageScope scope;
    const Client karvel = client(1, QStringLiteral("Karvel"));
    const Project a = project(1, QStringLiteral("A"), 1), b = project(2, QStringLiteral("B"));
    const Report r = Report::build({item(1, at(2026, 10, 11, 9), 3600, a), item(2, at(2026, 10, 12, 9), 7200, b),
                                    item(3, at(2026, 10, 20, 9), 1800, b)},
                                   day(2026, 10, 7), day(2026, 10, 21), std::nullopt, {karvel});
    const ReportTable t = ReportTable::make(ReportTemplate::timesheet, r, {}, nullptr);
    EXPECT_EQ(t.headers, (QStringList{QStringLiteral("Projet"), QStringLiteral("Sem. 41"), QStringLiteral("Sem. 42"),
                                      QStringLiteral("Sem. 43"), QStringLiteral("Total")}));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0], (std::vector<TableCell>{TableCell::makeText(QStringLiteral("B")), {}, TableCell::makeDuration(7200),
                                                 TableCell::makeDuration(1800), TableCell::makeDuration(9000)}));
    EXPECT_EQ(t.rows[1][0].text, QStringLiteral("Karvel › A"));
    EXPECT_EQ(t.rows[1][1], TableCell::makeDuration(3600));  // Sunday the 11th stays in the first week
    EXPECT_EQ(*t.totals, (std::vector<TableCell>{TableCell::makeText(QStringLiteral("Total")), TableCell::makeDuration(3600),
                                                 TableCell::makeDuration(7200), TableCell::makeDuration(1800),
                                                 TableCell::makeDuration(12600)}));

    Report long400;
    long400.from = day(2026, 1, 7);
    long400.to = Format::calendar().addDays(long400.from, 400);
    const ReportTable year = ReportTable::make(ReportTemplate::timesheet, long400, {}, nullptr);
    EXPECT_EQ(year.headers.count(QStringLiteral("Sem. 2")), 2);
    EXPECT_EQ(year.headers.size(), 2 + 58);  // weeks 2 to 53 of 2026, 1 to 6 of 2027
    EXPECT_TRUE(year.rows.empty());
    EXPECT_EQ(year.totals->back(), TableCell::makeDuration(0));
    EXPECT_EQ(year.totals->at(1).kind, Kind::empty);
}

TEST(ReportTable, DetailGroupsByKindNameAndProject) {
    LanguageScope scope;
    const Project p = project(1, QStringLiteral("P"));
    const double t = at(2026, 10, 5, 9);
    std::vector<Classified> items{
        item(1, t, 600, p, {}, Activity::Kind::privateTime, QStringLiteral("Mail")),
        item(2, t, 1200, p),
        item(3, t, 300, std::nullopt),
        item(4, t, 900, p, {}, Activity::Kind::manual, QStringLiteral("Réunion")),
        item(5, t, 100, p, {}, Activity::Kind::idle, QStringLiteral("Inactif")),
        item(6, t, 400, p, {}, Activity::Kind::app, QStringLiteral("Firefox")),
        item(7, t, 500, p, {}, Activity::Kind::app, QStringLiteral("Writer")),
        item(8, t, 60, p),
    };
    items[5].activity.domain = QStringLiteral("exemple.fr");
    items[5].activity.path = QStringLiteral("/tmp/a.txt");  // a domain wins over a path
    items[6].activity.path = QStringLiteral("/home/j/Devis/offre.odt/");
    items[7].category = Category{};
    items[7].category->name = QStringLiteral("Code");  // the group keeps its first item's empty category
    const Report r = Report::build(items, day(2026, 10, 5), day(2026, 10, 6), std::nullopt, {});
    const ReportTable d = ReportTable::make(ReportTemplate::detail, r, {}, nullptr);
    QStringList rows;
    for (const auto& row : d.rows)
        rows << QStringLiteral("%1|%2|%3|%4|%5").arg(row[0].text, row[1].text, row[2].text, row[3].text).arg(row[4].value);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Appli|Xcode||P|1260"), QStringLiteral("Hors ordinateur|Réunion||P|900"),
                                 QStringLiteral("Privé|Privé||P|600"), QStringLiteral("Document|offre.odt||P|500"),
                                 QStringLiteral("Site|exemple.fr||P|400"), QStringLiteral("Appli|Xcode|||300")}));
    EXPECT_EQ(d.totals->back(), TableCell::makeDuration(3960));
}

TEST(ReportTable, CellDisplay) {
    LanguageScope scope;
    struct Case {
        TableCell cell;
        DurationStyle style;
        const char* text;
    };
    const Case cases[] = {
        {TableCell::makeDuration(9000), DurationStyle::decimal, "2,50"},
        {TableCell::makeDuration(9000), DurationStyle::clock, "2:30"},
        {TableCell::makeDuration(59), DurationStyle::clock, "0:01"},
        {TableCell::makeDuration(29), DurationStyle::clock, "0:00"},
        {TableCell::makeDuration(90000), DurationStyle::clock, "25:00"},
        {TableCell::makeMoney(123456), DurationStyle::decimal, "1234,56"},
        {TableCell::makeNumber(0.5), DurationStyle::clock, "0,50"},
        {TableCell::makeDate(at(2026, 10, 31, 22)), DurationStyle::decimal, "31/10/2026"},
        {TableCell::makeText(QStringLiteral(" a ")), DurationStyle::decimal, " a "},
        {TableCell::makeEmpty(), DurationStyle::clock, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cell.display(c.style), QString::fromUtf8(c.text));
    for (ReportTemplate t : ReportTemplates::all())
        EXPECT_EQ(ReportTemplates::fromRaw(ReportTemplates::rawValue(t)), t);
    EXPECT_FALSE(ReportTemplates::fromRaw(QStringLiteral("Statement")));
    EXPECT_EQ(DurationStyles::fromRaw(QStringLiteral("clock")), DurationStyle::clock);
    EXPECT_FALSE(DurationStyles::fromRaw(QStringLiteral("")));
}

#include "LanguageScope.h"
#include "app/ShellServices.h"
#include "app/ui/Card.h"
#include "app/ui/ControlStyles.h"
#include "app/ui/Fonts.h"
#include "app/ui/IconBadge.h"
#include "app/ui/MenuCapsule.h"
#include "app/ui/Pill.h"
#include "app/ui/SoftButton.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "reports/CSVExport.h"
#include "reports/views/ExportPanel.h"
#include "reports/views/ReportsPage.h"
#include "reports/views/TableText.h"
#include "app/ui/Theme.h"
#include "selfcheck/DemoData.h"
#include "platform/Clock.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/Database.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFontMetricsF>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <memory>

namespace {

// The demonstration fortnight: two clients, billable time to bill, billed and paid.
struct DemoPage {
    LanguageScope scope;
    TemporarySettings settings;
    ProjectStore projects{nullptr};
    Catalog catalog{nullptr};
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<BillingStore> billing;
    std::unique_ptr<ReportsPage> page;

    explicit DemoPage(ReportTemplate templ = ReportTemplate::statement, const QString& currency = QString()) {
        if (!currency.isEmpty())
            settings.settings().setValue(QStringLiteral("currency"), currency);
        const std::vector<Activity> history = PreviewRenderer::sampleHistory();
        projects.setClients(PreviewRenderer::demoClients());
        projects.setProjects(PreviewRenderer::demoProjects());
        catalog.reload();
        catalog.setCategories(PreviewRenderer::demoCategories());
        catalog.setRules(PreviewRenderer::demoRules());
        workspace = std::make_unique<Workspace>(nullptr, catalog, projects);
        workspace->setDemo(history);
        billing = PreviewRenderer::demoBilling(history);
        ShellServices services;
        services.projects = &projects;
        services.catalog = &catalog;
        services.workspace = workspace.get();
        services.billing = billing.get();
        page = std::make_unique<ReportsPage>(services, templ);
        // The whole fortnight, whatever today's date.
        ReportsFilters f = page->model().filters();
        f.period = ReportPeriod::custom;
        f.customStart = history.front().start;
        f.customEnd = history.back().start;
        page->model().setFilters(f);
    }
    QAbstractButton* button(const char* name) { return page->findChild<QAbstractButton*>(QString::fromLatin1(name)); }
};

ReportTable table(std::vector<std::vector<TableCell>> rows) {
    ReportTable t;
    t.title = QStringLiteral("T");
    t.headers = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    t.rows = std::move(rows);
    return t;
}

}

TEST(ReportsTables, NumericColumnRuleAndLineCount) {
    LanguageScope scope;
    using C = TableCell;
    struct Case {
        const char* name;
        std::vector<std::vector<TableCell>> rows;
        std::vector<bool> numeric;
        QString count;
    };
    const Case cases[] = {
        {"no rows", {}, {false, true, true, true}, QStringLiteral("0 ligne")},
        {"one row",
         {{C::makeText(QStringLiteral("x")), C::makeDuration(60), C::makeText(QStringLiteral("t")), C::makeEmpty()}},
         {false, true, false, true},
         QStringLiteral("1 ligne")},
        {"date and short row",
         {{C::makeText(QStringLiteral("x")), C::makeDate(0)}, {C::makeText(QStringLiteral("y")), C::makeMoney(5), C::makeNumber(1), C::makeNumber(2)}},
         {false, false, true, true},
         QStringLiteral("2 lignes")},
    };
    for (const Case& c : cases) {
        ReportTable t = table(c.rows);
        t.totals = std::vector<TableCell>{C::makeText(QStringLiteral("Total"))};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ReportsTables::numeric(t, i), c.numeric[std::size_t(i)]) << c.name << " " << i;
        std::unique_ptr<QWidget> w(ReportsTables::genericTable(t, DurationStyle::decimal));
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("count"))->text(), c.count) << c.name;
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("emptyState")) != nullptr, c.rows.empty()) << c.name;
    }
}

TEST(ReportsTables, ProjectAndDayRows) {
    LanguageScope scope;
    Project billable;
    billable.id = 1;
    billable.name = QStringLiteral("Site");
    billable.billable = true;
    Project internal = billable;
    internal.id = 2;
    internal.name = QStringLiteral("Interne");
    internal.billable = false;
    Report r;
    r.projects = {ReportProjectRow{billable, std::nullopt, 3600, 0.5, 27500},
                  ReportProjectRow{internal, std::nullopt, 1800, 0, 0}};
    ReportLine line;
    line.project = internal;
    line.activityIDs = {7};
    r.lines = {line};
    std::unique_ptr<QWidget> projects(
        ReportsTables::projectTable(r, ReportsPageModel::projectStatuses(r, {{7, BillingStatus::paid}})));
    QStringList texts;
    for (QLabel* l : projects->findChildren<QLabel*>())
        texts << l->text();
    for (TableText* t : projects->findChildren<TableText*>())
        texts << t->text();
    EXPECT_EQ(texts.count(QStringLiteral("\u2014")), 3);  // days, rate and amount of the non-billable project
    EXPECT_FALSE(texts.contains(QStringLiteral("\u203A")));  // no client, no "›"
    EXPECT_TRUE(texts.contains(QStringLiteral("1,5 h")));   // total hours count the non-billable project
    EXPECT_TRUE(projects->findChildren<QWidget*>(QStringLiteral("statusPill")).isEmpty());

    // A holiday on a Saturday: both pills, "Week-end" first.
    Report days;
    days.daily = {DayTotal{Format::calendar().date(2026, 7, 11), 0, 0, 0},
                  DayTotal{Format::calendar().date(2026, 11, 14), 0, 0, 0}};
    days.daily[0].active = 0;
    days.daily[1].active = 3600;
    std::unique_ptr<QWidget> dayTable(ReportsTables::dayTable(days));
    EXPECT_EQ(dayTable->findChild<QLabel*>(QStringLiteral("count"))->text(), QStringLiteral("1 jour avec activité"));
    const Report saturday = [] {
        Report s;
        s.daily = {DayTotal{Format::calendar().date(2027, 5, 1), 3600, 0, 0}};  // 1 May 2027 is a Saturday
        return s;
    }();
    std::unique_ptr<QWidget> holiday(ReportsTables::dayTable(saturday));
    const QList<Pill*> pills = holiday->findChildren<Pill*>();
    ASSERT_EQ(pills.size(), 2);

    // The last day has no divider under it: one under the title, one between two days.
    Report two;
    two.daily = {DayTotal{Format::calendar().date(2026, 11, 16), 3600, 0, 0},
                 DayTotal{Format::calendar().date(2026, 11, 17), 3600, 0, 0}};
    std::unique_ptr<QWidget> twoDays(ReportsTables::dayTable(two));
    EXPECT_EQ(twoDays->findChildren<QWidget*>(QStringLiteral("divider")).size(), 2);

    // A billable project whose time is all "Non facturable" shows it in the secondary colour on the quiet fill.
    ReportLine billableLine;
    billableLine.project = billable;
    billableLine.activityIDs = {8};
    r.lines = {billableLine};
    std::unique_ptr<QWidget> grey(
        ReportsTables::projectTable(r, ReportsPageModel::projectStatuses(r, {{8, BillingStatus::nonBillable}})));
    const QList<Pill*> status = grey->findChildren<Pill*>(QStringLiteral("statusPill"));
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.front()->accent().soft, Theme::subtle);
    EXPECT_NE(status.front()->accent(), Palette::forName(QStringLiteral("Non facturable")));
}

// A long period's tables make the rows a page shows, and the others as the page
// scrolls to them: never thousands of rows' widgets at once. Scrolled to the
// end, every row is there, and the totals under the last one.
TEST(ReportsTables, ALongTableMakesItsRowsAsThePageScrollsToThem) {
    LanguageScope scope;
    constexpr int count = 2000;
    Report days;
    ReportTable lines = table({});
    lines.totals = std::vector<TableCell>{TableCell::makeText(QStringLiteral("Total"))};
    const double first = Format::calendar().date(2020, 1, 1);
    for (int i = 0; i < count; ++i) {
        days.daily.push_back(DayTotal{Format::calendar().addDays(first, i), 3600, 0, 0});
        lines.rows.push_back({TableCell::makeText(QStringLiteral("ligne %1").arg(i)), TableCell::makeDuration(60)});
    }
    const struct {
        const char* name;
        std::function<QWidget*()> make;
        std::function<int(QWidget*)> rows;
        int dividers;  // under the title, then between two days or under each line
    } cases[] = {
        {"day", [&] { return ReportsTables::dayTable(days); },
         [](QWidget* t) { return int(t->findChildren<QWidget*>(QStringLiteral("dayCell")).size()); }, count},
        {"generic", [&] { return ReportsTables::genericTable(lines, DurationStyle::decimal); },
         [](QWidget* t) {
             int n = 0;
             for (TableText* text : t->findChildren<TableText*>())
                 n += text->text().startsWith(QStringLiteral("ligne ")) ? 1 : 0;
             return n;
         },
         count + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollArea area;
        area.setWidgetResizable(true);
        area.resize(900, 700);
        QWidget* tableWidget = c.make();
        area.setWidget(tableWidget);
        area.show();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_LE(c.rows(tableWidget), 200);
        EXPECT_GT(tableWidget->sizeHint().height(), count * 30) << "the scroll bar spans every row";
        const auto texts = [&] {
            QStringList out;
            for (TableText* text : tableWidget->findChildren<TableText*>())
                out << text->text();
            return out;
        };
        EXPECT_FALSE(texts().contains(QStringLiteral("Total")));

        QDeadlineTimer deadline(60000);
        while (tableWidget->findChild<QWidget*>(QStringLiteral("rowsToCome")) && !deadline.hasExpired()) {
            area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        EXPECT_EQ(c.rows(tableWidget), count);
        EXPECT_EQ(texts().contains(QStringLiteral("Total")), std::string(c.name) == "generic");
        EXPECT_EQ(tableWidget->findChildren<QWidget*>(QStringLiteral("divider")).size(), std::size_t(c.dividers));
    }
}

// The rows a page makes as it scrolls sit in grids of their own: every one of
// them lays its columns out as the first, however wide a figure or a name in a
// later row, the totals' figures included, and in a narrow window too.
TEST(ReportsTables, TheColumnsOfALongTableLineUpFromItsFirstRowToItsTotals) {
    LanguageScope scope;
    constexpr int count = 300;
    Report days;
    ReportTable lines = table({});
    const double first = Format::calendar().date(2020, 1, 1);
    for (int i = 0; i < count; ++i) {
        const bool late = i > 200;
        // Past the first screenful: a long name, and figures wider than their columns.
        const QString name = late && i % 7 == 0 ? QStringLiteral("Application de gestion des inscriptions %1").arg(i)
                                                : QStringLiteral("ligne %1").arg(i);
        lines.rows.push_back({TableCell::makeText(name), TableCell::makeDuration(late ? 3.6e9 : 60),
                              TableCell::makeNumber(i), TableCell::makeMoney(late ? 987654321012 : 100)});
        days.daily.push_back(DayTotal{Format::calendar().addDays(first, i), late ? 3.6e8 : 3600, 0,
                                      late ? 987654321012 : 0});
    }
    lines.totals = std::vector<TableCell>{TableCell::makeText(QStringLiteral("Total")), TableCell::makeDuration(3.6e10),
                                          TableCell::makeNumber(45150), TableCell::makeMoney(98765432101234)};
    const struct {
        const char* name;
        std::function<QWidget*()> make;
    } cases[] = {
        {"day", [&] { return ReportsTables::dayTable(days); }},
        {"generic", [&] { return ReportsTables::genericTable(lines, DurationStyle::decimal); }},
    };
    for (const auto& c : cases)
        for (const int width : {1100, 520}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            QScrollArea area;
            area.setWidgetResizable(true);
            area.resize(width, 700);
            QWidget* tableWidget = c.make();
            area.setWidget(tableWidget);
            area.show();
            QDeadlineTimer deadline(60000);
            while (tableWidget->findChild<QWidget*>(QStringLiteral("rowsToCome")) && !deadline.hasExpired()) {
                area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            }
            ASSERT_EQ(tableWidget->findChild<QWidget*>(QStringLiteral("rowsToCome")), nullptr);
            for (QGridLayout* grid : tableWidget->findChildren<QGridLayout*>())
                grid->activate();
            // Every grid's column edges, in the table's coordinates.
            std::map<int, std::set<int>> lefts, rights;
            int grids = 0;
            for (QGridLayout* grid : tableWidget->findChildren<QGridLayout*>()) {
                if (grid->columnCount() < 5)
                    continue;
                ++grids;
                for (int column = 1; column < grid->columnCount() - 1; ++column) {
                    const QRect cell = grid->cellRect(0, column);
                    const QPoint at = grid->parentWidget()->mapTo(tableWidget, cell.topLeft());
                    lefts[column].insert(at.x());
                    rights[column].insert(at.x() + cell.width());
                }
            }
            EXPECT_GE(grids, 3) << "the rows came in several grids";
            for (const auto& [column, edges] : rights)
                EXPECT_EQ(edges.size(), 1u) << "right edges of column " << column << ": " << edges.size();
            for (const auto& [column, edges] : lefts)
                EXPECT_EQ(edges.size(), 1u) << "left edges of column " << column << ": " << edges.size();
            // Every figure whole.
            for (TableText* text : tableWidget->findChildren<TableText*>()) {
                if (text->columnWidth() > 0)
                    EXPECT_EQ(text->shownText(), text->text());
            }
        }
}

// A column keeps its width whatever the rows: an empty table's headers are as
// wide apart as a full one's, and every figure of a column is right-aligned in it.
TEST(ReportsTables, ColumnsHaveTheirWidthsWhateverTheRows) {
    LanguageScope scope;
    const auto widthsOf = [](QWidget* table) {
        std::map<QString, int> widths;
        for (TableText* t : table->findChildren<TableText*>())
            if (t->columnWidth() > 0)
                widths[t->text()] = t->sizeHint().width();
        return widths;
    };
    std::unique_ptr<QWidget> projects(ReportsTables::projectTable(Report{}, {}));
    const auto p = widthsOf(projects.get());
    EXPECT_EQ(p.at(QStringLiteral("Statut")), 110);
    EXPECT_EQ(p.at(QStringLiteral("Heures")), 80);
    EXPECT_EQ(p.at(QStringLiteral("Jours")), 70);
    EXPECT_EQ(p.at(QStringLiteral("Tarif")), 110);
    EXPECT_EQ(p.at(QStringLiteral("Montant HT")), 110);
    std::unique_ptr<QWidget> days(ReportsTables::dayTable(Report{}));
    const auto d = widthsOf(days.get());
    EXPECT_EQ(d.at(QStringLiteral("Actif")), 90);
    EXPECT_EQ(d.at(QStringLiteral("Facturable")), 100);
    ReportTable notes = table({});
    std::unique_ptr<QWidget> generic(ReportsTables::genericTable(notes, DurationStyle::decimal));
    const auto g = widthsOf(generic.get());
    for (const char* header : {"B", "C", "D"})
        EXPECT_EQ(g.at(QString::fromLatin1(header)), 90) << header;
}

// Two drawings show a table alike when every row writes the same texts, however
// its raw figures moved (a recording tick adds seconds to today).
TEST(ReportsTables, TablesShowAlikeWhenTheirTextsDo) {
    LanguageScope scope;
    const double first = Format::calendar().date(2026, 11, 16);
    const std::vector<DayTotal> days{DayTotal{first, 3600, 1800, 10000},
                                     DayTotal{Format::calendar().addDays(first, 1), 7200, 0, 0}};
    const auto changed = [&](int index, auto change) {
        std::vector<DayTotal> out = days;
        change(out[std::size_t(index)]);
        return out;
    };
    const struct {
        const char* name;
        std::vector<DayTotal> after;
        bool alike;
    } dayCases[] = {
        {"the same", days, true},
        {"a second more today", changed(1, [](DayTotal& d) { d.active += 1; }), true},
        {"a minute more today", changed(1, [](DayTotal& d) { d.active += 60; }), false},
        {"a cent more", changed(0, [](DayTotal& d) { d.amountCents += 1; }), false},
        {"a day with nothing", [&] { auto d = days; d.push_back(DayTotal{first + 3 * 86400, 0, 0, 0}); return d; }(), true},
        {"one more day", [&] { auto d = days; d.push_back(DayTotal{first + 3 * 86400, 60, 0, 0}); return d; }(), false},
    };
    for (const auto& c : dayCases)
        EXPECT_EQ(ReportsTables::sameDays(days, c.after), c.alike) << c.name;

    const ReportTable lines = table({{TableCell::makeText(QStringLiteral("a")), TableCell::makeDuration(3600),
                                      TableCell::makeNumber(1), TableCell::makeMoney(100)}});
    const auto edited = [&](auto change) {
        ReportTable t = lines;
        change(t);
        return t;
    };
    const struct {
        const char* name;
        ReportTable after;
        DurationStyle style;
        bool alike;
    } tableCases[] = {
        {"the same", lines, DurationStyle::decimal, true},
        {"a second more", edited([](ReportTable& t) { t.rows[0][1].value += 1; }), DurationStyle::decimal, true},
        {"a second more, by the clock", edited([](ReportTable& t) { t.rows[0][1].value += 1; }), DurationStyle::clock, true},
        {"a minute more", edited([](ReportTable& t) { t.rows[0][1].value += 60; }), DurationStyle::decimal, false},
        {"another name", edited([](ReportTable& t) { t.rows[0][0].text = QStringLiteral("b"); }), DurationStyle::decimal,
         false},
        {"one more row", edited([](ReportTable& t) { t.rows.push_back(t.rows[0]); }), DurationStyle::decimal, false},
        {"totals", edited([](ReportTable& t) { t.totals = t.rows[0]; }), DurationStyle::decimal, false},
        {"another header", edited([](ReportTable& t) { t.headers[1] = QStringLiteral("E"); }), DurationStyle::decimal,
         false},
    };
    for (const auto& c : tableCases)
        EXPECT_EQ(ReportsTables::sameTable(lines, c.after, c.style), c.alike) << c.name;
}

// A new drawing that shows a section alike keeps its widgets: a recording tick
// does not make the tables' rows again. A section that shows otherwise is made again.
TEST(ReportsPage, ADrawingShowingASectionAlikeKeepsItsWidgets) {
    DemoPage demo;
    ASSERT_TRUE(demo.page->model().ready());
    const auto cards = [&] {
        std::map<QString, QPointer<QWidget>> out;
        for (QWidget* card : demo.page->findChildren<QWidget*>(QStringLiteral("reportTable")))
            out[card->findChild<QLabel*>()->text()] = card;
        out[QStringLiteral("bar")] = demo.page->findChild<QWidget*>(QStringLiteral("billingBar"));
        return out;
    };
    const auto before = cards();
    ASSERT_TRUE(before.count(QStringLiteral("Par jour")) && before.count(QStringLiteral("Par projet")));

    // Nothing changed: every section stays.
    Q_EMIT demo.page->model().describingChanged();
    for (const auto& [name, card] : before)
        EXPECT_TRUE(card) << qPrintable(name) << " made again";

    // A hundredth of a second more on the last row: the same texts in the
    // long table and the bar (the few projects' rows are made again from their seconds).
    std::vector<Activity> history = PreviewRenderer::sampleHistory();
    history.back().end += 0.01;
    demo.workspace->setDemo(history);
    QCoreApplication::processEvents();
    EXPECT_TRUE(before.at(QStringLiteral("Par jour"))) << "the day table made again";
    EXPECT_TRUE(before.at(QStringLiteral("bar"))) << "the billing bar made again";

    // Ten minutes more on the last day: its row is written again in place.
    const auto lastDay = [&] {
        DayTotal last;
        for (const DayTotal& d : demo.page->model().drawing().report.daily)
            if (d.active > 0)
                last = d;
        return last;
    };
    const auto dayTexts = [&] {
        QStringList out;
        for (TableText* t : before.at(QStringLiteral("Par jour"))->findChildren<TableText*>())
            out << t->text();
        return out;
    };
    const QString was = Format::duration(lastDay().active);
    history.back().end += 600;
    demo.workspace->setDemo(history);
    QCoreApplication::processEvents();
    ASSERT_TRUE(before.at(QStringLiteral("Par jour"))) << "the day table made again for its last day";
    ASSERT_NE(Format::duration(lastDay().active), was);
    EXPECT_TRUE(dayTexts().contains(Format::duration(lastDay().active)));
    EXPECT_FALSE(dayTexts().contains(was));

    // Two hours more on the first day: the table is made again.
    history.front().end += 7200;
    demo.workspace->setDemo(history);
    QCoreApplication::processEvents();
    EXPECT_FALSE(before.at(QStringLiteral("Par jour"))) << "the day table kept its old texts";
    const auto after = cards();
    ASSERT_TRUE(after.count(QStringLiteral("Par jour")));
    EXPECT_TRUE(after.at(QStringLiteral("Par jour"))->isVisibleTo(demo.page.get()));
}

TEST(ReportsPage, BillAndPayThroughTheSheetAndConfirmation) {
    DemoPage demo;
    const ReportsDrawing before = demo.page->model().drawing();
    ASSERT_FALSE(before.toBill.empty());
    ASSERT_TRUE(demo.button("bill")->isEnabled());

    // Escape on the sheet: nothing written.
    demo.page->askInvoice = [](const QString&, const QString&) { return std::nullopt; };
    demo.page->bill();
    EXPECT_EQ(demo.page->model().drawing().toBill, before.toBill);

    // Return with a number: billed, the number trimmed by the store, and the bar redrawn.
    demo.page->askInvoice = [](const QString& client, const QString&) {
        EXPECT_EQ(client, QStringLiteral("tous les clients"));
        return std::optional<QString>(QStringLiteral("  F-9  "));
    };
    demo.page->bill();
    QCoreApplication::processEvents();
    const ReportsDrawing billed = demo.page->model().drawing();
    EXPECT_TRUE(billed.toBill.empty());
    EXPECT_FALSE(demo.button("bill")->isEnabled());
    const BillingMarks marks = demo.billing->rows(before.toBill);
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.begin()->second.invoice, QStringLiteral("F-9"));

    // Cancelling the confirmation writes nothing; confirming marks everything paid.
    demo.page->confirmPaid = [] { return false; };
    demo.page->pay();
    QCoreApplication::processEvents();
    EXPECT_EQ(demo.page->model().drawing().unpaid, billed.unpaid);
    demo.page->confirmPaid = [] { return true; };
    demo.page->pay();
    QCoreApplication::processEvents();
    EXPECT_TRUE(demo.page->model().drawing().unpaid.empty());
    EXPECT_EQ(demo.page->model().drawing().totals.billedCents, 0);
    EXPECT_FALSE(demo.button("pay")->isEnabled());
    EXPECT_EQ(demo.billing->rows(before.toBill).begin()->second.invoice, QStringLiteral("F-9"));
}

TEST(ReportsPage, BlankInvoiceNumberBillsWithoutNumber) {
    DemoPage demo;
    const std::vector<std::int64_t> toBill = demo.page->model().drawing().toBill;
    ASSERT_FALSE(toBill.empty());
    demo.page->askInvoice = [](const QString&, const QString&) { return std::optional<QString>(QStringLiteral("   ")); };
    demo.page->bill();
    QCoreApplication::processEvents();
    const BillingMarks marks = demo.billing->rows(toBill);
    ASSERT_EQ(marks.size(), toBill.size());
    for (const auto& [id, mark] : marks) {
        EXPECT_EQ(mark.status, BillingStatus::billed);
        EXPECT_FALSE(mark.invoice);
    }
    EXPECT_TRUE(demo.page->model().drawing().toBill.empty());
}

namespace {

// Answers every save dialog with a file of the asked type in one folder.
class FolderDesk final : public ExportDesk {
public:
    QTemporaryDir dir;
    QStringList names, revealed, alerts;
    FolderDesk() { ExportDesk::setShared(this); }
    ~FolderDesk() override { ExportDesk::setShared(nullptr); }
    std::optional<QString> choose(QWidget*, const QString& name, const QString& type) override {
        names << name;
        return dir.filePath(QStringLiteral("export.") + type);
    }
    void reveal(const QString& path) override { revealed << path; }
    void alert(QWidget*, const QString& text) override { alerts << text; }
};

int run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}

TEST(ReportsPage, EveryExportWritesAFileItsReadersOpen) {
    for (const ReportTemplate templ : {ReportTemplate::statement, ReportTemplate::timesheet}) {
        DemoPage demo(templ);
        FolderDesk desk;
        demo.page->exportCSV();
        for (const char* type : {"xlsx", "html", "json"})
            demo.page->exportData(QString::fromLatin1(type));
        demo.page->exportPDF();
        EXPECT_TRUE(desk.alerts.isEmpty());
        ASSERT_EQ(desk.revealed.size(), 5);
        const QString folder = desk.dir.path();
        auto path = [&](const char* type) { return folder + QStringLiteral("/export.") + QString::fromLatin1(type); };
        const QString python = QStringLiteral(
            "import csv,json,sys,zipfile,html.parser\n"
            "d=sys.argv[1]\n"
            "rows=list(csv.reader(open(d+'/export.csv',encoding='utf-8-sig'),delimiter=';'))\n"
            "assert len(rows)>=2, rows\n"
            "json.load(open(d+'/export.json',encoding='utf-8'))\n"
            "z=zipfile.ZipFile(d+'/export.xlsx'); assert z.testzip() is None; assert 'xl/workbook.xml' in z.namelist()\n"
            "html.parser.HTMLParser().feed(open(d+'/export.html',encoding='utf-8').read())\n");
        EXPECT_EQ(run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), python, folder}), 0);
        EXPECT_EQ(run(QStringLiteral("pdfinfo"), {path("pdf")}), 0);
        EXPECT_EQ(run(QStringLiteral("xmllint"), {QStringLiteral("--html"), QStringLiteral("--noout"), path("html")}), 0);
        EXPECT_TRUE(desk.names.front().startsWith(QStringLiteral("Orvalie — Tous les clients — ")));
        EXPECT_TRUE(desk.names.back().startsWith(QStringLiteral("Relevé — Orvalie — ")));
    }
}

TEST(ReportsPage, DescriptionRunKeepsItsReportAndItsMessage) {
    DemoPage demo;
    ReportsPageModel& model = demo.page->model();
    const int missing = model.drawing().missing;
    ASSERT_GT(missing, 0);
    model.describeMissing();
    EXPECT_TRUE(model.describing());
    // Filters changed during the run do not change what it describes.
    model.setStatusFilter(StatusFilter::paid);
    for (int i = 0; i < 200 && model.describing(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(model.describing());
    ASSERT_TRUE(model.described());
    // The message of some count of lines, at most the lines that had no note.
    bool known = false;
    for (int n = 0; n <= missing; ++n)
        known = known || *model.described() == ReportsPageModel::runMessage(n);
    EXPECT_TRUE(known) << model.described()->toStdString();
    // The message stays when the period changes.
    model.setPeriod(ReportPeriod::lastWeek);
    EXPECT_TRUE(model.described());

    // A page closed during a run drops the message and nothing breaks.
    DemoPage closing;
    closing.page->model().describeMissing();
    closing.page.reset();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(ReportsPage, ButtonsAreDisabledOnEmptyListsAndExportsStayOnAnEmptyPeriod) {
    struct Case {
        const char* name;
        std::function<void(DemoPage&)> setUp;
        bool bill, pay, exports;
    };
    const Case cases[] = {
        {"time to bill and unpaid time", [](DemoPage&) {}, true, true, true},
        {"all billed", [](DemoPage& d) { d.billing->mark(d.page->model().drawing().toBill, BillingStatus::billed, std::nullopt); },
         false, true, true},
        {"all paid", [](DemoPage& d) { d.billing->mark(d.page->model().drawing().unpaid, BillingStatus::paid, std::nullopt); },
         false, false, true},
        {"a period without activity",
         [](DemoPage& d) {
             ReportsFilters f = d.page->model().filters();
             f.customStart = Format::calendar().date(2001, 1, 1);
             f.customEnd = Format::calendar().date(2001, 1, 7);
             d.page->model().setFilters(f);
         },
         false, false, true},
    };
    for (const Case& c : cases) {
        DemoPage demo;
        c.setUp(demo);
        QCoreApplication::processEvents();
        EXPECT_EQ(demo.button("bill")->isEnabled(), c.bill) << c.name;
        EXPECT_EQ(demo.button("pay")->isEnabled(), c.pay) << c.name;
        EXPECT_EQ(demo.button("export")->isEnabled(), c.exports) << c.name;
        EXPECT_EQ(demo.button("pdf")->isEnabled(), c.exports) << c.name;
        // Clicking a disabled button asks nothing.
        bool asked = false;
        demo.page->askInvoice = [&](const QString&, const QString&) {
            asked = true;
            return std::nullopt;
        };
        demo.page->confirmPaid = [&] {
            asked = true;
            return false;
        };
        demo.button("bill")->click();
        demo.button("pay")->click();
        EXPECT_EQ(asked, c.bill || c.pay) << c.name;
    }
}

TEST(ReportsPage, AFailedReadShowsTheErrorInPlaceOfFiguresAndTables) {
    LanguageScope scope;
    TemporarySettings settings;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvalie.sqlite"));
    Database db(path);
    ActivityStore activities(db);
    Catalog catalog(&db);
    ProjectStore projects(&db);
    BillingStore billing(&db);
    Workspace workspace(&activities, catalog, projects);
    Activity a;
    a.start = Clock::shared().now() - 7200;
    a.end = a.start + 600;
    a.appName = QStringLiteral("Code");
    activities.insert(a);
    activities.refresh();
    db.execute(QStringLiteral("ALTER TABLE billing RENAME TO billing_old"));
    ShellServices services;
    services.projects = &projects;
    services.catalog = &catalog;
    services.workspace = &workspace;
    services.billing = &billing;
    ReportsPage page(services, ReportTemplate::statement);
    ReportsFilters f = page.model().filters();
    f.period = ReportPeriod::custom;
    f.customStart = a.start;
    f.customEnd = a.start;
    page.model().setFilters(f);
    // Until the worker's drawing arrives.
    QEventLoop loop;
    QObject::connect(&page.model(), &ReportsPageModel::drawn, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (page.model().computing())
        loop.exec();
    ASSERT_TRUE(page.model().ready());
    auto* error = page.findChild<QLabel*>(QStringLiteral("readError"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Lecture impossible\u202F: "))) << error->text().toStdString();
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("billingBar")), nullptr);
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("figureValue")), nullptr);
    EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("reportTable")), nullptr);
    EXPECT_FALSE(page.findChild<QAbstractButton*>(QStringLiteral("export"))->isEnabled());
    EXPECT_FALSE(page.findChild<QAbstractButton*>(QStringLiteral("pdf"))->isEnabled());
    EXPECT_TRUE(page.findChild<QAbstractButton*>(QStringLiteral("describe"))->isHidden());
}

TEST(ReportsPage, TheClientPickerFollowsTheStoreWithoutBeingMadeAgainAtEachDrawing) {
    DemoPage demo;
    auto* picker = demo.page->findChild<MenuCapsule*>(QStringLiteral("client"));
    ASSERT_NE(picker, nullptr);
    const std::vector<Client> clients = demo.projects.clients();
    ASSERT_GE(clients.size(), 2u);
    ASSERT_EQ(picker->options().size(), qsizetype(clients.size() + 1));
    EXPECT_EQ(picker->options().front().label, QStringLiteral("Tous les clients"));
    const QList<QAction*> entries = picker->menu()->actions();

    // Choosing a client: the report covers it; redrawing keeps the same entries.
    entries[1]->trigger();
    EXPECT_EQ(demo.page->model().filters().clientID, clients.front().id);
    EXPECT_EQ(demo.page->model().drawing().client->id, clients.front().id);
    demo.billing->publishChange();
    QCoreApplication::processEvents();
    EXPECT_EQ(picker->menu()->actions(), entries);
    EXPECT_TRUE(entries[1]->isChecked());

    // The client disappears: the picker is back on "Tous les clients".
    demo.projects.setClients({clients.back()});
    QCoreApplication::processEvents();
    EXPECT_FALSE(demo.page->model().filters().clientID);
    EXPECT_EQ(picker->options().size(), 2);
    EXPECT_FALSE(picker->value().isValid());
    EXPECT_EQ(picker->accessibleName(), QStringLiteral("Tous les clients"));
}

// A client named with "&" shows whole in the client menu: menus read "&" as a
// keyboard mark, and the entry is made from the user's text as typed.
TEST(ReportsPage, TheClientMenuShowsAnAmpersandAsTyped) {
    DemoPage demo;
    std::vector<Client> clients = demo.projects.clients();
    clients.front().name = QStringLiteral("Brasserie Quillebœuf & Fils");
    clients.back().name = QStringLiteral("A&&B\tC");
    demo.projects.setClients(clients);
    QCoreApplication::processEvents();
    auto* picker = demo.page->findChild<MenuCapsule*>(QStringLiteral("client"));
    ASSERT_NE(picker, nullptr);
    QStringList shown;
    for (QAction* entry : picker->menu()->actions())
        shown << entry->iconText();  // the text a menu draws: its "&" marks taken out
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Tous les clients"), QStringLiteral("Brasserie Quillebœuf & Fils"),
                                  QStringLiteral("A&&B C")}));
}

// The export menu names the CSV by the separator its file takes: ";" with
// French Excel's decimal comma, "," where the report locale writes a point.
TEST(ReportsPage, TheCSVEntrySaysWhichSeparatorTheFileTakes) {
    const struct {
        const char* language;
        QLocale::Territory region;
        const char* entry;
        const char* separator;
    } cases[] = {{"fr", QLocale::France, "CSV (Excel français)", ";"},
                 {"en", QLocale::UnitedStates, "CSV (comma-separated)", ","},
                 {"en", QLocale::UnitedKingdom, "CSV (comma-separated)", ","},
                 {"en", QLocale::Germany, "CSV (semicolon-separated)", ";"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + QLocale::territoryToString(c.region).toStdString());
        DemoPage demo;
        LanguageScope language(QString::fromLatin1(c.language), "Europe/Paris", QLocale(QLocale::English, c.region));
        L10n::installTranslator();  // English only; French is the source
        ReportsPage page(ShellServices{nullptr, nullptr, nullptr, &demo.projects, &demo.catalog, demo.workspace.get(),
                                       demo.billing.get()},
                         ReportTemplate::statement);
        auto* exportButton = page.findChild<MenuCapsule*>(QStringLiteral("export"));
        ASSERT_NE(exportButton, nullptr);
        const QList<QAction*> entries = exportButton->menu()->actions();
        ASSERT_FALSE(entries.isEmpty());
        EXPECT_EQ(entries.front()->text().toStdString(), c.entry);
        // The file written by that entry: its header fields apart by that separator.
        const QString header = CSVExport::summary(Report{}).section(QStringLiteral("\r\n"), 0, 0);
        EXPECT_EQ(header.count(QString::fromLatin1(c.separator)), 8) << header.toStdString();
    }
}

// The amount's badge shows the sign of the currency the amounts are in.
TEST(ReportsPage, TheAmountCardShowsTheCurrencysSign) {
    const struct {
        const char* currency;
        const char* symbol;
    } cases[] = {{"EUR", "eurosign"}, {"USD", "dollarsign"}, {"CAD", "dollarsign"},
                 {"GBP", "sterlingsign"}, {"CHF", "francsign"}, {"XYZ", "banknote"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        DemoPage demo(ReportTemplate::statement, QString::fromLatin1(c.currency));
        const QDeadlineTimer deadline(30000);
        while (!demo.page->model().ready() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(demo.page->model().ready());
        QStringList symbols;
        for (IconBadge* badge : demo.page->findChildren<IconBadge*>())
            symbols << badge->symbol();
        EXPECT_TRUE(symbols.contains(QString::fromLatin1(c.symbol))) << symbols.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(c.symbol == std::string("eurosign"), symbols.contains(QStringLiteral("eurosign")));
    }
}

// In English, a day rate with a currency of several characters ("Day rate
// US$450.75") is wider than its column: it keeps clear of the days beside it.
TEST(ReportsTables, AFigureWiderThanItsColumnKeepsClearOfTheColumnBefore) {
    LanguageScope scope(QStringLiteral("en"), "Europe/Paris", QLocale(QLocale::English, QLocale::UnitedKingdom));
    ASSERT_TRUE(L10n::installTranslator());
    TemporarySettings settings;
    settings.settings().setValue(QStringLiteral("currency"), QStringLiteral("USD"));
    Project site;
    site.id = 1;
    site.name = QStringLiteral("Site");
    site.billable = true;
    site.rateKind = Project::RateKind::day;
    site.rateCents = 45075;
    Report r;
    r.projects = {ReportProjectRow{site, std::nullopt, 8 * 3600, 2.12, 95559}};
    r.billedDays = 2.12;
    r.amountCents = 95559;
    std::unique_ptr<QWidget> table(ReportsTables::projectTable(r, {}));
    table->resize(900, table->sizeHint().height());
    table->show();
    QCoreApplication::processEvents();
    QList<TableText*> cells;
    TableText* rate = nullptr;
    for (TableText* t : table->findChildren<TableText*>())
        if (t->columnWidth() > 0 && t->isVisible()) {
            cells << t;
            if (t->text().startsWith(QStringLiteral("Day rate")))
                rate = t;
        }
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->text(), QStringLiteral("Day rate US$450.75"));
    // Every row: each figure's text ends at least 8 points before the next begins.
    std::map<int, std::vector<TableText*>> rows;
    for (TableText* t : cells)
        rows[t->mapTo(table.get(), QPoint()).y()].push_back(t);
    ASSERT_GE(rows.size(), 3u);  // the header, the project, the total
    for (auto& [y, row] : rows) {
        std::sort(row.begin(), row.end(), [&](TableText* a, TableText* b) {
            return a->mapTo(table.get(), QPoint()).x() < b->mapTo(table.get(), QPoint()).x();
        });
        double right = -1e9;
        for (TableText* t : row) {
            const double advance = TableText::advance(t->font(), t->text());
            const double left = t->mapTo(table.get(), QPoint()).x() + t->width() - advance;
            EXPECT_GE(left - right, 8) << t->text().toStdString();
            EXPECT_EQ(t->shownText(), t->text());
            right = left + advance;
        }
    }
}

// The custom period's two days show whole, the year's last digit included,
// whatever the day: in the program's font and control styles, each entry leaves
// the room its text needs, as a line edit draws it (2 px in from each side, and
// 1 px for the cursor; with less it scrolls the text and hides its end).
TEST(ReportsPage, TheCustomPeriodsDaysShowWhole) {
    const struct {
        const char* language;
        QLocale::Territory region;
        bool dark;
    } cases[] = {{"fr", QLocale::France, false},
                 {"fr", QLocale::France, true},
                 {"en", QLocale::UnitedKingdom, true},
                 {"en", QLocale::UnitedStates, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + QLocale::territoryToString(c.region).toStdString() +
                     (c.dark ? " dark" : " light"));
        DemoPage demo;
        LanguageScope language(QString::fromLatin1(c.language), "Europe/Paris", QLocale(QLocale::English, c.region));
        L10n::installTranslator();  // English only; French is the source
        QWidget window;
        window.setStyleSheet(ControlStyles::sheet(c.dark));
        window.setFont(Fonts::ui(13));
        auto* page = new ReportsPage(ShellServices{nullptr, nullptr, nullptr, &demo.projects, &demo.catalog,
                                                   demo.workspace.get(), demo.billing.get()},
                                     ReportTemplate::statement, &window);
        ReportsFilters f = page->model().filters();
        f.period = ReportPeriod::custom;
        page->model().setFilters(f);
        window.resize(1240, 900);
        page->resize(window.size());
        window.show();
        QCoreApplication::processEvents();
        const QList<QDateEdit*> fields = page->findChildren<QDateEdit*>();
        ASSERT_EQ(fields.size(), 2);
        for (QDateEdit* field : fields) {
            ASSERT_TRUE(field->isVisible());
            auto* entry = field->findChild<QLineEdit*>();
            ASSERT_NE(entry, nullptr);
            const QFontMetricsF metrics(entry->font());
            const QMargins margins = entry->textMargins();
            const int room = entry->width() - 2 * 2 - margins.left() - margins.right();
            QStringList cut;
            const QSignalBlocker quiet(field);  // the report is not made again for each day
            for (QDate day(2025, 1, 1); day.year() < 2028; day = day.addDays(1)) {
                field->setDate(day);
                if (qRound(metrics.horizontalAdvance(entry->text())) + 1 > room)
                    cut << entry->text();
            }
            EXPECT_TRUE(cut.isEmpty()) << cut.size() << " days cut in " << room << " px, such as "
                                       << cut.mid(0, 5).join(QStringLiteral(", ")).toStdString();
        }
    }
}

// A timesheet of any length, in the page as the window shows it (at most
// 1120 points wide, in a column that scrolls): every column keeps its header
// and figures whole, its table scrolls sideways inside its card, and the page,
// filters first, keeps the width of its column.
TEST(ReportsPage, ATimesheetOfAnyLengthScrollsSidewaysWithEveryColumnWhole) {
    DemoPage demo(ReportTemplate::timesheet);
    const std::vector<Activity> history = PreviewRenderer::sampleHistory();
    const ProgramCalendar cal = Format::calendar();
    QScrollArea column;
    column.setWidgetResizable(true);
    auto* block = new QWidget;
    auto* blockLayout = new QVBoxLayout(block);
    blockLayout->setContentsMargins(40, 44, 40, 40);
    demo.page->setMaximumWidth(1120);
    blockLayout->addWidget(demo.page.release());
    blockLayout->addStretch();
    column.setWidget(block);
    auto* page = static_cast<ReportsPage*>(block->layout()->itemAt(0)->widget());
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    const auto filterCard = [&] {
        QWidget* w = page->findChild<QWidget*>(QStringLiteral("template"));
        while (w && !qobject_cast<Card*>(w))
            w = w->parentWidget();
        return w;
    };
    const auto show = [&](int days) {
        ReportsFilters f = page->model().filters();
        f.customEnd = cal.startOfDay(history.back().start);
        f.customStart = cal.addDays(f.customEnd, -days);
        page->model().setFilters(f);
        settle();
    };
    const struct {
        const char* name;
        int days;
        int columns;  // at least, besides the project and the total
    } cases[] = {{"two years", 730, 104}, {"ten years", 3650, 520}};
    for (const int width : {1180, 960}) {
        column.resize(width, 620);
        column.show();
        show(14);
        const int filtersHeight = filterCard()->height();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            show(c.days);
            const ReportTable& shown = page->model().drawing().table;
            ASSERT_GE(shown.headers.size(), c.columns + 2);
            EXPECT_EQ(column.horizontalScrollBar()->maximum(), 0) << "the page is wider than its column";
            EXPECT_EQ(filterCard()->height(), filtersHeight);
            EXPECT_LE(filterCard()->width(), 1120);
            QWidget* card = page->findChild<QWidget*>(QStringLiteral("reportTable"));
            ASSERT_NE(card, nullptr);
            EXPECT_LE(card->width(), 1120);
            auto* side = card->findChild<QScrollArea*>();
            ASSERT_NE(side, nullptr) << "no sideways scrolling";
            auto* bar = card->findChild<QScrollBar*>(QStringLiteral("sideScrollBar"));
            ASSERT_NE(bar, nullptr);
            EXPECT_TRUE(bar->isVisible());
            EXPECT_GT(bar->maximum(), 0);
            EXPECT_EQ(bar->maximum(), side->widget()->width() - side->viewport()->width());
            // Every header and figure whole (a name may end in "…"), in full
            // height, clear of its neighbours.
            std::map<int, std::vector<std::pair<int, TableText*>>> rows;  // by top: left edge of the text, text
            for (TableText* t : card->findChildren<TableText*>()) {
                const double advance = TableText::advance(t->font(), t->shownText());
                if (t->columnWidth() > 0)
                    EXPECT_EQ(t->shownText(), t->text());
                EXPECT_GE(t->width() + 0.5, advance) << t->text().toStdString();
                const QPoint at = t->mapTo(side->widget(), QPoint());
                EXPECT_GE(at.y(), 0);
                EXPECT_LE(at.y() + t->height(), side->viewport()->height()) << t->text().toStdString() << " cut below";
                const int left = t->columnWidth() > 0 ? at.x() + t->width() - int(std::ceil(advance)) : at.x();
                if (!t->text().isEmpty())
                    rows[at.y()].emplace_back(left, t);
            }
            ASSERT_EQ(rows.size(), shown.rows.size() + 2) << "the header, the projects and the total";
            for (auto& [y, row] : rows) {
                std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                double right = -1e9;
                for (const auto& [left, t] : row) {
                    EXPECT_GE(left - right, 8) << t->text().toStdString() << " runs into the text before";
                    right = left + TableText::advance(t->font(), t->shownText());
                }
            }
            QStringList header;
            for (const auto& [left, t] : rows.begin()->second)
                header << t->text();
            EXPECT_EQ(header, shown.headers);
            // The bar brings the last column into view, and back the first.
            const auto inView = [&](TableText* t) {
                const QRect r(t->mapTo(side->viewport(), QPoint()), t->size());
                return side->viewport()->rect().contains(r);
            };
            TableText* first = rows.begin()->second.front().second;
            TableText* last = rows.begin()->second.back().second;
            EXPECT_TRUE(inView(first));
            EXPECT_FALSE(inView(last));
            bar->setValue(bar->maximum());
            EXPECT_TRUE(inView(last));
            EXPECT_FALSE(inView(first));
            bar->setValue(0);
            EXPECT_TRUE(inView(first));
            // Over the rows, the wheel moves the page; a sideways wheel, the rows.
            const auto wheel = [&](QPoint delta) {
                const QPointF at(side->viewport()->width() / 2, 10);
                QWheelEvent e(at, side->viewport()->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
                // As the window system delivers it: Qt hands a synthesized one to its receiver only.
                QSpontaneKeyEvent::setSpontaneous(&e);
                qApp->notify(side->viewport(), &e);
            };
            column.verticalScrollBar()->setValue(0);
            wheel({0, -120});
            EXPECT_GT(column.verticalScrollBar()->value(), 0);
            EXPECT_EQ(bar->value(), 0);
            wheel({-120, 0});
            EXPECT_GT(bar->value(), 0);
            bar->setValue(0);
        }
    }
}

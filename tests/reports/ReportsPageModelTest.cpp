#include "Fixtures.h"
#include "TempDatabase.h"

#include "capture/ActivityTracker.h"
#include "storage/ActivityStore.h"

#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "reports/ReportFormat.h"
#include "reports/ReportsPageModel.h"
#include "storage/BillingStore.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <array>
#include <map>
#include <gtest/gtest.h>

using namespace ReportFixtures;

namespace {

// Two clients, a billable project each, a non-billable project and time without project,
// over three days of October 2026.
struct Period {
    Client a = client(1, QStringLiteral("Alpha"));
    Client b = client(2, QStringLiteral("Béta"));
    Project pa = project(10, QStringLiteral("Site"), 1);
    Project pb = project(20, QStringLiteral("Appli"), 2);
    Project internal = project(30, QStringLiteral("Interne"), std::nullopt, Project::Rounding::none, 0,
                               Project::RateKind::day, 7, false);
    std::vector<Classified> items{
        item(1, at(2026, 10, 5, 9), 3600, pa),         item(2, at(2026, 10, 5, 11), 1800, pb),
        item(3, at(2026, 10, 6, 9), 3600, pa),         item(4, at(2026, 10, 6, 14), 900, internal),
        item(5, at(2026, 10, 7, 9), 1200, std::nullopt), item(6, at(2026, 10, 7, 10), 2400, pb, QStringLiteral("Revue")),
    };
    std::vector<Client> clients{a, b};
    double from = day(2026, 10, 1);
    double to = day(2026, 11, 1);
};

// Stores in memory over an empty demonstration history, at a fixed time.
struct MemoryStores {
    LanguageScope scope;
    TemporarySettings settings;
    FakeClock clock{at(2026, 10, 14, 12)};
    Catalog catalog{nullptr};
    ProjectStore projects{nullptr};
    Workspace workspace{nullptr, catalog, projects};
    BillingStore billing{nullptr};
    MemoryStores() {
        Clock::setShared(&clock);
        workspace.setDemo(std::vector<Activity>{});
    }
    ~MemoryStores() { Clock::setShared(nullptr); }
    ReportsPageModel::Stores all() { return {&workspace, &projects, &billing, nullptr, &catalog}; }
};

ReportsFilters filtersFor(StatusFilter status, std::optional<std::int64_t> clientID = std::nullopt) {
    ReportsFilters f;
    f.statusFilter = status;
    f.clientID = clientID;
    return f;
}

}

TEST(ReportsPageModel, StatusFilterAndClientShapeReportAndBar) {
    LanguageScope scope;
    Period p;
    BillingStore billing(nullptr);
    billing.mark({1}, BillingStatus::billed, QStringLiteral("F-1"));
    struct Case {
        const char* name;
        StatusFilter status;
        std::optional<std::int64_t> client;
        std::size_t lines;
        std::vector<std::int64_t> toBill;
        std::vector<std::int64_t> unpaid;
        BillingStatuses projects;  // the pills of the lines' projects
    };
    const BillingStatus toBill = BillingStatus::toBill, billed = BillingStatus::billed;
    const Case cases[] = {
        // Nothing paid: an empty report while the bar still covers the whole period.
        {"paid, all clients", StatusFilter::paid, std::nullopt, 0, {2, 3, 6}, {1, 2, 3, 6}, {}},
        {"all, all clients", StatusFilter::all, std::nullopt, 5, {2, 3, 6}, {1, 2, 3, 6},
         {{10, toBill}, {20, toBill}, {30, BillingStatus::nonBillable}}},
        {"billed", StatusFilter::billed, std::nullopt, 1, {2, 3, 6}, {1, 2, 3, 6}, {{10, billed}}},
        {"to bill", StatusFilter::toBill, std::nullopt, 3, {2, 3, 6}, {1, 2, 3, 6}, {{10, toBill}, {20, toBill}}},
        // A client: only its projects, no item without project in the lists.
        {"all, Alpha", StatusFilter::all, 1, 2, {3}, {1, 3}, {{10, toBill}}},
        {"paid, Béta", StatusFilter::paid, 2, 0, {2, 6}, {2, 6}, {}},
    };
    for (const Case& c : cases) {
        const ReportsDrawing d =
            ReportsPageModel::build(filtersFor(c.status, c.client), p.from, p.to, p.items, p.clients, &billing);
        EXPECT_FALSE(d.error) << c.name;
        EXPECT_EQ(d.report.lines.size(), c.lines) << c.name;
        EXPECT_EQ(d.toBill, c.toBill) << c.name;
        EXPECT_EQ(d.unpaid, c.unpaid) << c.name;
        // Every line's items have their statuses read, whatever the filter keeps.
        for (const std::vector<TableCell>& row : d.table.rows)
            EXPECT_FALSE(row[6].text.isEmpty()) << c.name;
        EXPECT_EQ(d.projectStatuses, c.projects) << c.name;
        // The bar covers every item of the client's period, whatever the filter keeps.
        const ReportsDrawing unfiltered =
            ReportsPageModel::build(filtersFor(StatusFilter::all, c.client), p.from, p.to, p.items, p.clients, &billing);
        EXPECT_EQ(d.totals, unfiltered.totals) << c.name;
        EXPECT_GT(d.totals.toBillCents, 0) << c.name;
        if (c.client) {
            for (const ReportLine& line : d.report.lines)
                EXPECT_EQ(line.project.clientID, c.client) << c.name;
        }
    }
    const ReportsDrawing paid =
        ReportsPageModel::build(filtersFor(StatusFilter::paid), p.from, p.to, p.items, p.clients, &billing);
    EXPECT_EQ(paid.report.amountCents, 0);
    EXPECT_EQ(paid.report.active, 0);
    EXPECT_GT(paid.totals.toBillCents, 0);
    EXPECT_GT(paid.totals.billedCents, 0);
    EXPECT_EQ(paid.missing, 0);
    const ReportsDrawing all =
        ReportsPageModel::build(filtersFor(StatusFilter::all), p.from, p.to, p.items, p.clients, &billing);
    EXPECT_EQ(all.totals, paid.totals);
    EXPECT_EQ(all.missing, 4);  // the line of item 6 has a note
}

TEST(ReportsPageModel, ProjectStatus) {
    LanguageScope scope;
    const Project p = project(10, QStringLiteral("P"));
    Report report;
    ReportLine line;
    line.project = p;
    line.activityIDs = {1, 2, 3};
    report.lines = {line};
    using S = BillingStatus;
    struct Case {
        BillingStatuses statuses;
        std::optional<BillingStatus> expected;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{{1, S::paid}}, S::paid},
        {{{1, S::billed}, {2, S::paid}}, S::billed},
        {{{1, S::billed}, {2, S::toBill}, {3, S::paid}}, S::toBill},
        {{{1, S::nonBillable}, {2, S::nonBillable}}, S::nonBillable},
        {{{9, S::paid}}, std::nullopt},  // another project's activity
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportsPageModel::projectStatus(10, report, c.statuses), c.expected);
    EXPECT_EQ(ReportsPageModel::projectStatus(11, report, {{1, S::paid}}), std::nullopt);
}

TEST(ReportsPageModel, WorkingDaysAndHolidayTexts) {
    LanguageScope scope;
    Report r;
    r.workingDays = 12;
    EXPECT_EQ(ReportsPageModel::workingDaysText(r), QStringLiteral("12"));
    r.holidays = {Holiday{QDate(2026, 11, 11), QStringLiteral("Armistice")}};
    EXPECT_EQ(ReportsPageModel::workingDaysText(r), QStringLiteral("12 · 1 férié"));
    EXPECT_EQ(ReportsPageModel::holidayPills(r), QStringList{QStringLiteral("mer. 11 nov. · Armistice")});
    r.holidays.append(Holiday{QDate(2026, 12, 25), QStringLiteral("Noël")});
    EXPECT_EQ(ReportsPageModel::workingDaysText(r), QStringLiteral("12 · 2 fériés"));
    EXPECT_EQ(ReportsPageModel::figures(r).front().value, QStringLiteral("12 · 2 fériés"));
    EXPECT_EQ(ReportsPageModel::figures(r).size(), 5u);
}

TEST(ReportsPageModel, CountsAndMessages) {
    LanguageScope scope;
    struct Case {
        int n;
        QString lines, days, run, help;
    };
    const QString helpHead = QStringLiteral("Une phrase par jour et par projet, tirée de l'activité. ");
    const QString helpTail = QStringLiteral(" sans note\u202F; les notes existantes sont conservées.");
    const Case cases[] = {
        {0, QStringLiteral("0 ligne"), QStringLiteral("0 jour avec activité"),
         QStringLiteral("Pas assez d'activité à résumer"), helpHead + QStringLiteral("0 lignes") + helpTail},
        {1, QStringLiteral("1 ligne"), QStringLiteral("1 jour avec activité"), QStringLiteral("1 ligne décrite"),
         helpHead + QStringLiteral("1 ligne") + helpTail},
        {2, QStringLiteral("2 lignes"), QStringLiteral("2 jours avec activité"), QStringLiteral("2 lignes décrites"),
         helpHead + QStringLiteral("2 lignes") + helpTail},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReportsPageModel::lineCount(c.n), c.lines);
        EXPECT_EQ(ReportsPageModel::dayCount(c.n), c.days);
        EXPECT_EQ(ReportsPageModel::runMessage(c.n), c.run);
        EXPECT_EQ(ReportsPageModel::helpText(c.n, false), c.help);
    }
    EXPECT_TRUE(ReportsPageModel::helpText(1, true).contains(QStringLiteral("sur cet ordinateur par le modèle local")));
}

TEST(ReportsPageModel, ProposedNames) {
    struct Case {
        const char* language;
        ReportTemplate templ;
        std::optional<Client> client;
        QString csv, xlsx, pdf;
    };
    const std::optional<Client> ab = client(1, QStringLiteral("A/B"));
    const Case cases[] = {
        {"fr", ReportTemplate::statement, std::nullopt, QStringLiteral("Orvalie — Tous les clients — 01-10-2026.csv"),
         QStringLiteral("Relevé client — Orvalie — Tous les clients — 01-10-2026.xlsx"),
         QStringLiteral("Relevé — Orvalie — Tous les clients — 01-10-2026.pdf")},
        {"fr", ReportTemplate::timesheet, ab, QStringLiteral("Orvalie — A-B — 01-10-2026.csv"),
         QStringLiteral("Feuille de temps — Orvalie — A-B — 01-10-2026.xlsx"),
         QStringLiteral("Relevé — Orvalie — A-B — 01-10-2026.pdf")},
        {"fr", ReportTemplate::detail, ab, QStringLiteral("Orvalie — A-B — 01-10-2026.csv"),
         QStringLiteral("Détail applis, sites, documents — Orvalie — A-B — 01-10-2026.xlsx"),
         QStringLiteral("Relevé — Orvalie — A-B — 01-10-2026.pdf")},
        {"fr", ReportTemplate::notes, std::nullopt, QStringLiteral("Orvalie — Tous les clients — 01-10-2026.csv"),
         QStringLiteral("Notes et descriptions — Orvalie — Tous les clients — 01-10-2026.xlsx"),
         QStringLiteral("Relevé — Orvalie — Tous les clients — 01-10-2026.pdf")},
        // English, United States: month first.
        {"en", ReportTemplate::statement, ab, QStringLiteral("Orvalie — A-B — 10-01-2026.csv"), {}, {}},
    };
    for (const Case& c : cases) {
        LanguageScope scope(QString::fromLatin1(c.language));
        Report r;
        r.from = day(2026, 10, 1);
        r.client = c.client;
        EXPECT_EQ(ReportsPageModel::csvName(r), c.csv) << c.language;
        if (!c.xlsx.isEmpty()) {
            EXPECT_EQ(ReportsPageModel::dataName(c.templ, r, QStringLiteral("xlsx")), c.xlsx);
        }
        if (!c.pdf.isEmpty()) {
            EXPECT_EQ(ReportsPageModel::pdfName(r), c.pdf);
        }
    }
}

TEST(ReportsPageModel, ProposedNameDropsNulAndFitsInFileNameLimit) {
    EXPECT_EQ(ReportsPageModel::proposedName(QStringLiteral("a/"), QString::fromUtf8("b\0c", 3), QStringLiteral(".csv")),
              QStringLiteral("a-bc.csv"));
    const QString longName = QString(300, QChar(u'é')) + QStringLiteral("\U0001F600");
    for (const QString& client : {longName, QString(400, QLatin1Char('x')), QStringLiteral("\U0001F600").repeated(200)}) {
        const QString name = ReportsPageModel::proposedName(QStringLiteral("Relevé — "), client, QStringLiteral(" — 01-10-2026.pdf"));
        EXPECT_LE(name.toUtf8().size(), 255);
        EXPECT_TRUE(name.endsWith(QStringLiteral(".pdf")));
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);  // no half character left
    }
}

TEST(ReportsPageModel, DurationStyleShapesOnlyTableCsvWorkbookAndPage) {
    LanguageScope scope;
    Period p;
    BillingStore billing(nullptr);
    for (const ReportTemplate templ : ReportTemplates::all()) {
        ReportsFilters f;
        f.templ = templ;
        const ReportsDrawing d = ReportsPageModel::build(f, p.from, p.to, p.items, p.clients, &billing);
        auto differs = [&](auto bytes) { return bytes(DurationStyle::decimal) != bytes(DurationStyle::clock); };
        const bool csv = differs([&](DurationStyle s) { return ReportsPageModel::csvBytes(templ, d.report, d.table, s); });
        EXPECT_EQ(csv, templ != ReportTemplate::statement) << ReportTemplates::rawValue(templ).toStdString();
        EXPECT_FALSE(differs([&](DurationStyle s) {
            return ReportsPageModel::dataBytes(QStringLiteral("json"), d.report, d.table, s);
        }));
        const bool hasDuration = differs([&](DurationStyle s) {
            return ReportsPageModel::dataBytes(QStringLiteral("html"), d.report, d.table, s);
        });
        EXPECT_EQ(hasDuration, differs([&](DurationStyle s) {
                      return ReportsPageModel::dataBytes(QStringLiteral("xlsx"), d.report, d.table, s);
                  }));
        EXPECT_TRUE(ReportsPageModel::dataBytes(QStringLiteral("zip"), d.report, d.table, DurationStyle::decimal).isEmpty());
    }
}

TEST(ReportsPageModel, PublicationsCoalesceIntoOneRecomputationWhileVisible) {
    MemoryStores s;
    {
        ReportsPageModel model(s.all(), ReportTemplate::statement);
        model.drawing();
        const int before = model.recomputations();
        for (int i = 0; i < 5; ++i) {
            s.billing.publishChange();
            s.workspace.publishChange();
            s.catalog.changed();
        }
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(model.recomputations(), before + 1);

        model.setVisible(false);
        s.billing.publishChange();
        QCoreApplication::processEvents();
        EXPECT_EQ(model.recomputations(), before + 1);
        model.setVisible(true);
        QCoreApplication::processEvents();
        EXPECT_EQ(model.recomputations(), before + 2);

        // The style is a preference, read by the next page.
        model.setDurationStyle(DurationStyle::clock);
    }
    ReportsPageModel again(s.all(), ReportTemplate::timesheet);
    EXPECT_EQ(again.filters().durationStyle, DurationStyle::clock);
    EXPECT_EQ(again.filters().templ, ReportTemplate::timesheet);
    EXPECT_EQ(again.filters().period, ReportPeriod::thisMonth);
}

TEST(ReportsPageModel, VanishedClientFallsBackToAllClients) {
    MemoryStores s;
    s.projects.setClients({client(1, QStringLiteral("Alpha"))});
    ReportsPageModel model(s.all(), ReportTemplate::statement);
    model.setClientID(1);
    ASSERT_TRUE(model.drawing().client);
    s.projects.setClients({});
    model.recompute();
    EXPECT_FALSE(model.drawing().client);
    EXPECT_FALSE(model.filters().clientID);
}

TEST(ReportsPageModel, AFailedBillingReadShowsTheErrorAndOffersNothing) {
    LanguageScope scope;
    TempDatabase temp;
    ActivityStore activities(temp.db());
    BillingStore billing(&temp.db());
    Period p;
    temp.db().execute(QStringLiteral("ALTER TABLE billing RENAME TO billing_old"));
    for (const ReportTemplate templ : ReportTemplates::all()) {
        ReportsFilters f;
        f.templ = templ;
        const ReportsDrawing d = ReportsPageModel::build(f, p.from, p.to, p.items, p.clients, &billing);
        ASSERT_TRUE(d.error);
        // Never a bar or an amount that silently misses the billed days.
        EXPECT_TRUE(d.toBill.empty());
        EXPECT_TRUE(d.unpaid.empty());
        EXPECT_EQ(d.totals, BillingTotals{});
        EXPECT_TRUE(d.report.lines.empty());
    }
}

TEST(ReportsPageModel, ATrackerPublicationRedrawsOnlyAPeriodStillRunning) {
    MemoryStores s;
    ActivityTracker tracker(nullptr);
    ReportsPageModel::Stores stores = s.all();
    stores.tracker = &tracker;
    ReportsPageModel model(stores, ReportTemplate::statement);
    struct Case {
        ReportPeriod period;
        int redraws;
    };
    for (const Case& c : {Case{ReportPeriod::thisMonth, 1}, Case{ReportPeriod::lastMonth, 0}, Case{ReportPeriod::lastWeek, 0}}) {
        model.setPeriod(c.period);
        const int before = model.recomputations();
        Q_EMIT tracker.currentChanged();
        QCoreApplication::processEvents();
        EXPECT_EQ(model.recomputations(), before + c.redraws) << ReportPeriods::rawValue(c.period).toStdString();
    }
}

TEST(ReportsPageModel, AFailedItemReadShowsTheErrorAndOffersNoExport) {
    LanguageScope scope;
    TemporarySettings settings;
    FakeClock clock(at(2026, 10, 14, 12));
    Clock::setShared(&clock);
    TempDatabase temp;
    ActivityStore activities(temp.db());
    Catalog catalog(&temp.db());
    ProjectStore projects(&temp.db());
    BillingStore billing(&temp.db());
    Workspace workspace(&activities, catalog, projects);
    temp.db().execute(QStringLiteral("ALTER TABLE activity RENAME TO activity_old"));
    {
        ReportsPageModel model({&workspace, &projects, &billing, nullptr, &catalog}, ReportTemplate::statement);
        model.drawing();
        QEventLoop loop;
        QObject::connect(&model, &ReportsPageModel::drawn, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        if (model.computing())
            loop.exec();
        ASSERT_TRUE(model.ready());
        EXPECT_TRUE(model.drawing().error);
        EXPECT_TRUE(model.csvExport().name.isEmpty());
        EXPECT_TRUE(model.dataExport(QStringLiteral("json")).bytes.isEmpty());
        EXPECT_TRUE(model.drawing().toBill.empty());
    }
    Clock::setShared(nullptr);
}

// Under a status filter each project's day is priced once, as the billing bar
// prices it: paid gets the price of the paid time, billed what the price grows
// by with the billed time, to bill what it grows by with the rest; the three
// filters' lines, figures and exports add up to "Tout" to the cent.
TEST(ReportsPageModel, StatusFiltersShareEachDayAsTheBarDoes) {
    LanguageScope scope;
    using R = Project::Rounding;
    using K = Project::RateKind;
    using S = BillingStatus;
    struct Part {
        S status;
        int dayOfApril, hour, minute;
        double seconds;
    };
    struct Case {
        const char* name;
        Project project;
        std::vector<Part> parts;
        std::array<std::int64_t, 3> cents;  // to bill, billed, paid
        std::array<double, 3> days;
    };
    const QString site = QStringLiteral("Site");
    const Case cases[] = {
        {"a whole day billed, then half an hour to bill", project(10, site, 1, R::day, 60000, K::day, 8),
         {{S::billed, 7, 9, 0, 9000}, {S::toBill, 7, 14, 0, 1800}}, {0, 60000, 0}, {0, 1, 0}},
        {"half a day billed, then two hours to bill", project(10, site, 1, R::halfDay, 60000, K::day, 8),
         {{S::billed, 7, 9, 0, 3 * 3600}, {S::toBill, 7, 14, 0, 2 * 3600}}, {30000, 30000, 0}, {0.5, 0.5, 0}},
        {"whole days: four hours, half of them paid", project(10, site, 1, R::day, 50000, K::day),
         {{S::paid, 7, 9, 0, 7200}, {S::toBill, 7, 14, 0, 7200}}, {0, 0, 50000}, {0, 0, 1}},
        {"quarter hours at 85 € an hour, three statuses", project(10, site, 1, R::quarterHour, 8500, K::hour),
         {{S::paid, 7, 9, 0, 1200}, {S::billed, 7, 10, 0, 1200}, {S::toBill, 7, 11, 0, 600}}, {2125, 2125, 4250},
         {0.25 / 7, 0.25 / 7, 0.5 / 7}},
        {"no rounding, three thirds", project(10, site, 1, R::none, 7000, K::hour),
         {{S::toBill, 7, 9, 0, 1000}, {S::billed, 7, 10, 0, 1000}, {S::paid, 7, 11, 0, 1000}}, {1944, 1945, 1944},
         {1000 / 25200.0, 1000 / 25200.0, 1000 / 25200.0}},
        {"half hours over two days, one of them billed alone", project(10, site, 1, R::halfHour, 55000, K::day),
         {{S::toBill, 7, 9, 0, 1200}, {S::paid, 7, 10, 0, 1200}, {S::billed, 8, 9, 0, 3000}}, {3928, 7857, 3929},
         {0.5 / 7, 1.0 / 7, 0.5 / 7}},
        {"no rate: hours only", project(10, site, 1, R::day, 0, K::day, 8),
         {{S::billed, 7, 9, 0, 9000}, {S::toBill, 7, 14, 0, 1800}}, {0, 0, 0}, {0, 1, 0}},
    };
    const std::vector<Client> clients{client(1, QStringLiteral("Alpha"))};
    const double from = day(2026, 4, 1), to = day(2026, 5, 1);
    const StatusFilter filters[] = {StatusFilter::toBill, StatusFilter::billed, StatusFilter::paid};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BillingStore billing(nullptr);
        std::vector<Classified> items;
        for (const Part& part : c.parts) {
            const std::int64_t id = std::int64_t(items.size()) + 1;
            items.push_back(item(id, at(2026, 4, part.dayOfApril, part.hour, part.minute), part.seconds, c.project));
            if (part.status != S::toBill)
                billing.mark({id}, part.status,
                             part.status == S::billed ? std::optional<QString>(QStringLiteral("F-003")) : std::nullopt);
        }
        const ReportsDrawing all =
            ReportsPageModel::build(filtersFor(StatusFilter::all), from, to, items, clients, &billing);
        EXPECT_EQ(all.report.amountCents, c.cents[0] + c.cents[1] + c.cents[2]);
        EXPECT_EQ(all.totals.toBillCents + all.totals.billedCents + all.totals.paidCents, all.report.amountCents);

        std::int64_t cents = 0;
        double days = 0;
        std::map<QString, std::int64_t> lineCents;  // by line id, over the three filters
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(Billing::rawValue(filters[i]).toStdString());
            const std::int64_t share = c.cents[i];
            const QString amount = ReportFormat::decimal(double(share) / 100.0, 2);
            const ReportsDrawing d = ReportsPageModel::build(filtersFor(filters[i]), from, to, items, clients, &billing);
            const std::array<std::int64_t, 3> bar{d.totals.toBillCents, d.totals.billedCents, d.totals.paidCents};
            EXPECT_EQ(bar[i], share);
            EXPECT_EQ(d.report.amountCents, share);
            EXPECT_NEAR(d.report.billedDays, c.days[i], 1e-9);
            EXPECT_EQ(ReportsPageModel::figures(d.report).back().value, Format::euros(share));
            std::int64_t rows = 0, daily = 0;
            for (const ReportProjectRow& row : d.report.projects)
                rows += row.amountCents;
            for (const DayTotal& t : d.report.daily)
                daily += t.amountCents;
            EXPECT_EQ(rows, share);
            EXPECT_EQ(daily, share);
            ASSERT_TRUE(d.table.totals);
            EXPECT_EQ(d.table.totals->back().cents, share);
            // Every file of the statement closes on the same amount.
            const QString csv = QString::fromUtf8(
                ReportsPageModel::csvBytes(ReportTemplate::statement, d.report, d.table, DurationStyle::decimal));
            EXPECT_TRUE(csv.endsWith(QLatin1Char(';') + amount + QStringLiteral("\r\n"))) << csv.toStdString();
            const QByteArray json = ReportsPageModel::dataBytes(QStringLiteral("json"), d.report, d.table, DurationStyle::decimal);
            EXPECT_TRUE(json.contains("\"montant_ht_total\" : " + ReportFormat::plainNumber(double(share) / 100.0).toUtf8() + ","))
                << json.toStdString();
            const QByteArray html = ReportsPageModel::dataBytes(QStringLiteral("html"), d.report, d.table, DurationStyle::decimal);
            EXPECT_TRUE(html.contains("<td class=\"n\">" + amount.toUtf8() + "</td></tr></tfoot>")) << html.toStdString();
            const QByteArray xlsx = ReportsPageModel::dataBytes(QStringLiteral("xlsx"), d.report, d.table, DurationStyle::decimal);
            EXPECT_TRUE(xlsx.contains("s=\"4\"><v>" + ReportFormat::cellNumber(double(share) / 100.0).toUtf8() + "</v></c></row></sheetData>"));
            cents += d.report.amountCents;
            days += d.report.billedDays;
            for (const ReportLine& line : d.report.lines)
                lineCents[line.id()] += line.amountCents;
        }
        EXPECT_EQ(cents, all.report.amountCents);
        EXPECT_NEAR(days, all.report.billedDays, 1e-9);
        for (const ReportLine& line : all.report.lines)
            EXPECT_EQ(lineCents[line.id()], line.amountCents) << line.id().toStdString();
    }
}

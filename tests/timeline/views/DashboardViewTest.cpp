// The dashboard page on the demonstration stores: its figures, the to-bill card
// and its pass on the clock, the scope switch, publications coalesced into one
// refresh that keeps the chosen tab, and the navigation of its cards.
#include "LanguageScope.h"
#include "TempDatabase.h"
#include "app/AppModel.h"
#include "app/ui/KitLabel.h"
#include "app/ui/PageHeader.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SoftButton.h"
#include "capture/ActivityTracker.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "focus/FocusController.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "selfcheck/DemoData.h"
#include "selfcheck/views/DemoStores.h"
#include "reports/ReportsPageModel.h"
#include "storage/ActivityStore.h"
#include "storage/BillingStore.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "timeline/ToBillRefresh.h"
#include "timeline/views/DashboardCards.h"
#include "timeline/views/DashboardView.h"
#include "timeline/views/HistoryChart.h"
#include "timeline/views/ActiveProjectViews.h"
#include "timeline/views/DashboardViews.h"
#include "app/MenuContent.h"
#include "app/MenuWindow.h"
#include "app/ui/SymbolButton.h"
#include <QLineEdit>
#include "app/RootView.h"
#include "DeletionWatch.h"

#include <QEventLoop>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Demo {
    LanguageScope lang;
    TemporarySettings settings;
    ProgramCalendar cal = ProgramCalendar::french();
    FakeClock clock{cal.date(2026, 12, 16, 15, 30)};  // a Wednesday
    AppModel model;
    ActivityTracker tracker{nullptr};
    ProjectStore projects{nullptr};
    Catalog catalog{nullptr};
    std::unique_ptr<Workspace> workspace;
    FocusController focus;
    std::unique_ptr<BillingStore> billing;

    Demo() {
        Clock::setShared(&clock);
        const std::vector<Activity> history = PreviewRenderer::sampleHistory();
        const std::vector<Activity> day = PreviewRenderer::sampleDay();
        tracker.loadDemo(day, day.empty() ? std::nullopt : std::optional<Activity>(day.back()));
        projects.setClients(PreviewRenderer::demoClients());
        projects.setProjects(PreviewRenderer::demoProjects());
        catalog.reload();
        catalog.setCategories(PreviewRenderer::demoCategories());
        catalog.setRules(PreviewRenderer::demoRules());
        workspace = std::make_unique<Workspace>(nullptr, catalog, projects);
        workspace->setDemo(history);
        focus.setProjects(&projects);
        billing = PreviewRenderer::demoBilling(history);
    }
    ~Demo() { Clock::setShared(nullptr); }
    ShellServices services() { return {&model, &focus, &tracker, &projects, &catalog, workspace.get(), billing.get()}; }
};

void settle(const std::function<bool()>& done, int bound = 10000) {
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    tick.start(2);
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    loop.exec();
}

std::unique_ptr<DashboardView> shownPage(Demo& d) {
    auto page = std::make_unique<DashboardView>(d.services());
    page->resize(1120, 1250);
    page->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    return page;
}

TEST(DashboardView, figuresAndTheToBillCardShownOnceItsPassAnswers) {
    Demo d;
    auto page = shownPage(d);
    ASSERT_EQ(page->figureTexts().size(), 4);
    EXPECT_EQ(page->figureTexts()[2].detail, QStringLiteral("hors taxes"));
    EXPECT_TRUE(page->figureTexts()[1].detail.endsWith(QStringLiteral(" % du temps actif")));
    EXPECT_TRUE(page->figureTexts()[0].detail.startsWith(QStringLiteral("En cours")));
    settle([&] { return page->toBill()->answers() > 0; });
    ASSERT_TRUE(page->toBill()->totals());
    EXPECT_GT(page->toBill()->totals()->toBillCents, 0);
    EXPECT_FALSE(page->toBillCard()->isHidden());
    EXPECT_TRUE(page->toBillCard()->title().startsWith(QStringLiteral("À facturer")));
    EXPECT_EQ(page->historyChart()->plot()->days().size(), 14u);
    EXPECT_EQ(page->notice(), QString());
}

// The renderer's demonstration: the dashboard's to-bill card reads the
// demonstration's billing marks, as its reports page does, over the same days.
TEST(DashboardView, theDemonstrationsToBillCardAgreesWithItsReport) {
    LanguageScope lang;
    TemporarySettings settings;
    const ProgramCalendar cal = ProgramCalendar::french();
    FakeClock clock{cal.date(2026, 12, 16, 15, 30)};
    Clock::setShared(&clock);
    {
        PreviewRenderer::DemoStores stores;
        ToBillRefresh refresh(*stores.workspace);
        refresh.start();
        settle([&] { return refresh.answers() > 0; });
        ASSERT_TRUE(refresh.totals());

        double first = clock.now();
        for (const Activity& a : stores.history)
            first = std::min(first, a.start);
        ReportsFilters filters;
        filters.period = ReportPeriod::custom;
        filters.customStart = first;
        filters.customEnd = cal.startOfDay(clock.now()) - 1;  // yesterday: the card counts through it
        const ReportsDrawing report = ReportsPageModel::compute(
            filters, clock.now(),
            {stores.workspace.get(), &stores.projects, stores.billing.get(), nullptr, &stores.catalog});
        ASSERT_FALSE(report.error);
        ASSERT_GT(report.totals.billedCents + report.totals.paidCents, 0) << "the demonstration marks some time";
        EXPECT_EQ(refresh.totals()->toBillCents, report.totals.toBillCents);
        EXPECT_DOUBLE_EQ(refresh.totals()->toBillSeconds, report.totals.toBillSeconds);
        EXPECT_EQ(refresh.totals()->billedCents, report.totals.billedCents);
    }
    Clock::setShared(nullptr);
}

TEST(DashboardView, theToBillPassRunsEveryMinuteWhileShownOnly) {
    Demo d;
    auto page = shownPage(d);
    EXPECT_EQ(page->toBill()->passes(), 1);
    settle([&] { return page->toBill()->answers() > 0; });
    d.clock.advance(60);
    EXPECT_EQ(page->toBill()->passes(), 2);
    settle([&] { return page->toBill()->answers() > 1; });
    page->setScope(Dashboard::Scope::week);  // not tied to the scope
    EXPECT_EQ(page->toBill()->passes(), 2);
    page->hide();
    d.clock.advance(600);
    EXPECT_EQ(page->toBill()->passes(), 2);
    EXPECT_FALSE(page->toBill()->isRunning());
}

TEST(DashboardView, theScopeSwitchChangesTheSpanNotTheChart) {
    Demo d;
    auto page = shownPage(d);
    const auto chartBefore = page->historyChart()->plot()->days();
    const QString activeToday = page->figureTexts()[0].value;
    SegmentedControl* scope = page->scopeControl();
    QTest::mouseClick(scope, Qt::LeftButton, {}, scope->segmentRect(1).center().toPoint());
    EXPECT_EQ(page->scope(), Dashboard::Scope::week);
    EXPECT_TRUE(page->header()->subtitleLabel()->text().startsWith(QStringLiteral("Semaine du")));
    EXPECT_NE(page->figureTexts()[0].value, activeToday);
    const auto chartAfter = page->historyChart()->plot()->days();
    ASSERT_EQ(chartAfter.size(), chartBefore.size());
    for (std::size_t i = 0; i < chartAfter.size(); ++i)
        EXPECT_EQ(chartAfter[i].active, chartBefore[i].active);
}

TEST(DashboardView, publicationsTogetherGiveOneRefreshThatKeepsTheTab) {
    Demo d;
    auto page = shownPage(d);
    page->labelsCard()->setTab(Dashboard::Tab::apps);
    EXPECT_EQ(page->labelsCard()->tab(), Dashboard::Tab::apps);
    QCoreApplication::processEvents();
    const int before = page->refreshes();
    d.workspace->publishChange();
    Q_EMIT d.tracker.currentChanged();
    Q_EMIT d.focus.nowChanged();
    Q_EMIT d.billing->changed();
    EXPECT_EQ(page->refreshes(), before);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->refreshes(), before + 1);
    EXPECT_EQ(page->labelsCard()->tab(), Dashboard::Tab::apps);
}

TEST(DashboardView, cardsNavigate) {
    Demo d;
    auto page = shownPage(d);
    settle([&] { return page->toBill()->answers() > 0; });

    // A click over the fifth day of the chart opens the timeline on that day.
    HistoryPlot* plot = page->historyChart()->plot();
    const QRectF area = plot->plotArea();
    const double slot = area.width() / 14;
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPointF(area.left() + slot * 4.5, area.center().y()).toPoint());
    EXPECT_EQ(d.model.page(), Page::timeline);
    const auto day = d.model.takeTimelineDay();
    ASSERT_TRUE(day);
    EXPECT_TRUE(d.cal.isSameDay(*day, plot->days()[4].day));
    // Left of the plot area: no day.
    d.model.setPage(Page::dashboard);
    QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(2, int(area.center().y())));
    EXPECT_EQ(d.model.page(), Page::dashboard);

    struct Case {
        const char* name;
        std::function<void()> click;
        Page page;
    } cases[] = {
        {"to bill", [&] { QTest::mouseClick(page->toBillCard()->button(), Qt::LeftButton); }, Page::reports},
        {"project row", [&] { QTest::mouseClick(page->projectsCard()->row(0), Qt::LeftButton, {}, QPoint(3, 3)); },
         Page::projects},
        {"label row", [&] { QTest::mouseClick(page->labelsCard()->row(0), Qt::LeftButton, {}, QPoint(3, 3)); },
         Page::timeline},
    };
    for (const Case& c : cases) {
        d.model.setPage(Page::dashboard);
        ASSERT_TRUE(page->projectsCard()->rowCount() > 0 && page->labelsCard()->rowCount() > 0) << c.name;
        c.click();
        EXPECT_EQ(d.model.page(), c.page) << c.name;
    }
    EXPECT_FALSE(d.model.takeTimelineDay()) << "the labels card asks for no day";
}

// The dashboard in the main window's content. Whatever on it opens another
// page (the banner menu's creation entry, a day of the chart, a card) goes
// with the dashboard, but only once its own click has returned: deleted from
// inside that click, the menu had Qt write into freed memory.
TEST(DashboardView, whatOpensAnotherPageIsDeletedOnceItsClickHasReturned) {
    struct Case {
        const char* name;
        bool withoutProjects;
        // The widget to click, its menu opened first; and where.
        std::function<QWidget*(DashboardView&)> reach;
        std::function<QPoint(QWidget*)> at;
        Page page;
    } cases[] = {
        {"the banner menu's creation entry", true,
         [](DashboardView& page) -> QWidget* {
             ActiveProjectMenu* button = page.banner()->menuButton();
             clickThroughWindow(button, button->rect().center());
             QMenu* menu = button->menu();
             if (!menu || !QTest::qWaitForWindowExposed(menu) || menu->actions().size() != 1)
                 return nullptr;
             EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Créer un client et un projet…"));
             return menu;
         },
         [](QWidget* menu) {
             return static_cast<QMenu*>(menu)->actionGeometry(static_cast<QMenu*>(menu)->actions().front()).center();
         },
         Page::projects},
        {"a day of the chart", false, [](DashboardView& page) -> QWidget* { return page.historyChart()->plot(); },
         [](QWidget* plot) {
             const QRectF area = static_cast<HistoryPlot*>(plot)->plotArea();
             return QPointF(area.left() + area.width() / 14 * 4.5, area.center().y()).toPoint();
         },
         Page::timeline},
        {"a project row", false, [](DashboardView& page) { return page.projectsCard()->row(0); },
         [](QWidget*) { return QPoint(3, 3); }, Page::projects},
        {"the to-bill card", false,
         [](DashboardView& page) -> QWidget* { return page.toBillCard()->button(); },
         [](QWidget* button) { return button->rect().center(); }, Page::reports},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Demo d;
        if (c.withoutProjects) {
            d.projects.setProjects({});
            d.projects.setClients({});
        }
        DashboardViews::registerViews();
        RootView root(d.services(), true);
        root.resize(1500, 1000);
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        QPointer<DashboardView> page = qobject_cast<DashboardView*>(root.currentPage());
        ASSERT_TRUE(page);
        // Generous: this test also runs under valgrind.
        settle([&] { return page->toBill()->answers() > 0; }, 120000);
        ASSERT_GT(page->toBill()->answers(), 0);
        QWidget* target = c.reach(*page);
        ASSERT_NE(target, nullptr);
        // Scrolled to, as the user does.
        for (QWidget* w = page; w; w = w->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
                if (target->window() == root.window())
                    scroll->ensureWidgetVisible(target, 0, 0);
                break;
            }
        QCoreApplication::processEvents();

        DeletionWatch watch(target);
        clickThroughWindow(target, c.at(target));
        EXPECT_EQ(d.model.page(), c.page);
        EXPECT_EQ(root.identity(), Pages::rawValue(c.page));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watch.gone()) << "the dashboard left goes with what was clicked";
        EXPECT_FALSE(watch.deletedInPlace());
        EXPECT_TRUE(page.isNull());
    }
}

// A dashboard left is out of sight at once and no longer follows the stores
// until the event loop deletes it.
TEST(DashboardView, aDashboardLeftFollowsTheStoresNoMore) {
    Demo d;
    DashboardViews::registerViews();
    RootView root(d.services(), true);
    root.show();
    QPointer<DashboardView> page = qobject_cast<DashboardView*>(root.currentPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->banner()->title().startsWith(QStringLiteral("Sur quoi")));
    d.model.setPage(Page::search);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->isVisibleTo(&root));
    d.projects.setActive(d.projects.projects().front());
    EXPECT_TRUE(page->banner()->title().startsWith(QStringLiteral("Sur quoi")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
}

// The stores over a temporary database, with the clock at a given time.
struct Stored {
    LanguageScope lang;
    TemporarySettings settings;
    FakeClock clock;
    struct Shared {
        explicit Shared(FakeClock& c) { Clock::setShared(&c); }
        ~Shared() { Clock::setShared(nullptr); }
    } shared{clock};
    TempDatabase t;
    ActivityStore store{t.db()};
    Catalog catalog{&t.db()};
    ProjectStore projects{&t.db()};
    BillingStore billing{&t.db()};
    Workspace ws{&store, catalog, projects};
    AppModel model;
    explicit Stored(double now) : clock(now) {}
    ShellServices services() { return {&model, nullptr, nullptr, &projects, &catalog, &ws, &billing}; }
    std::int64_t record(double start, double end) {
        Activity a;
        a.bundleID = QStringLiteral("com.microsoft.vscode");
        a.appName = QStringLiteral("Code");
        a.start = start;
        a.end = end;
        return store.insert(a);
    }
};

TEST(DashboardView, aFailedReadShowsTheNotice) {
    Stored s(ProgramCalendar::french().date(2026, 12, 16, 12));
    s.record(s.clock.now() - 600, s.clock.now() - 300);
    s.store.refresh();
    DashboardView page(s.services());
    EXPECT_EQ(page.notice(), QString());
    s.t.db().run(QStringLiteral("DROP TABLE assignment"));
    page.refresh();
    EXPECT_EQ(page.notice(), Dashboard::incompleteNotice());
}

// The to-bill card and the amount beside it are read together: two minutes
// recorded today show as minutes, and a minute more shows on both at the next
// refresh, not at the to-bill pass's next minute.
TEST(DashboardView, theToBillCardAndTheAmountComeFromOneReading) {
    Stored s(ProgramCalendar::french().date(2026, 12, 16, 10, 50));
    Project p;
    p.name = QStringLiteral("Maintenance");
    p.rateKind = Project::RateKind::hour;
    p.rateCents = 9300;  // 1,55 € a minute
    const std::int64_t project = s.projects.save(p);
    const std::int64_t id = s.record(s.clock.now() - 120, s.clock.now());
    s.catalog.assign({id}, project, std::nullopt, QStringLiteral("manual"));
    s.store.refresh();
    DashboardView page(s.services());
    page.resize(1120, 1250);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    settle([&] { return page.toBill()->answers() > 0; });
    const auto title = [](std::int64_t cents) {
        return QStringLiteral("À facturer\u202f: ") + Format::euros(cents) + QStringLiteral(" HT");
    };
    EXPECT_EQ(page.figureTexts()[2].value, Format::euros(310));
    EXPECT_EQ(page.toBillCard()->title(), title(310));
    EXPECT_TRUE(page.toBillCard()->detail().startsWith(QStringLiteral("2 min facturables")))
        << page.toBillCard()->detail().toStdString();

    const int answers = page.toBill()->answers();
    s.clock.advance(30);
    s.store.updateEnd(id, s.clock.now());
    page.refresh();
    EXPECT_EQ(page.toBill()->answers(), answers);  // no pass answered since: the card read with the figures
    EXPECT_EQ(page.figureTexts()[2].value, Format::euros(388));
    EXPECT_EQ(page.toBillCard()->title(), title(388));
}

TEST(DashboardCards, listsFromTheSummary) {
    LanguageScope lang;
    std::vector<ProjectTotal> ten;
    for (int i = 0; i < 10; ++i) {
        Project p;
        p.id = i + 1;
        p.name = QStringLiteral("P%1").arg(i);
        ten.push_back({p, 1000.0 - i, 0});
    }
    int opened = 0;
    ProjectsCard projects([&] { ++opened; });
    projects.setTotals({});
    EXPECT_TRUE(projects.showsEmptyText());
    EXPECT_EQ(projects.rowCount(), 0);
    projects.setTotals(ten);
    EXPECT_FALSE(projects.showsEmptyText());
    EXPECT_EQ(projects.rowCount(), 7);
    // The same figures again (a recording tick): the rows stay, hover and all.
    QWidget* first = projects.row(0);
    projects.setTotals(ten);
    EXPECT_EQ(projects.row(0), first);
    // More time on the same projects: the same rows show the new figures.
    const QString before = projects.duration(0);
    ten[0].seconds += 3600;
    projects.setTotals(ten);
    EXPECT_EQ(projects.row(0), first);
    EXPECT_NE(projects.duration(0), before);
    EXPECT_EQ(projects.duration(0), Dashboard::projectRows(ten).front().duration);
    // Another project among them: the rows are made again.
    ten[0].project->name = QStringLiteral("Autre");
    projects.setTotals(ten);
    EXPECT_NE(projects.row(0), first);
    EXPECT_EQ(projects.rowCount(), 7);

    Summary summary;
    for (int i = 0; i < 12; ++i)
        summary.byApp.push_back({QStringLiteral("App %1").arg(i), std::nullopt, 100.0 - i});
    LabelsCard labels([&] { ++opened; });
    labels.resize(500, 600);
    labels.show();
    labels.setSummary(summary);
    struct Tab {
        int segment;
        Dashboard::Tab tab;
        int rows;
    } tabs[] = {{0, Dashboard::Tab::all, 0},
                {1, Dashboard::Tab::apps, 8},
                {2, Dashboard::Tab::sites, 0},
                {3, Dashboard::Tab::documents, 0}};
    for (const Tab& t : tabs) {
        QTest::mouseClick(labels.tabs(), Qt::LeftButton, {}, labels.tabs()->segmentRect(t.segment).center().toPoint());
        EXPECT_EQ(labels.tab(), t.tab);
        EXPECT_EQ(labels.rowCount(), t.rows);
        EXPECT_EQ(labels.emptyText(), t.rows ? QString() : Dashboard::emptyText(t.tab));
    }
    // The applications tab again, one of them longer without changing places: the rows stay.
    labels.setTab(Dashboard::Tab::apps);
    QWidget* top = labels.row(0);
    summary.byApp[0].seconds += 60;
    labels.setSummary(summary);
    EXPECT_EQ(labels.row(0), top);
    EXPECT_EQ(labels.duration(0), Format::duration(summary.byApp[0].seconds));
    // Another application on top: made again.
    std::swap(summary.byApp[0], summary.byApp[1]);
    labels.setSummary(summary);
    EXPECT_NE(labels.row(0), top);
    EXPECT_EQ(labels.rowCount(), 8);

    std::vector<CategoryTotal> categories;
    for (int i = 0; i < 10; ++i) {
        Category c;
        c.id = i + 1;
        c.name = QStringLiteral("C%1").arg(i);
        categories.push_back({c, 360.0});
    }
    CategoriesCard card;
    card.setTotals(categories, 3600);
    EXPECT_EQ(card.legendCount(), 8);
    // A recording tick: the same categories keep their legend, with the new durations.
    QWidget* item = card.legendItem(0);
    categories[0].seconds += 600;
    card.setTotals(categories, 4200);
    EXPECT_EQ(card.legendItem(0), item);
    EXPECT_EQ(card.legendCount(), 8);
    EXPECT_EQ(card.legendDuration(0), Format::duration(960));
    std::swap(categories[0], categories[1]);
    card.setTotals(categories, 4200);
    EXPECT_NE(card.legendItem(0), item);
    EXPECT_EQ(card.legendDuration(0), Format::duration(360));
    card.setTotals({}, 0);
    EXPECT_EQ(card.legendCount(), 0);
}

TEST(DashboardViews, theMenuBarWindowHoldsTheActiveProjectBlock) {
    Demo d;
    DashboardViews::registerViews();
    MenuContent menu(d.services(), {});
    EXPECT_NE(menu.findChild<ActiveProjectMenuSection*>(), nullptr);
    EXPECT_TRUE(PageFactory::isRegistered(Page::dashboard));
}

// Left open overnight, the menu-bar window and the dashboard both come to the
// automatic state at midnight, though nothing was stopped; the menu-bar window,
// hidden and shown again the next morning, still says so, and its stop button
// leaves no choice behind.
TEST(DashboardView, pastMidnightTheMenuBarWindowAndTheDashboardAreAutomatic) {
    Demo d;
    DashboardViews::registerViews();
    d.projects.setActive(d.projects.projects().front());
    d.projects.setActiveNote(QStringLiteral("Maquettes v2"));
    auto page = shownPage(d);
    MenuWindow window(new MenuContent(d.services(), {}));
    window.showAt(QRect(600, 0, 1, 1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* section = window.findChild<ActiveProjectMenuSection*>();
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->stateTexts().size(), 4);  // client, project, note, start
    EXPECT_FALSE(page->banner()->stopButton()->isHidden());
    EXPECT_EQ(page->banner()->menuButton()->text(), QStringLiteral("Changer"));

    d.clock.advance(d.cal.date(2026, 12, 17, 0, 0, 1) - d.clock.now());
    QCoreApplication::processEvents();
    const auto automatic = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(section->stateTexts(), QStringList{QStringLiteral("Automatique")});
        EXPECT_TRUE(section->noteField()->isHidden());
        EXPECT_TRUE(section->stopButton()->isHidden());
        EXPECT_EQ(section->menuButton()->text(), QStringLiteral("Choisir un projet"));
        EXPECT_EQ(page->banner()->symbol(), QStringLiteral("wand.and.stars"));
        EXPECT_TRUE(page->banner()->stopButton()->isHidden());
        EXPECT_TRUE(page->banner()->title().startsWith(QStringLiteral("Sur quoi travaillez-vous")));
        EXPECT_EQ(page->banner()->menuButton()->text(), QStringLiteral("Choisir un projet"));
    };
    automatic("at midnight");
    window.hide();
    d.clock.advance(8 * 3600);
    window.showAt(QRect(600, 0, 1, 1));
    automatic("the next morning");
    EXPECT_FALSE(d.projects.activeProjectID());
}

// A choice kept from another day reaches a view that was never told of the
// change of day (a clock set by hand): shown again, or redrawn with the
// dashboard, the views read the store afresh; "Arrêter" clears what is held.
TEST(DashboardView, theViewsReadTheChoiceAgainWhenShownAndWhenTheDashboardRedraws) {
    Demo d;
    DashboardViews::registerViews();
    d.projects.setActive(d.projects.projects().front());
    auto page = shownPage(d);
    MenuWindow window(new MenuContent(d.services(), {}));
    window.showAt(QRect(600, 0, 1, 1));
    auto* section = window.findChild<ActiveProjectMenuSection*>();
    ASSERT_NE(section, nullptr);
    window.hide();
    d.clock.set(d.cal.date(2026, 12, 17, 9));
    window.showAt(QRect(600, 0, 1, 1));
    EXPECT_EQ(section->stateTexts(), QStringList{QStringLiteral("Automatique")});
    EXPECT_TRUE(section->noteField()->isHidden());
    page->refresh();
    EXPECT_TRUE(page->banner()->stopButton()->isHidden());
    EXPECT_EQ(page->banner()->symbol(), QStringLiteral("wand.and.stars"));
    d.projects.setActive(std::nullopt);
    EXPECT_FALSE(d.projects.activeProjectID());
}

TEST(DashboardView, theChartShowsThePointingHand) {
    Demo d;
    auto page = shownPage(d);
    EXPECT_EQ(page->historyChart()->plot()->cursor().shape(), Qt::PointingHandCursor);
}

}

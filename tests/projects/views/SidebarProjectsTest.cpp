#include "../SidebarFixture.h"
#include "LanguageScope.h"
#include "app/AppModel.h"
#include "app/AreaViews.h"
#include "app/RootView.h"
#include "capture/ActivityTracker.h"
#include "classification/Insights.h"
#include "projects/BlockDrag.h"
#include "projects/views/SidebarProjects.h"
#include "selfcheck/DemoData.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>

namespace {

// The list on a shown window over the temporary database.
class SidebarProjectsTest : public SidebarFixture {
protected:
    LanguageScope french{QStringLiteral("fr")};
    AppModel model;
    std::unique_ptr<QWidget> window;
    SidebarProjects* list = nullptr;
    std::int64_t work = 0, away = 0;

    void SetUp() override {
        SidebarFixture::SetUp();
        work = insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(9), today(10), QStringLiteral("Karvel")));
        away = insert(idle(today(12), today(13)));
        ShellServices s;
        s.model = &model;
        s.projects = &projects;
        s.catalog = &catalog;
        s.workspace = &ws;
        window = std::make_unique<QWidget>();
        list = new SidebarProjects(s, window.get());
        window->resize(232, 400);
        list->resize(232, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        SidebarFixture::TearDown();
    }

    SidebarProjectRow* row(const QString& name) {
        for (SidebarProjectRow* r : list->rows())
            if (r->project().name == name)
                return r;
        return nullptr;
    }
    std::unique_ptr<QMimeData> blockData(std::int64_t id) {
        Block b;
        for (const Classified& c : ws.day(today(12)))
            if (c.activity.id == id)
                b.items.push_back(c);
        return std::unique_ptr<QMimeData>(BlockDrag::mimeData(b));
    }
    static bool enter(QWidget* target, const QMimeData* data) {
        QDragEnterEvent e(target->rect().center(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
        return e.isAccepted();
    }
    static void leave(QWidget* target) {
        QDragLeaveEvent e;
        QCoreApplication::sendEvent(target, &e);
    }
    static bool dropOn(QWidget* target, const QMimeData* data) {
        if (!enter(target, data))
            return false;
        QDropEvent e(QPointF(target->rect().center()), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                     Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
        return e.isAccepted();
    }
    // Today's time is read on a worker: waits for the latest reading.
    static void settle(SidebarProjects* shown) {
        QCoreApplication::processEvents();
        QTest::qWaitFor([&] { return !shown->reading(); }, 30000);
        ASSERT_FALSE(shown->reading());
    }
    std::optional<std::int64_t> projectOf(std::int64_t id) {
        for (const Classified& c : ws.day(today(12)))
            if (c.activity.id == id)
                return c.project ? std::optional(c.project->id) : std::nullopt;
        return std::nullopt;
    }
};

TEST_F(SidebarProjectsTest, showsTheGroupsInOrder) {
    QStringList names;
    for (SidebarProjectRow* r : list->rows())
        names << r->project().name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Refonte"), QStringLiteral("Lostec")}));
    EXPECT_NE(list->unassignRow(), nullptr);
}

// A renamed client shows its new name at once, without new rows; a name that
// moves it in the name order moves its group.
TEST_F(SidebarProjectsTest, aRenamedClientShowsItsNewNameAtOnce) {
    Client other;
    other.name = QStringLiteral("Bureau Sélène");
    ASSERT_TRUE(projects.save(other));
    Project p;
    p.name = QStringLiteral("Audit");
    p.clientID = projects.clients().back().id;
    projects.save(p);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->clientCaptions(), (QStringList{QStringLiteral("Atelier Karvel"), QStringLiteral("Bureau Sélène")}));
    const int rebuilds = list->rebuilds();

    Client renamed = *projects.client(karvel);
    renamed.name = QStringLiteral("Atelier Karvel & fils");
    ASSERT_TRUE(projects.save(renamed));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->clientCaptions(),
              (QStringList{QStringLiteral("Atelier Karvel & fils"), QStringLiteral("Bureau Sélène")}));
    EXPECT_EQ(list->rebuilds(), rebuilds) << "same rows, new caption";

    renamed.name = QStringLiteral("Studio Karvel");
    ASSERT_TRUE(projects.save(renamed));
    QCoreApplication::processEvents();
    EXPECT_EQ(list->clientCaptions(), (QStringList{QStringLiteral("Bureau Sélène"), QStringLiteral("Studio Karvel")}));
}

TEST_F(SidebarProjectsTest, aClickTogglesTheActiveProject) {
    SidebarProjectRow* refonteRow = row(QStringLiteral("Refonte"));
    ASSERT_TRUE(refonteRow);
    QTest::mouseClick(refonteRow, Qt::LeftButton);
    ASSERT_TRUE(projects.activeProject());
    EXPECT_EQ(projects.activeProject()->id, refonte);
    QCoreApplication::processEvents();
    EXPECT_TRUE(row(QStringLiteral("Refonte"))->active());
    EXPECT_EQ(row(QStringLiteral("Refonte"))->trailingText(), QStringLiteral("en cours"));

    // Another row takes its place; a second click on it stops it.
    QTest::mouseClick(row(QStringLiteral("Lostec")), Qt::LeftButton);
    EXPECT_EQ(projects.activeProject()->id, lostec);
    QCoreApplication::processEvents();
    EXPECT_FALSE(row(QStringLiteral("Refonte"))->active());
    QTest::mouseClick(row(QStringLiteral("Lostec")), Qt::LeftButton);
    EXPECT_FALSE(projects.activeProject());
}

TEST_F(SidebarProjectsTest, theContextMenuOffersItsTwoEntries) {
    SidebarProjectRow* r = row(QStringLiteral("Refonte"));
    std::unique_ptr<QMenu> menu(r->makeMenu(nullptr));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Je travaille pour ce projet"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("Modifier le projet…"));
    menu->actions()[0]->trigger();
    EXPECT_EQ(projects.activeProject()->id, refonte);
    QCoreApplication::processEvents();

    std::unique_ptr<QMenu> again(row(QStringLiteral("Refonte"))->makeMenu(nullptr));
    EXPECT_EQ(again->actions()[0]->text(), QStringLiteral("Arrêter (classement automatique)"));
    again->actions()[0]->trigger();
    EXPECT_FALSE(projects.activeProject());

    // Without an editor from the projects area, editing shows the projects page
    // (a test of that area may have registered its editor before this one).
    SidebarProjects::setEditor({});
    std::unique_ptr<QMenu> edit(row(QStringLiteral("Lostec"))->makeMenu(nullptr));
    edit->actions()[1]->trigger();
    EXPECT_EQ(model.page(), Page::projects);
    std::optional<std::int64_t> edited;
    SidebarProjects::setEditor([&](const Project& p, const ShellServices&, QWidget*) { edited = p.id; });
    edit->actions()[1]->trigger();
    SidebarProjects::setEditor({});
    EXPECT_EQ(edited, lostec);
}

TEST_F(SidebarProjectsTest, hoverAndDragHighlight) {
    SidebarProjectRow* r = row(QStringLiteral("Lostec"));
    QEnterEvent in(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(r, &in);
    EXPECT_TRUE(r->hovering());
    QEvent out(QEvent::Leave);
    QCoreApplication::sendEvent(r, &out);
    EXPECT_FALSE(r->hovering());

    const auto ours = blockData(work);
    QMimeData plain;
    plain.setText(BlockDrag::payload([&] {
        Block b;
        b.items = ws.day(today(12));
        return b;
    }()));
    struct Case {
        const char* name;
        QWidget* target;
        const QMimeData* data;
        bool highlighted;
    };
    const auto idleData = blockData(away);
    const std::vector<Case> cases = {
        {"our block on a project", r, ours.get(), true},
        {"plain text on a project", r, &plain, false},
        {"our block on Sans projet", list->unassignRow(), ours.get(), true},
        {"an idle block on Sans projet", list->unassignRow(), idleData.get(), false},
        {"plain text on Sans projet", list->unassignRow(), &plain, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto targeted = [&] {
            return c.target == list->unassignRow() ? list->unassignRow()->targeted()
                                                   : static_cast<SidebarProjectRow*>(c.target)->targeted();
        };
        EXPECT_EQ(enter(c.target, c.data), c.highlighted);
        EXPECT_EQ(targeted(), c.highlighted);
        leave(c.target);
        EXPECT_FALSE(targeted());
    }
}

TEST_F(SidebarProjectsTest, dropsAssignTheBlock) {
    QMimeData plain;
    plain.setText(QStringLiteral("orvalie-block:%1").arg(work));
    EXPECT_FALSE(dropOn(row(QStringLiteral("Lostec")), &plain));
    EXPECT_FALSE(projectOf(work));

    auto data = blockData(work);
    EXPECT_TRUE(dropOn(row(QStringLiteral("Lostec")), data.get()));
    EXPECT_EQ(projectOf(work), lostec);
    EXPECT_FALSE(row(QStringLiteral("Lostec"))->targeted());

    data = blockData(work);
    EXPECT_TRUE(dropOn(list->unassignRow(), data.get()));
    EXPECT_FALSE(projectOf(work));

    auto idleData = blockData(away);
    EXPECT_FALSE(dropOn(list->unassignRow(), idleData.get()));
    EXPECT_TRUE(dropOn(row(QStringLiteral("Refonte")), idleData.get()));
    EXPECT_EQ(projectOf(away), refonte);
    EXPECT_EQ(store.activitiesByID(away)->appName, QStringLiteral("Hors ordinateur"));
    settle(list);
    EXPECT_EQ(row(QStringLiteral("Refonte"))->trailingText(), Format::duration(3600));
}

TEST_F(SidebarProjectsTest, refreshesAreCoalescedAndWaitForTheDrag) {
    const int before = list->refreshes();
    for (int i = 0; i < 5; ++i)
        catalog.publishChange();
    ws.publishChange();
    QCoreApplication::processEvents();
    EXPECT_EQ(list->refreshes(), before + 1);

    // A new project while a drag is over a row: the row stays until the drag leaves.
    SidebarProjectRow* r = row(QStringLiteral("Lostec"));
    const auto data = blockData(work);
    ASSERT_TRUE(enter(r, data.get()));
    const int rebuilds = list->rebuilds();
    Project p;
    p.name = QStringLiteral("Audit");
    projects.save(p);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->rebuilds(), rebuilds);
    EXPECT_TRUE(r->targeted());
    EXPECT_EQ(list->rows().size(), 2u);
    leave(r);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->rebuilds(), rebuilds + 1);
    EXPECT_EQ(list->rows().size(), 3u);
}

// Today's time comes from a worker; after any edit the rows show what a fresh
// reading of the whole day gives, and a drag highlight outlives the readings.
TEST_F(SidebarProjectsTest, eachReadingEqualsAFreshComputation) {
    settle(list);
    SidebarProjectRow* held = row(QStringLiteral("Lostec"));
    const auto data = blockData(work);
    ASSERT_TRUE(enter(held, data.get()));
    std::int64_t late = 0;
    struct Edit {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Edit> edits{
        {"new work without project",
         [&] { late = insert(app(QStringLiteral("ff"), QStringLiteral("Firefox"), today(13), today(13, 45), QStringLiteral("Docs"))); }},
        {"assigned by hand", [&] { catalog.assign({late}, refonte, std::nullopt, QStringLiteral("manual")); }},
        {"a title rule", [&] {
             Rule r;
             r.field = Rule::Field::title;
             r.pattern = QStringLiteral("karvel");
             r.projectID = lostec;
             catalog.save(r);
         }},
        {"idle time qualified", [&] { ws.qualifyIdle({away}, QStringLiteral("Hors ordinateur"), refonte); }},
        {"across midnight", [&] {
             insert(app(QStringLiteral("code"), QStringLiteral("Code"), today(0) - 1800, today(0) + 1200, QStringLiteral("Karvel")));
         }},
        {"renamed project", [&] {
             Project p = *std::find_if(projects.projects().begin(), projects.projects().end(),
                                       [&](const Project& q) { return q.id == refonte; });
             p.name = QStringLiteral("Refonte 2");
             projects.save(p);
         }},
        {"removed activity", [&] { store.remove(late); }},
        {"unassigned by hand", [&] { catalog.assign({work}, std::nullopt, std::nullopt, QStringLiteral("manual")); }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        e.apply();
        ws.publishChange();
        settle(list);
        const auto fresh = SidebarList::secondsByProject(ws.day(clock.now()));
        for (SidebarProjectRow* r : list->rows())
            EXPECT_EQ(r->seconds(), fresh.value(r->project().id)) << r->project().name.toStdString();
        EXPECT_TRUE(held->targeted());
    }
    // The figures are not all zero: the comparison saw real time.
    EXPECT_GT(row(QStringLiteral("Lostec"))->seconds(), 0);
    EXPECT_EQ(row(QStringLiteral("Refonte 2"))->seconds(), 3600);
    leave(held);
}

// Every recording tick publishes; the list reads the day again once a minute
// for them, and at once for any other store.
TEST_F(SidebarProjectsTest, recordingTicksRefreshAtMostOnceAMinute) {
    ActivityTracker tracker(nullptr);
    ShellServices s;
    s.model = &model;
    s.projects = &projects;
    s.catalog = &catalog;
    s.workspace = &ws;
    s.tracker = &tracker;
    SidebarProjects watched(s);
    const int start = watched.refreshes();
    struct Step {
        double advance;
        int refreshes;
    };
    for (const Step& step : std::vector<Step>{{5, 0}, {30, 0}, {24, 0}, {1, 1}, {5, 1}, {60, 2}}) {
        clock.advance(step.advance);
        Q_EMIT tracker.todayActiveChanged();
        QCoreApplication::processEvents();
        EXPECT_EQ(watched.refreshes() - start, step.refreshes) << step.advance;
    }
    catalog.publishChange();
    QCoreApplication::processEvents();
    EXPECT_EQ(watched.refreshes() - start, 3);
}

TEST_F(SidebarProjectsTest, withoutProjectsTheHintLeadsToTheProjectsPage) {
    projects.remove(*projects.client(karvel));
    for (const Project& p : std::vector<Project>(projects.projects()))
        projects.remove(p);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->rows().empty());
    EXPECT_EQ(list->unassignRow(), nullptr);
    QLabel* hint = nullptr;
    for (QLabel* l : list->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Ajoutez un client pour classer votre temps en un geste."))
            hint = l;
    ASSERT_TRUE(hint);
    QTest::mouseClick(hint, Qt::LeftButton);
    EXPECT_EQ(model.page(), Page::projects);
}

// Every page of the main window, from the demonstration data, lists the
// demonstration clients' projects in its sidebar.
TEST(SidebarInEveryPage, showsTheDemonstrationProjects) {
    LanguageScope french(QStringLiteral("fr"));
    TemporarySettings settings;
    AreaViews::registerAll();
    AppModel model;
    ProjectStore projects{nullptr};
    Catalog catalog{nullptr};
    projects.setClients(PreviewRenderer::demoClients());
    projects.setProjects(PreviewRenderer::demoProjects());
    catalog.setCategories(PreviewRenderer::demoCategories());
    catalog.setRules(PreviewRenderer::demoRules());
    Workspace workspace(nullptr, catalog, projects);
    workspace.setDemo(PreviewRenderer::sampleHistory());
    ShellServices services;
    services.model = &model;
    services.projects = &projects;
    services.catalog = &catalog;
    services.workspace = &workspace;
    QStringList expected;
    for (const SidebarList::Group& g : SidebarList::layout(projects.clients(), projects.projects()).groups)
        for (const Project& p : g.projects)
            expected << p.name;
    ASSERT_FALSE(expected.isEmpty());
    for (Page page : Pages::all) {
        SCOPED_TRACE(Pages::rawValue(page).toStdString());
        model.setPage(page);
        RootView root(services, false);
        const auto lists = root.findChildren<SidebarProjects*>();
        ASSERT_EQ(lists.size(), 1);
        QStringList names;
        for (SidebarProjectRow* r : lists.front()->rows())
            names << r->project().name;
        EXPECT_EQ(names, expected);
    }
}

}

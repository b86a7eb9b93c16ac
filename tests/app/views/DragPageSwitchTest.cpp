// A block dragged from the timeline while a link switches the main window to the
// dashboard: the drag ends there, cancelled, before the page it came from goes.
// QDrag::exec runs the window system's own loop, so this needs an X screen
// (tests/app/selfchecks.cmake runs it under Xvfb); offscreen it returns at once.
#include "app/AppController.h"
#include "app/AreaViews.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePlatform.h"
#include "storage/ActivityStore.h"
#include "storage/Format.h"
#include "timeline/views/BlockDragSource.h"
#include "timeline/views/BlockRow.h"
#include "timeline/views/DayView.h"

#include "DeletionWatch.h"
#include "LanguageScope.h"
#include "OwnDatabase.h"

#include <QDrag>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class DragPageSwitch : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X screen (tests/app/selfchecks.cmake runs it under Xvfb)";
        AreaViews::registerAll();
        Settings::standard().setValue(QStringLiteral("onboardingDone"), true);
        Clock::setShared(&clock);
    }
    void TearDown() override {
        BlockDragSource::setExecutor({});
        Clock::setShared(nullptr);
    }

    OwnDatabase database;
    TemporarySettings settings;
    FakePlatform platform;
    LanguageScope zone;
    const double morning = Format::calendar().date(2027, 3, 10, 9);
    FakeClock clock{morning + 7 * 3600};
};

TEST_F(DragPageSwitch, aLinkToAnotherPageCancelsTheDragBeforeItsPageGoes) {
    AppController app(false);
    app.createStores();
    ASSERT_NE(app.database(), nullptr);
    Activity a;
    a.start = morning;
    a.end = morning + 3600;
    a.appName = QStringLiteral("Builder");
    a.bundleID = QStringLiteral("org.gnome.Builder");
    a.title = QStringLiteral("Karvel");
    a.id = app.activityStore()->insert(a);
    ASSERT_NE(a.id, 0);
    app.launch();
    app.showMain(Page::timeline);
    MainWindow* window = app.mainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* root = qobject_cast<RootView*>(window->centralWidget());
    ASSERT_NE(root, nullptr);
    QPointer<DayView> page = qobject_cast<DayView*>(root->currentPage());
    ASSERT_TRUE(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->rows().isEmpty(); }, 20000));
    QPointer<BlockRow> row = page->rows().front();
    DeletionWatch watch(page);

    // Inside the drag's loop: the link, then, should the drag outlive it, its end
    // by the test after a generous wait.
    bool linked = false;
    bool cancelledByTheTest = false;
    bool pageKeptMeanwhile = false;
    std::optional<Qt::DropAction> result;
    QTimer link;
    link.setSingleShot(true);
    QObject::connect(&link, &QTimer::timeout, [&] {
        linked = true;
        EXPECT_EQ(app.handleUrl(QStringLiteral("orvalie://ouvrir?page=tableau")), QString());
    });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, [&] {
        cancelledByTheTest = true;
        QDrag::cancel();
    });
    BlockDragSource::setExecutor([&](QDrag& drag) {
        link.start(0);
        bound.start(60000);
        result = drag.exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        pageKeptMeanwhile = !page.isNull() && !row.isNull();
        return *result;
    });
    const QPoint from = row->rect().center();
    QTest::mousePress(row, Qt::LeftButton, {}, from);
    const QPoint to = from + QPoint(40, 20);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), row->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(row, &move);
    link.stop();
    bound.stop();

    EXPECT_TRUE(linked);
    EXPECT_FALSE(cancelledByTheTest) << "the drag ran on after the page was left";
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, Qt::IgnoreAction);
    EXPECT_TRUE(pageKeptMeanwhile) << "the page was deleted while its drag ran";
    EXPECT_EQ(root->identity(), QStringLiteral("dashboard"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch.gone(); }, 20000));
    EXPECT_FALSE(watch.deletedInPlace());
    for (const Classified& item : app.workspace().day(morning))
        EXPECT_FALSE(item.project) << item.activity.id;
    app.closeCurrent();
}

}  // namespace

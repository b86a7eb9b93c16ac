#include "app/AwayView.h"
#include "app/BreakView.h"
#include "app/ui/PanelWindow.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ProjectStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QCloseEvent>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

class ClockScope {
public:
    explicit ClockScope(double now) : clock(now) { Clock::setShared(&clock); }
    ~ClockScope() { Clock::setShared(nullptr); }
    FakeClock clock;
};

QAbstractButton* buttonNamed(QWidget& root, const QString& text) {
    for (auto* b : root.findChildren<QAbstractButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST(BreakViewTest, countsDownAndLengthens) {
    ClockScope scope(100000);
    FocusController focus;
    BreakRecord pause;
    pause.start = 100000 - 108;
    pause.plannedEnd = 100000 + 192;
    focus.loadDemo(std::nullopt, pause, 100000);
    BreakView view(focus);
    EXPECT_EQ(view.countdownText(), "3:12");
    QAbstractButton* extend = buttonNamed(view, "+ 5 min");
    ASSERT_TRUE(extend);
    extend->click();
    EXPECT_EQ(view.countdownText(), "8:12");
}

// What the window manager sees of a floating panel: no frame of its own, above
// the others, not activated, not resizable.
void expectFloatingPanel(const QWidget& window, int width, int height) {
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "not resizable";
    const auto* panel = qobject_cast<const PanelWindow*>(&window);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->frameRect().width(), width);
    EXPECT_EQ(panel->frameRect().height(), height) << "its content fits the size given";
    EXPECT_EQ(window.size(), panel->frameRect().size() + QSize(2, 2) * panel->shadowMargin());
}

TEST(BreakPanelTest, isAFramelessFixedPanelAndItsCloseSkipsTheBreak) {
    ClockScope scope(100000);
    FocusController focus;
    focus.setBreakPanelFactory(BreakPanelWindow::factory());
    focus.beginBreak(100000, true);
    ASSERT_TRUE(focus.activeBreak());
    auto* panel = dynamic_cast<BreakPanelWindow*>(focus.breakPanel());
    ASSERT_TRUE(panel && panel->window());
    PanelWindow* window = panel->window();
    EXPECT_TRUE(window->isVisible());
    expectFloatingPanel(*window, 380, 300);

    // The window manager's close does what "Passer" does: no break runs without its panel.
    QCloseEvent close;
    QCoreApplication::sendEvent(window, &close);
    EXPECT_FALSE(close.isAccepted()) << "the owner closes the window, not the window manager";
    EXPECT_FALSE(focus.activeBreak());
    EXPECT_FALSE(focus.breakPanel() && focus.breakPanel() == panel && panel->window()->isVisible());
}

// The break panel goes where the user drags it by its background, and follows
// them to every workspace.
TEST(BreakPanelTest, movesByItsBackgroundAndShowsOnEveryWorkspace) {
    ClockScope scope(100000);
    FocusController focus;
    focus.setBreakPanelFactory(BreakPanelWindow::factory());
    focus.beginBreak(100000, true);
    auto* panel = dynamic_cast<BreakPanelWindow*>(focus.breakPanel());
    ASSERT_TRUE(panel && panel->window());
    PanelWindow* window = panel->window();
    EXPECT_TRUE(window->isMovableByBackground());
    EXPECT_TRUE(window->isOnAllWorkspaces());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QPoint before = window->pos();
    // A press on the content's margin, where no control is: the panel's background.
    QWidget* content = window->content();
    const QPoint at(8, 8);
    ASSERT_EQ(content->childAt(at), nullptr);
    const QPoint global = content->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(global), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(content, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(120, 70)), QPointF(global + QPoint(120, 70)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at + QPoint(120, 70)), QPointF(global + QPoint(120, 70)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window, &release);
    EXPECT_EQ(window->pos(), before + QPoint(120, 70));
    // A press on a button is the button's: the panel stays where it is.
    QAbstractButton* extend = buttonNamed(*content, "+ 5 min");
    ASSERT_TRUE(extend);
    QTest::mousePress(extend, Qt::LeftButton);
    QMouseEvent moveAgain(QEvent::MouseMove, QPointF(300, 300), QPointF(global + QPoint(300, 300)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &moveAgain);
    QTest::mouseRelease(extend, Qt::LeftButton);
    EXPECT_EQ(window->pos(), before + QPoint(120, 70));
}

TEST(AwayViewTest, callsAndAbsencesOfferTheirOwnWayOut) {
    TemporarySettings settings;
    ProjectStore projects(nullptr);
    Catalog catalog(nullptr);
    Workspace workspace(nullptr, catalog, projects);
    AwayPrompt prompt(workspace, projects);
    Activity idle;
    idle.id = 1;
    idle.start = 0;
    idle.end = 2520;
    idle.kind = Activity::Kind::idle;
    prompt.setAway(idle);
    AwayView away(prompt);
    EXPECT_TRUE(buttonNamed(away, "Hors ordinateur, sans projet"));
    EXPECT_TRUE(buttonNamed(away, "C'était une pause"));

    prompt.setAway(std::nullopt);
    prompt.setCall(AwayPrompt::Call{"Zoom", 0, 600});
    AwayView call(prompt);
    EXPECT_FALSE(buttonNamed(call, "Hors ordinateur, sans projet"));
    QAbstractButton* dismiss = buttonNamed(call, "Ne pas compter");
    ASSERT_TRUE(dismiss);
    dismiss->click();
    EXPECT_FALSE(prompt.call());
}


TEST(AwayPanelTest, isAFramelessFixedPanelAndItsCloseLeavesTheTimeAsItWas) {
    TemporarySettings settings;
    ProjectStore projects(nullptr);
    Catalog catalog(nullptr);
    Workspace workspace(nullptr, catalog, projects);
    AwayPrompt prompt(workspace, projects);
    AwayPanelWindow panel;
    AwayPanelWindow* shown = &panel;
    prompt.setPanel(shown);
    Activity idle;
    idle.id = 1;
    idle.start = 0;
    idle.end = 2520;
    idle.kind = Activity::Kind::idle;
    prompt.setAway(idle);
    shown->show(prompt);
    ASSERT_TRUE(shown->window());
    expectFloatingPanel(*shown->window(), 420, 260);

    QCloseEvent close;
    QCoreApplication::sendEvent(shown->window(), &close);
    EXPECT_FALSE(prompt.away()) << "closed as its own dismiss does";
    EXPECT_FALSE(shown->isShown());
}

}

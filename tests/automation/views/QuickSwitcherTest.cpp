#include "AnimationClock.h"
#include "automation/HoverSpring.h"
#include "automation/views/QuickSwitcher.h"
#include "automation/views/VospelPicker.h"
#include "automation/SwitcherGeometry.h"
#include "focus/FocusController.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClickWatch.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHotKey.h"
#include "storage/ProjectStore.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QVariantAnimation>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class QuickSwitcherTest : public ::testing::Test {
protected:
    QuickSwitcherTest() : clock(1'800'000'000), projects(nullptr) {
        Clock::setShared(&clock);
        std::vector<Project> list;
        for (int i = 1; i <= 5; ++i) {
            Project p;
            p.id = i;
            p.name = QStringLiteral("Projet %1").arg(i);
            list.push_back(p);
        }
        projects.setProjects(list);
        auto key = std::make_unique<FakeHotKey>();
        hotKey = key.get();
        auto watch = std::make_unique<FakeClickWatch>();
        clicks = watch.get();
        switcher = std::make_unique<QuickSwitcher>(projects, focus, std::move(key), nullptr, std::move(watch));
        switcher->registerKey();
    }
    ~QuickSwitcherTest() override {
        switcher.reset();
        Clock::setShared(nullptr);
    }
    void open() {
        switcher->toggle(QPointF(800, 500), QRectF(0, 0, 1920, 1050));
        ASSERT_TRUE(switcher->isOpen());
    }
    void type(Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(switcher->panel(), &press);
    }
    void moveTo(QPointF point) {
        QMouseEvent move(QEvent::MouseMove, point, picker()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(picker(), &move);
    }
    VospelPicker* picker() { return switcher->panel()->findChild<VospelPicker*>(); }
    std::optional<std::int64_t> activeID() const {
        const auto p = projects.activeProject();
        return p ? std::optional(p->id) : std::nullopt;
    }

    TemporarySettings settings;
    FakeClock clock;
    // The hover springs move by the frames a test plays.
    AnimationClock frames;
    ProjectStore projects;
    FocusController focus;
    FakeHotKey* hotKey = nullptr;
    FakeClickWatch* clicks = nullptr;
    std::unique_ptr<QuickSwitcher> switcher;
};

TEST_F(QuickSwitcherTest, TheHotKeyTogglesAFramelessPanelAtThePointer) {
    ASSERT_TRUE(hotKey->isRegistered());
    open();
    RadialPanel* panel = switcher->panel();
    EXPECT_EQ(panel->pos(), QPoint(550, 140));
    EXPECT_EQ(panel->size(), QSize(680, 590));
    EXPECT_TRUE(panel->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(panel->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(panel->windowType(), Qt::Tool);
    EXPECT_EQ(panel->windowTitle(), QuickSwitcher::windowTitle());
    hotKey->press();
    EXPECT_FALSE(switcher->isOpen());
    hotKey->press();
    EXPECT_TRUE(switcher->isOpen());
}

// Another Orvalie window taking the focus leaves the panel open; the program
// losing the focus to another application closes it.
TEST_F(QuickSwitcherTest, OnlyAClickInAnotherApplicationCloses) {
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(switcher->panel()));
    QWidget other;
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::mouseClick(&other, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(switcher->isOpen()) << "a click in another window of the program";
    switcher->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(switcher->isOpen());
    switcher->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(switcher->isOpen()) << "a click in another application";
}

// Taking the keyboard by a grab (the hot key's, then the panel's) takes the
// focus from the program's own active window, and the program is named inactive
// when the focus comes back late, before the panel holds the keyboard: that
// closes nothing. A panel the compositor activated closes when the program
// loses the focus. Either way a press elsewhere and Escape close it.
TEST_F(QuickSwitcherTest, TheProgramsStateClosesOnlyAnActivatedPanel) {
    struct Case {
        const char* name;
        QuickSwitcher::Keys keys;
        bool openWhenInactive;
    };
    const Case cases[] = {
        {"keyboard grab", QuickSwitcher::Keys::grab, true},
        {"activation", QuickSwitcher::Keys::activation, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switcher->setKeys(c.keys);
        open();
        // No grab is ever held offscreen: the state changes come before it.
        ASSERT_FALSE(switcher->holdsKeyboard());
        switcher->applicationStateChanged(Qt::ApplicationInactive);
        EXPECT_EQ(switcher->isOpen(), c.openWhenInactive);
        switcher->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_EQ(switcher->isOpen(), c.openWhenInactive);
        if (switcher->isOpen()) {
            switcher->pressedAt(QPoint(1500, 900));
            EXPECT_FALSE(switcher->isOpen()) << "a press in another application";
        }
        open();
        type(Qt::Key_Escape, QString());
        EXPECT_FALSE(switcher->isOpen());
    }
}

// The program is never activated for the panel: the presses seen on the whole
// desktop tell a click in another application from one in the program's windows.
TEST_F(QuickSwitcherTest, ThePressesOfTheDesktopAreWatchedWhileOpen) {
    EXPECT_FALSE(clicks->isWatching());
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(switcher->panel()));
    EXPECT_TRUE(clicks->isWatching());
    QWidget other;
    other.setGeometry(20, 20, 300, 200);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    switcher->pressedAt(other.geometry().center());
    EXPECT_TRUE(switcher->isOpen()) << "a press in another window of the program";
    switcher->pressedAt(switcher->panel()->geometry().topLeft() + QPoint(60, 60));
    EXPECT_TRUE(switcher->isOpen()) << "a press in the panel is its content's";
    switcher->pressedAt(QPoint(1500, 900));
    EXPECT_FALSE(switcher->isOpen()) << "a press in another application";
    EXPECT_FALSE(clicks->isWatching());

    open();
    hotKey->press();
    EXPECT_FALSE(clicks->isWatching()) << "every way of closing stops the watch";
}

TEST_F(QuickSwitcherTest, DigitsChooseEscapeCancels) {
    open();
    type(Qt::Key_7, QStringLiteral("7"));  // five choices: nothing there
    EXPECT_TRUE(switcher->isOpen());
    type(Qt::Key_0, QStringLiteral("0"));
    EXPECT_TRUE(switcher->isOpen());
    type(Qt::Key_3, QStringLiteral("3"));
    EXPECT_FALSE(switcher->isOpen());
    EXPECT_EQ(activeID(), 3);

    // The active project comes first: "1" keeps it, with its start.
    const auto since = projects.activeSince();
    clock.set(1'800'000'100);
    open();
    type(Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(activeID(), 3);
    EXPECT_EQ(projects.activeSince(), since);

    open();
    type(Qt::Key_Escape, QString());
    EXPECT_FALSE(switcher->isOpen());
    EXPECT_EQ(activeID(), 3);
}

TEST_F(QuickSwitcherTest, ClicksOnThePieTheLeafAndTheBackground) {
    const QPointF pie = QuickSwitcherGeometry::pieCenter - RadialPicker::center;
    const QPointF leaf = QuickSwitcherGeometry::leafCenter - LeafPicker::center;

    open();
    picker()->click(pie + QPointF(230, 80));  // the top slice: the first choice
    EXPECT_FALSE(switcher->isOpen());
    EXPECT_EQ(activeID(), 1);

    open();
    picker()->click(leaf + LeafPicker::labelCenter(1));  // 60 minutes on the active project
    EXPECT_FALSE(switcher->isOpen());
    ASSERT_TRUE(focus.session());
    EXPECT_EQ(focus.session()->projectID, 1);
    EXPECT_EQ(focus.session()->plannedEnd, clock.now() + 3600);

    open();
    picker()->click(leaf + LeafPicker::center);  // the leaf's hub ends it
    EXPECT_FALSE(focus.session());

    open();
    picker()->click(pie + RadialPicker::center);  // the pie's hub stops the project
    EXPECT_EQ(activeID(), std::nullopt);

    open();
    picker()->click(QPointF(670, 580));  // the empty background only closes
    EXPECT_FALSE(switcher->isOpen());
    EXPECT_FALSE(focus.session());
}

TEST_F(QuickSwitcherTest, HoverFollowsSlicesAndQuarters) {
    open();
    const QPointF pie = QuickSwitcherGeometry::pieCenter - RadialPicker::center;
    moveTo(pie + QPointF(380, 230));
    EXPECT_EQ(picker()->hoveredProject(), 2);
    // The slice moves out on its spring: under way at first, then all the way.
    const HoverSpring& slices = picker()->pieHover();
    EXPECT_TRUE(slices.animating());
    slices.animation()->setCurrentTime(40);
    EXPECT_NEAR(slices.amount(2), HoverSpring::step(0.04, 0.18) / HoverSpring::step(slices.duration(), 0.18), 0.01);
    moveTo(pie + QPointF(380, 230));  // within the same slice: nothing starts again
    EXPECT_TRUE(frames.playUntil([&] { return !slices.animating(); }));
    EXPECT_EQ(slices.amount(2), 1.0);
    moveTo(pie + RadialPicker::center);
    EXPECT_EQ(picker()->hoveredProject(), std::nullopt);
    EXPECT_EQ(slices.amount(2), 1.0) << "it goes back from where it stands";
    EXPECT_TRUE(frames.playUntil([&] { return !slices.animating(); }));
    EXPECT_EQ(slices.amount(2), 0.0);
    const QPointF leaf = QuickSwitcherGeometry::leafCenter - LeafPicker::center;
    moveTo(leaf + LeafPicker::labelCenter(3));
    EXPECT_EQ(picker()->hoveredQuarter(), 3);
    EXPECT_TRUE(picker()->leafHover().animating());
    EXPECT_TRUE(frames.playUntil([&] { return picker()->leafHover().amount(3) == 1.0; }));
}

// A critically damped spring of period 0.18 s: no overshoot, most of the way
// within the period, at rest in about a quarter of a second; a change of target
// under way starts from where each item stands.
TEST(HoverSpring, CriticallyDampedOfItsPeriod) {
    EXPECT_EQ(HoverSpring::step(0, 0.18), 0.0);
    EXPECT_NEAR(HoverSpring::step(0.18, 0.18), 1 - (1 + 2 * M_PI) * std::exp(-2 * M_PI), 1e-12);
    double last = 0;
    for (double t = 0.01; t < 1; t += 0.01) {
        const double v = HoverSpring::step(t, 0.18);
        EXPECT_GT(v, last);
        EXPECT_LT(v, 1.0);
        last = v;
    }
    AnimationClock frames;
    HoverSpring spring(0.18);
    EXPECT_GT(spring.duration(), 0.18);
    EXPECT_LT(spring.duration(), 0.3);
    spring.setTarget(4);
    EXPECT_EQ(spring.amount(4), 0.0);
    spring.animation()->setCurrentTime(50);
    const double part = spring.amount(4);
    EXPECT_GT(part, 0.3);
    EXPECT_LT(part, 0.9);
    spring.setTarget(5);
    EXPECT_EQ(spring.amount(4), part) << "from where it stands";
    EXPECT_EQ(spring.amount(5), 0.0);
    spring.animation()->setCurrentTime(50);
    EXPECT_NEAR(spring.amount(4), part * (1 - spring.amount(5)), 1e-9);
    EXPECT_TRUE(frames.playUntil([&] { return !spring.animating(); }));
    EXPECT_EQ(spring.amount(4), 0.0);
    EXPECT_EQ(spring.amount(5), 1.0);
    EXPECT_EQ(spring.strongest(), 1.0);
}

// Over another program the hot key's own grab keeps the keyboard from the panel
// until the key is let go, however long it is held: the panel asks for it at the
// release. Offscreen no grab is ever given, and the round after the release
// ends in one line.
TEST_F(QuickSwitcherTest, AHeldHotKeyLeavesThePanelToTakeTheKeyboardAtItsRelease) {
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("orvalie.url"))
                warnings << text;
        });
    switcher->setKeys(QuickSwitcher::Keys::grab);
    hotKey->hold();
    ASSERT_TRUE(switcher->isOpen());
    clock.advance(30);
    EXPECT_TRUE(switcher->isOpen());
    EXPECT_TRUE(warnings.isEmpty()) << "given up while the key was down";
    hotKey->release();
    clock.advance(PanelKeyboard::retries * PanelKeyboard::retryInterval + 1);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Sélecteur rapide : le clavier n'a pas pu être pris")});
    clock.advance(60);
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(switcher->isOpen()) << "the key or a click still closes it";
    hotKey->press();
    EXPECT_FALSE(switcher->isOpen());
    qInstallMessageHandler(previous);
}

TEST_F(QuickSwitcherTest, AnUnavailableKeyIsReportedNotFatal) {
    auto key = std::make_unique<FakeHotKey>();
    key->setAvailability(Availability::no(QStringLiteral("pris")));
    FakeHotKey* raw = key.get();
    QuickSwitcher other(projects, focus, std::move(key));
    other.registerKey();
    EXPECT_FALSE(raw->isRegistered());
    EXPECT_EQ(other.hotKey()->availability().reason, QStringLiteral("pris"));
    other.toggle(QPointF(10, 10), std::nullopt);  // the tray menu still opens it
    EXPECT_TRUE(other.isOpen());
}

}

#include "app/AwayView.h"
#include "app/BreakView.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "focus/FocusController.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ProjectStore.h"

#include <QAbstractButton>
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

}

#include "app/ui/WindowFit.h"

#include <gtest/gtest.h>

namespace {

// Openbox's frame around a resizable window: 1-px borders, a 20-px title bar, a 5-px grip.
constexpr QMargins openbox{1, 20, 1, 5};
constexpr QSize mainSize{1180, 800};
constexpr QSize mainMinimum{960, 620};

std::string shown(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
}

// The frame of every case's result lies inside its work area.
void expectInside(const WindowFit::Fit& fit, const QRect& area, const QMargins& frame) {
    const QRect outer = fit.content.marginsAdded(frame);
    EXPECT_TRUE(area.contains(outer)) << shown(outer) << " outside " << shown(area);
}

TEST(WindowFitTest, theMainWindowOpensCentredAtWhatTheWorkAreaHolds) {
    const struct {
        const char* screen;
        QRect area;  // the screen less its panel
        QMargins frame;
        WindowFit::Fit expected;
    } cases[] = {
        // 1366 x 768 under a 30-px panel: 800 high does not fit, 738 less the frame does.
        {"1366x768", {0, 0, 1366, 738}, openbox, {{93, 20, 1180, 713}, mainMinimum}},
        {"1280x800", {0, 0, 1280, 770}, openbox, {{50, 20, 1180, 745}, mainMinimum}},
        {"1920x1080", {0, 0, 1920, 1050}, openbox, {{370, 132, 1180, 800}, mainMinimum}},
        // The panel at the top: the title bar just under it.
        {"1366x768, panel above", {0, 30, 1366, 738}, openbox, {{93, 50, 1180, 713}, mainMinimum}},
        // The frame still unknown: the estimate keeps the title bar inside.
        {"1366x768, frame estimated", {0, 0, 1366, 738}, WindowFit::estimatedFrame,
         {{93, 36, 1180, 696}, mainMinimum}},
        // Smaller than the minimum: the work area less the frame, the minimum lowered to it.
        {"1024x600", {0, 0, 1024, 570}, openbox, {{1, 20, 1022, 545}, {960, 545}}},
        {"800x600", {0, 0, 800, 570}, openbox, {{1, 20, 798, 545}, {798, 545}}},
        // A second monitor right of the first.
        {"second 1920x1080", {1366, 0, 1920, 1050}, openbox, {{1736, 132, 1180, 800}, mainMinimum}},
        // Nothing frames windows.
        {"1366x768, no frame", {0, 0, 1366, 738}, {}, {{93, 0, 1180, 738}, mainMinimum}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const WindowFit::Fit fit = WindowFit::centred(mainSize, c.area.center(), mainMinimum, c.area, c.frame);
        EXPECT_EQ(shown(fit.content), shown(c.expected.content));
        EXPECT_EQ(fit.minimum, c.expected.minimum);
        expectInside(fit, c.area, c.frame);
    }
}

TEST(WindowFitTest, aKeptFrameIsBroughtInsideByTheLeastChange) {
    const QRect laptop(0, 0, 1366, 738);
    const struct {
        const char* name;
        QRect kept;
        QRect expected;
    } cases[] = {
        {"inside: as it was", {100, 50, 1000, 650}, {100, 50, 1000, 650}},
        {"title bar above the screen", {100, 5, 1000, 650}, {100, 20, 1000, 650}},
        {"past the right and bottom edges", {600, 400, 1180, 713}, {185, 20, 1180, 713}},
        {"past the left edge", {-300, 60, 1000, 650}, {1, 60, 1000, 650}},
        // Kept on a larger monitor that is gone: smaller, and on this screen.
        {"from a larger monitor, off the screen", {2000, 100, 1500, 900}, {1, 20, 1364, 713}},
        {"from a larger monitor, on the screen", {60, 40, 1800, 1000}, {1, 20, 1364, 713}},
        // Kept from a monitor above: the same size, moved down to the screen.
        {"from a monitor above", {200, -900, 1000, 700}, {200, 20, 1000, 700}},
        // Never below the minimum the work area holds.
        {"smaller than the minimum", {100, 100, 500, 300}, {100, 100, 960, 620}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowFit::Fit fit = WindowFit::inside(c.kept, mainMinimum, laptop, openbox);
        EXPECT_EQ(shown(fit.content), shown(c.expected));
        EXPECT_EQ(fit.minimum, mainMinimum);
        expectInside(fit, laptop, openbox);
    }
}

// The first-run window centred on the main window, and a frameless sheet: at
// their size where it fits, else at what the work area holds, always inside.
TEST(WindowFitTest, windowsCentredOnAnotherStayInside) {
    const QMargins fixedFrame{1, 20, 1, 1};
    const QSize firstRun{680, 560};
    const struct {
        const char* name;
        QSize size;
        QPoint centre;
        QRect area;
        QMargins frame;
        QRect expected;
    } cases[] = {
        {"first run over the main window", firstRun, {683, 368}, {0, 0, 1366, 738}, fixedFrame,
         {344, 98, 680, 560}},
        {"first run, main window at the bottom", firstRun, {683, 700}, {0, 0, 1366, 738}, fixedFrame,
         {344, 177, 680, 560}},
        {"first run on a 1024x600 screen", firstRun, {512, 285}, {0, 0, 1024, 570}, fixedFrame,
         {173, 20, 680, 549}},
        {"sheet near the top", {560, 700}, {683, 200}, {0, 0, 1366, 738}, {}, {404, 0, 560, 700}},
        {"sheet taller than the screen", {560, 900}, {683, 369}, {0, 0, 1366, 738}, {}, {404, 0, 560, 738}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowFit::Fit fit = WindowFit::centred(c.size, c.centre, c.size, c.area, c.frame);
        EXPECT_EQ(shown(fit.content), shown(c.expected));
        expectInside(fit, c.area, c.frame);
    }
}

TEST(WindowFitTest, noWorkAreaLeavesTheWindowAsAsked) {
    const WindowFit::Fit fit = WindowFit::inside({10, 20, 1180, 800}, mainMinimum, QRect(), openbox);
    EXPECT_EQ(fit.content, QRect(10, 20, 1180, 800));
    EXPECT_EQ(fit.minimum, mainMinimum);
}

}

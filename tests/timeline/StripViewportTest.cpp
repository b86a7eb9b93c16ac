#include "timeline/StripViewport.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Step {
    const char* name;
    std::function<void(StripViewport&)> run;
    double zoom;
    double start;
};

}

// The self-check's sequence, each step continuing from the one before, with the
// state it leaves.
TEST(StripViewport, WorkedSequenceOnNineHundredPoints) {
    StripViewport v;
    v.setWidth(900);
    const std::vector<Step> steps = {
        {"zoom in at the middle", [](StripViewport& v) { v.zoomIn(0.5); }, 2, 0.25},
        {"whole day, then double-click at 60 %", [](StripViewport& v) { v.zoom(1, 0.5); v.zoomIn(0.6); }, 2, 0.3},
        {"zoom in at 25 %", [](StripViewport& v) { v.zoomIn(0.25); }, 4, 0.3625},
        {"zoom in at 25 % again", [](StripViewport& v) { v.zoomIn(0.25); }, 8, 0.39375},
        {"pan far right", [](StripViewport& v) { v.zoom(1, 0.5); v.zoomIn(0.98); v.pan(100000); }, 2, 0.5},
        {"pan far left", [](StripViewport& v) { v.pan(-100000); }, 2, 0},
        {"centre on noon", [](StripViewport& v) { v.center(0.5); }, 2, 0.25},
        {"whole day", [](StripViewport& v) { v.zoom(1, 0.5); }, 1, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.run(v);
        EXPECT_EQ(v.zoom(), s.zoom);
        EXPECT_NEAR(v.start(), s.start, 0.0001);
    }
}

TEST(StripViewport, AnchoredZoomKeepsTheMomentUnderThePointer) {
    for (double anchor : {0.0, 0.1, 0.25, 0.5, 0.6, 0.9, 1.0}) {
        SCOPED_TRACE(anchor);
        StripViewport v;
        v.setWidth(900);
        v.zoom(3, 0.4);
        const double before = v.start() + anchor / v.zoom();
        v.zoomIn(anchor);
        EXPECT_NEAR(v.start() + anchor / v.zoom(), before, 1e-9);
    }
}

TEST(StripViewport, StepsAndLimits) {
    struct Case {
        double from;
        bool in;
        double to;
    };
    const std::vector<Case> cases = {
        {1, true, 2},      {1.995, true, 4},   {2, true, 4},     {16, true, 24},  {23.99, true, 24},
        {24, true, 24},    {2.02, false, 2},   {2.005, false, 1}, {1, false, 1},   {24, false, 16},
        {3, false, 2},     {1.5, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.in ? " in" : " out"));
        StripViewport v;
        v.setWidth(900);
        v.zoom(c.from, 0.5);
        ASSERT_EQ(v.zoom(), c.from);
        c.in ? v.zoomIn(0.5) : v.zoomOut(0.5);
        EXPECT_EQ(v.zoom(), c.to);
        EXPECT_GE(v.start(), 0);
        EXPECT_LE(v.start(), 1 - 1 / v.zoom() + 1e-12);
    }
    StripViewport v;
    v.zoom(0.5, 0.3);
    EXPECT_EQ(v.zoom(), 1);
    EXPECT_EQ(v.start(), 0);
    v.zoom(100, 0.3);
    EXPECT_EQ(v.zoom(), 24);
}

TEST(StripViewport, PanAtWholeDayStaysAtTheStart) {
    StripViewport v;
    v.setWidth(900);
    for (double dx : {-500.0, 10.0, 1e9}) {
        v.pan(dx);
        EXPECT_EQ(v.start(), 0);
    }
}

TEST(StripViewport, PublishesOnlyRealChanges) {
    StripViewport v;
    v.setWidth(900);
    QSignalSpy spy(&v, &StripViewport::changed);
    v.pan(100);     // zoom 1: nothing moves
    v.zoomOut(0.5); // already at 1
    EXPECT_EQ(spy.count(), 0);
    v.zoomIn(0.5);
    v.pan(100);
    EXPECT_EQ(spy.count(), 2);
}

TEST(StripViewport, NonNumbersChangeNothing) {
    StripViewport v;
    v.setWidth(900);
    v.zoomIn(0.5);
    v.pan(std::nan(""));
    v.center(std::numeric_limits<double>::infinity());
    v.zoom(std::nan(""), 0.5);
    EXPECT_EQ(v.zoom(), 2);
    EXPECT_EQ(v.start(), 0.25);
}

// Which wheel events pan the strip, and by how much; the others go on to the page.
TEST(StripViewport, WheelDecision) {
    struct Case {
        const char* name;
        bool hovering;
        double zoom;
        StripViewport::Wheel wheel;
        std::optional<double> pan;
    };
    const std::vector<Case> cases = {
        {"precise horizontal over a zoomed strip", true, 2, {30, 4, true}, -30},
        {"precise leftwards", true, 2, {-12, 0, true}, 12},
        {"one wheel line is ten points", true, 4, {1, 0, false}, -10},
        {"two lines back", true, 4, {-2, 0, false}, 20},
        {"vertical scroll goes to the page", true, 2, {0, -3, false}, std::nullopt},
        {"diagonal, mostly vertical", true, 2, {5, 6, true}, std::nullopt},
        {"equal deltas are not mostly horizontal", true, 2, {5, 5, true}, std::nullopt},
        {"whole day never pans", true, 1, {30, 0, true}, std::nullopt},
        {"pointer away from the strip", false, 2, {30, 0, true}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripViewport v;
        v.setWidth(900);
        v.zoom(c.zoom, 0.5);
        v.setHovering(c.hovering);
        EXPECT_EQ(v.wheelPan(c.wheel), c.pan);
    }
}

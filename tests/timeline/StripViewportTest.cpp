#include "AnimationClock.h"
#include "timeline/StripViewport.h"

#include <QSignalSpy>
#include <QTest>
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

namespace {

// Records every state the viewport publishes.
struct StateLog {
    explicit StateLog(StripViewport& v) : viewport(v) {
        QObject::connect(&v, &StripViewport::changed, [this] { states.push_back(viewport.state()); });
    }
    StripViewport& viewport;
    std::vector<StripViewport::State> states;
};

// The animation played to its end, frame by frame, whatever the machine's speed.
bool settles(AnimationClock& frames, StripViewport& v) {
    return frames.playUntil([&v] { return !v.animating(); });
}

double underAnchor(StripViewport::State s, double anchor) { return s.start + anchor / s.zoom; }

}

// Each animated operation ends exactly where its plain form leaves the viewport,
// and passes through states that stay within the limits.
TEST(StripViewportAnimation, EndsWhereThePlainOperationEnds) {
    AnimationClock frames;
    struct Case {
        const char* name;
        StripViewport::State from;
        std::function<void(StripViewport&)> plain;
        std::function<void(StripViewport&)> animated;
    };
    const std::vector<Case> cases = {
        {"zoom in at the middle", {1, 0}, [](StripViewport& v) { v.zoomIn(0.5); },
         [](StripViewport& v) { v.animateZoomIn(0.5); }},
        {"double-click at 60 %", {2, 0.3}, [](StripViewport& v) { v.zoomIn(0.6); },
         [](StripViewport& v) { v.animateZoomIn(0.6); }},
        {"zoom out near the right end", {8, 0.875}, [](StripViewport& v) { v.zoomOut(0.9); },
         [](StripViewport& v) { v.animateZoomOut(0.9); }},
        {"whole day", {16, 0.4}, [](StripViewport& v) { v.zoom(1, 0.5); },
         [](StripViewport& v) { v.animateZoom(1, 0.5); }},
        {"top level at the left edge", {16, 0}, [](StripViewport& v) { v.zoomIn(0.02); },
         [](StripViewport& v) { v.animateZoomIn(0.02); }},
        {"past the top", {4, 0.5}, [](StripViewport& v) { v.zoom(100, 1); },
         [](StripViewport& v) { v.animateZoom(100, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StripViewport plain, animated;
        for (StripViewport* v : {&plain, &animated}) {
            v->setWidth(900);
            v->zoom(c.from.zoom, 0);
            v->center(c.from.start + 0.5 / c.from.zoom);
            ASSERT_NEAR(v->start(), c.from.start, 1e-12);
        }
        c.plain(plain);
        StateLog log(animated);
        c.animated(animated);
        EXPECT_TRUE(animated.animating());
        EXPECT_EQ(animated.target(), plain.state());
        ASSERT_TRUE(settles(frames, animated));
        EXPECT_EQ(animated.state(), plain.state());
        ASSERT_FALSE(log.states.empty());
        EXPECT_EQ(log.states.back(), plain.state());
        for (const auto& s : log.states) {
            EXPECT_GE(s.zoom, StripViewport::minZoom);
            EXPECT_LE(s.zoom, StripViewport::maxZoom);
            EXPECT_GE(s.start, 0);
            EXPECT_LE(s.start, 1 - 1 / s.zoom + 1e-12);
        }
    }
}

// Where no end of the range forces the window, the moment under the pointer
// stays under it in every frame, not only at the end.
TEST(StripViewportAnimation, MomentUnderThePointerHoldsInEveryFrame) {
    AnimationClock frames;
    for (double anchor : {0.2, 0.5, 0.6}) {
        SCOPED_TRACE(anchor);
        StripViewport v;
        v.setWidth(900);
        v.zoom(2, 0.5);
        const double before = underAnchor(v.state(), anchor);
        StateLog log(v);
        v.animateZoomIn(anchor);
        ASSERT_TRUE(settles(frames, v));
        ASSERT_GE(log.states.size(), 2u);
        EXPECT_EQ(v.zoom(), 4);
        for (const auto& s : log.states)
            EXPECT_NEAR(underAnchor(s, anchor), before, 1e-9);
    }
}

// A zoom asked for while one runs starts from the state on screen, and a step
// counts from the level being headed for: two quick clicks reach the second level.
TEST(StripViewportAnimation, NewZoomStartsFromTheIntermediateState) {
    AnimationClock frames;
    StripViewport v;
    v.setWidth(900);
    v.animateZoomIn(0.5);
    ASSERT_TRUE(frames.playUntil([&v] { return v.zoom() > 1.2 && v.zoom() < 1.9; }));
    ASSERT_TRUE(v.animating());
    const StripViewport::State shown = v.state();
    StateLog log(v);
    v.animateZoomIn(0.8);
    EXPECT_EQ(v.state(), shown);  // no jump, forward or back
    EXPECT_EQ(v.target(), StripViewport::zoomed(shown, 4, 0.8));
    ASSERT_TRUE(settles(frames, v));
    EXPECT_EQ(v.state(), StripViewport::zoomed(shown, 4, 0.8));
    ASSERT_FALSE(log.states.empty());
    EXPECT_LT(std::abs(log.states.front().zoom - shown.zoom), 1.5);  // the first frame moves on from there
    for (const auto& s : log.states) {
        EXPECT_GE(s.zoom, shown.zoom - 1e-9);
        EXPECT_NEAR(underAnchor(s, 0.8), underAnchor(shown, 0.8), 1e-9);
    }

    // Zooming out while zooming in turns round where the strip is.
    v.animateZoomIn(0.5);
    ASSERT_TRUE(frames.playUntil([&v] { return v.zoom() > 4.5 && v.zoom() < 7.5; }));
    const StripViewport::State turning = v.state();
    v.animateZoomOut(0.5);
    EXPECT_EQ(v.state(), turning);
    EXPECT_EQ(v.target().zoom, 4);  // one level below the 8 it was heading for
    ASSERT_TRUE(settles(frames, v));
    EXPECT_EQ(v.state(), StripViewport::zoomed(turning, 4, 0.5));
}

// Pinch, pan, overview and wheel act at once: they first finish a running zoom.
TEST(StripViewportAnimation, PlainOperationsFinishARunningZoom) {
    const std::vector<std::pair<const char*, std::function<void(StripViewport&)>>> cases = {
        {"pan", [](StripViewport& v) { v.pan(90); }},
        {"centre", [](StripViewport& v) { v.center(0.3); }},
        {"zoom", [](StripViewport& v) { v.zoom(3, 0.5); }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        StripViewport v, plain;
        for (StripViewport* x : {&v, &plain})
            x->setWidth(900);
        plain.zoomIn(0.7);
        run(plain);
        v.animateZoomIn(0.7);
        ASSERT_TRUE(v.animating());
        run(v);
        EXPECT_FALSE(v.animating());
        EXPECT_EQ(v.state(), plain.state());
    }
}

TEST(StripViewportAnimation, NothingToAnimate) {
    StripViewport v;
    v.setWidth(900);
    QSignalSpy spy(&v, &StripViewport::changed);
    v.animateZoomOut(0.5);  // already the whole day
    v.animateZoom(std::nan(""), 0.5);
    EXPECT_FALSE(v.animating());
    EXPECT_EQ(spy.count(), 0);
    v.settle();
    EXPECT_EQ(spy.count(), 0);
}

// The easing: a spring that starts at rest, overshoots only slightly, and lands exactly.
TEST(StripViewportAnimation, SpringCurve) {
    EXPECT_EQ(StripViewport::spring(0), 0);
    EXPECT_EQ(StripViewport::spring(1), 1);
    EXPECT_LT(StripViewport::spring(0.01), 0.01);  // eases in
    EXPECT_GT(StripViewport::spring(0.5), 0.8);    // most of the way by half time
    double peak = 0;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, StripViewport::spring(i / 1000.0));
    EXPECT_GT(peak, 1);
    EXPECT_LT(peak, 1.02);
    // The state in between: the ends exactly, the zoom geometric in the middle.
    const StripViewport::State from{2, 0.25}, to{8, 0.4375};
    EXPECT_EQ(StripViewport::between(from, to, 0.5, 0), from);
    EXPECT_EQ(StripViewport::between(from, to, 0.5, 1), to);
    EXPECT_NEAR(StripViewport::between(from, to, 0.5, 0.5).zoom, 4, 1e-12);
}

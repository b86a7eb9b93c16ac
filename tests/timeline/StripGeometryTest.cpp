#include "TimelineFixtures.h"
#include "storage/ProgramCalendar.h"
#include "timeline/StripGeometry.h"
#include "timeline/StripViewport.h"

#include <gtest/gtest.h>

using namespace TimelineFixtures;
using Anchor = StripGeometry::Tick::Anchor;

namespace {

ProgramCalendar paris() { return ProgramCalendar(QTimeZone("Europe/Paris"), 2, 4, QLocale(QLocale::French, QLocale::France)); }

// An instant of a day in Paris.
double at(int year, int month, int day, int hour, int minute = 0) {
    return paris().date(year, month, day, hour, minute);
}

const double day = at(2026, 3, 10, 0);  // an ordinary Tuesday
double t(int hour, int minute = 0) { return at(2026, 3, 10, hour, minute); }

}

TEST(StripGeometry, HourRange) {
    struct Case {
        const char* name;
        std::vector<Block> blocks;
        int lo;
        int hi;
    };
    const std::vector<Case> cases = {
        {"no blocks", {}, 8, 19},
        {"inside the default hours", {span(1, t(9), t(17))}, 8, 19},
        {"6:40 to 21:10", {span(1, t(6, 40), t(9)), span(2, t(20), t(21, 10))}, 6, 22},
        {"last end 18:59", {span(1, t(9), t(18, 59))}, 8, 19},
        {"last end 19:00 sharp", {span(1, t(9), t(19))}, 8, 20},
        {"end at the midnight closing the day", {span(1, t(22), day + 86400)}, 8, 24},
        {"from midnight", {span(1, day, t(1))}, 0, 19},
        // The latest end decides, not the last block's.
        {"an earlier block ends later", {span(1, t(9), t(21, 30)), span(2, t(10), t(11))}, 8, 22},
        {"the earliest start decides", {span(1, t(9), t(10)), span(2, t(7, 15), t(7, 30))}, 7, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = StripGeometry::hourRange(c.blocks, day + 3600 * 12, paris());
        EXPECT_EQ(r.loHour, c.lo);
        EXPECT_EQ(r.hiHour, c.hi);
        EXPECT_EQ(r.lo, t(c.lo));
        EXPECT_EQ(r.span, (c.hi - c.lo) * 3600.0);
    }
}

TEST(StripGeometry, HourRangeOnClockChangeDays) {
    // 29 March 2026: 2:00 becomes 3:00 (23 hours); 25 October 2026: 3:00 becomes 2:00 (25 hours).
    const double spring = at(2026, 3, 29, 0), autumn = at(2026, 10, 25, 0);
    {
        const auto r = StripGeometry::hourRange({span(1, at(2026, 3, 29, 1), at(2026, 3, 29, 22))}, spring, paris());
        EXPECT_EQ(r.loHour, 1);
        EXPECT_EQ(r.hiHour, 23);
        EXPECT_EQ(r.lo, at(2026, 3, 29, 1));
        EXPECT_EQ(r.span, 21 * 3600.0);  // the hour that never was is not on the band
    }
    {
        const double end = paris().addDays(autumn, 1);
        const auto r = StripGeometry::hourRange({span(1, at(2026, 10, 25, 0, 30), end)}, autumn, paris());
        EXPECT_EQ(r.loHour, 0);
        EXPECT_EQ(r.hiHour, 24);
        EXPECT_EQ(r.span, 25 * 3600.0);
        // The evening's block still ends at the band's right end.
        EXPECT_NEAR(StripGeometry::blockRect(span(1, end - 3600, end), r, 900).right(), 900, 1e-9);
    }
}

TEST(StripGeometry, TickStepByPixelsPerHour) {
    const std::vector<std::pair<double, int>> cases = {
        {2000, 5}, {1200, 5}, {1199.9, 10}, {600, 10}, {599, 15}, {300, 15}, {299, 30}, {150, 30}, {149, 60}, {10, 60},
    };
    for (auto [pph, step] : cases)
        EXPECT_EQ(StripGeometry::tickStep(pph), step) << pph;
}

TEST(StripGeometry, TicksAtNineHundredPoints) {
    const auto r = StripGeometry::hourRange({}, day, paris());
    const auto ticks = StripGeometry::ticks(r, 900, {});
    ASSERT_EQ(ticks.size(), 12u);  // 8 h ... 19 h
    EXPECT_EQ(ticks.front().x, 0);
    EXPECT_EQ(ticks.front().anchor, Anchor::leading);
    EXPECT_EQ(ticks.front().time, t(8));
    EXPECT_EQ(ticks.back().x, 900);
    EXPECT_EQ(ticks.back().anchor, Anchor::trailing);
    EXPECT_EQ(ticks.back().time, t(19));
    for (std::size_t i = 1; i + 1 < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].anchor, Anchor::centre);
        EXPECT_TRUE(ticks[i].wholeHour);
    }
    const std::vector<std::pair<double, int>> zooms = {{1, 60}, {2, 30}, {4, 15}, {8, 10}, {16, 5}, {24, 5}};
    for (auto [zoom, step] : zooms) {
        SCOPED_TRACE(zoom);
        const auto zt = StripGeometry::ticks(r, 900 * zoom, {});
        ASSERT_GE(zt.size(), 2u);
        EXPECT_EQ(zt[1].minute, step);
        EXPECT_EQ(zt.size(), std::size_t(11 * 60 / step + 1));
        EXPECT_EQ(zt.back().x, 900 * zoom);
        EXPECT_EQ(zt[1].wholeHour, step == 60);
    }
}

// Fewer labels when they would touch: the step grows with the widest label of
// the language (10.5 px labels: about 24 px for "20 h", 34 px for "12 AM", 38 px
// for "10 h 30" and 50 px for "10:30 AM") until every two neighbours stand 8 px
// apart, the first one flush left and the last flush right included.
TEST(StripGeometry, LabelStepByWidthAndLanguage) {
    const StripGeometry::LabelWidths french{24, 38}, english{34, 50};
    struct Case {
        const char* name;
        std::vector<Block> blocks;
        double band;
        StripGeometry::LabelWidths widest;
        int step;
    };
    const std::vector<Block> none;
    const std::vector<Block> fromMidnight = {span(1, t(0, 30), t(20, 10))};  // 0 h to 21 h
    const std::vector<Block> wholeDay = {span(1, t(0, 10), day + 86400)};
    const std::vector<Case> cases = {
        {"8 h to 19 h at 960 px, French", none, 597, french, 60},
        {"8 h to 19 h at 960 px, English", none, 597, english, 120},
        {"8 h to 19 h at 1180 px, English", none, 817, english, 60},
        {"0 h to 21 h at 960 px, French", fromMidnight, 597, french, 120},
        {"0 h to 21 h at 960 px, English", fromMidnight, 597, english, 180},
        {"0 h to 21 h at 1180 px, English", fromMidnight, 817, english, 120},
        {"the whole day at 960 px, French", wholeDay, 597, french, 120},
        {"the whole day at 960 px, English", wholeDay, 597, english, 180},
        {"8 h to 19 h zoomed in twice at 960 px, English", none, 2 * 597, english, 60},
        {"8 h to 19 h zoomed in four times at 960 px, English", none, 4 * 597, english, 30},
        {"8 h to 19 h zoomed in 24 times, French", none, 24 * 597, french, 5},
        {"a band too narrow for two labels", none, 60, english, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = StripGeometry::hourRange(c.blocks, day, paris());
        EXPECT_EQ(StripGeometry::labelStep(r, c.band, c.widest), c.step);
        const auto ticks = StripGeometry::ticks(r, c.band, c.widest);
        ASSERT_FALSE(ticks.empty());
        EXPECT_EQ(ticks.front().x, 0);
        const int n = int(r.span / 60);
        for (std::size_t i = 1; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i].minute, int(i) * c.step);
            // Where two labels as wide as the widest reach, their anchors taken into account.
            const auto left = [&](const StripGeometry::Tick& k) {
                const double w = k.wholeHour ? c.widest.hour : c.widest.minute;
                return k.anchor == Anchor::leading ? k.x : k.anchor == Anchor::trailing ? k.x - w : k.x - w / 2;
            };
            const auto right = [&](const StripGeometry::Tick& k) {
                return left(k) + (k.wholeHour ? c.widest.hour : c.widest.minute);
            };
            EXPECT_GE(left(ticks[i]) - right(ticks[i - 1]), StripGeometry::labelGap - 1e-9) << ticks[i].minute;
        }
        EXPECT_EQ(ticks.back().minute == n, n % c.step == 0);
    }
}

TEST(StripGeometry, HourLinesOnlyStrictlyInside) {
    const auto r = StripGeometry::hourRange({}, day, paris());
    const auto lines = StripGeometry::hourLines(r, 1100);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), 100);
    EXPECT_EQ(lines.back(), 1000);
}

TEST(StripGeometry, BlockRectanglesAndLabels) {
    const auto r = StripGeometry::hourRange({}, day, paris());  // 11 hours over 880 points: 80 per hour
    struct Case {
        const char* name;
        double start, end;
        double x, width;
        bool label;
    };
    const std::vector<Case> cases = {
        {"one hour is 80 points: no label", t(9), t(10), 80, 80, false},
        {"81 points shows one", t(9), t(10) + 45, 80, 81, true},
        {"30 seconds stays 2 points wide", t(12), t(12) + 30, 320, 2, false},
        {"from the left end", t(8), t(9, 30), 0, 120, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF rect = StripGeometry::blockRect(span(1, c.start, c.end), r, 880);
        EXPECT_NEAR(rect.x(), c.x, 1e-9);
        EXPECT_NEAR(rect.width(), c.width, 1e-9);
        EXPECT_EQ(rect.height(), StripGeometry::laneHeight);
        EXPECT_EQ(StripGeometry::showsLabel(rect), c.label);
    }
}

TEST(StripGeometry, HitTest) {
    const std::vector<Block> blocks = {span(1, t(9), t(10)), span(2, t(11), t(12)), span(3, t(11, 30), t(13))};
    const auto r = StripGeometry::hourRange(blocks, day, paris());  // 8 h to 19 h, 880 points
    StripViewport v;
    v.setWidth(880);
    struct Case {
        const char* name;
        double x, y;
        std::optional<std::size_t> hit;
    };
    const std::vector<Case> cases = {
        {"over the first block", 100, 10, 0},
        {"just inside a block's start", 80.5, 0, 0},
        {"just past a block's end", 160.5, 10, std::nullopt},
        {"in a gap", 200, 10, std::nullopt},
        {"over two blocks: the first given", 300, 10, 1},
        {"over the label row", 100, 31, std::nullopt},
        {"on the lane's bottom edge", 100, 30, 0},
        {"above the track", 100, -1, std::nullopt},
        {"right of the track", 900, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StripGeometry::hitTest(blocks, c.x, c.y, 880, r, v), c.hit);
    }
    // Zoomed on the morning: x = 0 is the window's left edge.
    v.zoom(4, 0);
    EXPECT_EQ(StripGeometry::hitTest(blocks, 360, 10, 880, r, v), 0u);  // 9:30
    EXPECT_EQ(StripGeometry::hitTest(blocks, 200, 10, 880, r, v), std::nullopt);  // 8:37
    v.pan(880 * 4 * (3.5 / 11));  // the window now starts at 11:30
    EXPECT_EQ(StripGeometry::hitTest(blocks, 10, 10, 880, r, v), 1u);
}

TEST(StripGeometry, PeekOriginStaysInsideTheCard) {
    struct Case {
        const char* name;
        double pointer;
        double x;
    };
    const std::vector<Case> cases = {
        {"centred under the pointer", 500, 340},
        {"near the left edge", 20, 8},
        {"near the right edge", 980, 1000 - 328},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF o = StripGeometry::peekOrigin(c.pointer, 60, 1000);
        EXPECT_EQ(o.x(), c.x);
        EXPECT_EQ(o.y(), 100);
        EXPECT_LE(o.x() + StripGeometry::peekWidth, 1000 - 8);
    }
}

TEST(StripGeometry, OverviewBarsAndFrame) {
    const std::vector<Block> blocks = {span(1, t(9), t(10)), span(2, t(10), t(11), Activity::Kind::idle),
                                       span(3, t(12), t(12) + 5)};
    const auto r = StripGeometry::hourRange(blocks, day, paris());
    const auto bars = StripGeometry::overviewBars(blocks, r, 880);
    ASSERT_EQ(bars.size(), 2u);  // the idle block leaves a gap
    EXPECT_EQ(bars[0].block, 0u);
    EXPECT_NEAR(bars[0].x, 80, 1e-9);
    EXPECT_NEAR(bars[0].width, 80, 1e-9);
    EXPECT_EQ(bars[1].block, 2u);
    EXPECT_EQ(bars[1].width, 1);  // five seconds still show

    StripViewport v;
    v.setWidth(900);
    v.zoom(2, 0.5);
    EXPECT_EQ(StripGeometry::overviewFrame(v, 900), QRectF(225, 0, 450, 10));
    v.zoom(24, 0.5);
    EXPECT_NEAR(StripGeometry::overviewFrame(v, 900).width(), 37.5, 1e-9);
    EXPECT_EQ(StripGeometry::overviewFrame(v, 190).width(), 8);  // never thinner than 8 points
    // A click at either end puts the window against that end.
    v.center(StripGeometry::overviewFraction(0, 900));
    EXPECT_EQ(v.start(), 0);
    v.center(StripGeometry::overviewFraction(900, 900));
    EXPECT_NEAR(v.start(), 1 - 1.0 / 24, 1e-12);
}

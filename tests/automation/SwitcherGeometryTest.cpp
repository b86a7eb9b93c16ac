#include "automation/SwitcherGeometry.h"
#include "platform/Settings.h"
#include "platform/fake/FakeClock.h"
#include "storage/ProjectStore.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(RadialPickerTest, SliceIndexAtItsLimits) {
    const struct {
        QPointF point;
        int count;
        std::optional<int> expected;
    } cases[] = {
        {{230, 250}, 4, -1},         {{2, 2}, 4, std::nullopt}, {{230, 80}, 4, 0},
        {{380, 230}, 4, 1},          {{230, 154}, 4, -1},       // exactly 76 from the centre: the hub
        {{230, 30}, 4, 0},                                      // exactly 200: still the ring
        {{230, 29.9}, 4, std::nullopt}, {{230, 100}, 0, std::nullopt}, {{230, 200}, 0, -1},
        {{330, 130}, 4, 1},                                     // a border belongs to the next sector
        {{230, 380}, 4, 2},          {{80, 230}, 4, 3},         {{230, 100}, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RadialPicker::sliceIndex(c.point, c.count), c.expected)
            << c.point.x() << "," << c.point.y() << " n=" << c.count;
}

TEST(RadialPickerTest, EveryMiddleOfEverySliceIsItsOwn) {
    for (int n = 1; n <= 12; ++n)
        for (int i = 0; i < n; ++i) {
            const double a = (RadialPicker::sliceStart(i, n) + RadialPicker::sliceSpan(n) / 2) * M_PI / 180;
            EXPECT_EQ(RadialPicker::sliceIndex({230 + 138 * std::cos(a), 230 + 138 * std::sin(a)}, n), i);
        }
    EXPECT_DOUBLE_EQ(RadialPicker::sliceStart(0, 1), -270);
}

TEST(RadialPickerTest, ChoicesPutTheActiveProjectFirstAndStopAtTwelve) {
    TemporarySettings settings;
    FakeClock clock(1'800'000'000);
    Clock::setShared(&clock);
    ProjectStore store(nullptr);
    std::vector<Project> list;
    for (int i = 1; i <= 15; ++i) {
        Project p;
        p.id = i;
        p.name = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        p.archived = i == 2;
        list.push_back(p);
    }
    store.setProjects(list);
    auto ids = [&] {
        std::vector<std::int64_t> out;
        for (const Project& p : RadialPicker::choices(store))
            out.push_back(p.id);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    store.setActive(list[14]);
    EXPECT_EQ(ids(), (std::vector<std::int64_t>{15, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    Clock::setShared(nullptr);
}

TEST(LeafPickerTest, IndexOfTheQuartersHubAndOutside) {
    const struct {
        double u, v;
        std::optional<int> expected;
    } cases[] = {
        {69.6, -32, 0}, {69.6, 32, 1}, {-69.6, 32, 2}, {-69.6, -32, 3},
        {0, 10, -1},    {0, 34, -1},   {0, 160, std::nullopt}, {290, 0, std::nullopt},
        {144.9, 4, 1},  {144.9, -4, 0}, {150, 0, std::nullopt}, {-144.9, 3.9, 2},
        {0.001, -40, 0}, {-1, 40, 2},  {50, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeafPicker::index(LeafPicker::point(c.u, c.v)), c.expected) << c.u << "," << c.v;
    // The points of the table given in screen coordinates.
    EXPECT_EQ(LeafPicker::index({206.4300624538328, 99.07045625861633}), 0);
    EXPECT_EQ(LeafPicker::index({83.52375752787019, 164.42089779841234}), 3);
    EXPECT_EQ(LeafPicker::index({416.05480192908885, 23.853246792091653}), std::nullopt);
}

TEST(LeafPickerTest, WidthAndOutline) {
    EXPECT_NEAR(LeafPicker::halfWidth(-50), 72.6, 0.05);
    EXPECT_NEAR(LeafPicker::halfWidth(50), 68.7, 0.05);
    EXPECT_NEAR(LeafPicker::halfWidth(0), 80, 1e-9);
    EXPECT_EQ(LeafPicker::halfWidth(-145), 0);
    EXPECT_EQ(LeafPicker::halfWidth(200), 0);
    for (int side : {-1, 0, 1})
        EXPECT_EQ(LeafPicker::blade(LeafPicker::center, -145, 145, side).size(), 98u);
    // The upper half of the tip side: every point of its outline is on or above the axis.
    for (QPointF p : LeafPicker::blade(LeafPicker::center, 0, 145, -1))
        EXPECT_LE(LeafPicker::leafCoordinates(p).y(), 1e-9);
    EXPECT_EQ(LeafPicker::choices().size(), 4u);
    EXPECT_EQ(LeafPicker::choices()[3].minutes, std::nullopt);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LeafPicker::index(LeafPicker::labelCenter(i)), i);
}

TEST(QuickSwitcherGeometryTest, PanelOriginStaysInTheAvailableArea) {
    const QRectF screen(0, 0, 1920, 1050);  // a panel takes the bottom 30 points
    const struct {
        QPointF pointer;
        std::optional<QRectF> area;
        QPointF expected;
    } cases[] = {
        {{800, 500}, screen, {550, 140}},                // the pointer on the pie's centre
        {{1900, 500}, screen, {1240, 140}},              // right edge held
        {{800, 1040}, screen, {550, 460}},               // bottom edge held above the panel
        {{10, 10}, screen, {0, 0}},                      // top-left corner
        {{2500, 500}, QRectF(1920, 0, 1280, 1024), {2250, 140}},  // a second screen
        {{100, 100}, QRectF(0, 0, 600, 500), {-80, 0}},  // too small: right and top edges line up
        {{100, 100}, std::nullopt, {-150, -260}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuickSwitcherGeometry::panelOrigin(c.pointer, c.area), c.expected)
            << c.pointer.x() << "," << c.pointer.y();
}

}

#include "app/ui/FlowLayout.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using Sizes = QList<QSizeF>;

struct FlowCase {
    const char* what;
    Sizes ideal;
    std::optional<double> width;
    double spacing;
    QSizeF size;
    QList<QPointF> positions;
};

TEST(FlowLayoutArrange, Table) {
    const FlowCase cases[] = {
        {"no items: the width given and no height", {}, 320.0, 8, {320, 0}, {}},
        {"no items and no width: 600 wide", {}, std::nullopt, 8, {600, 0}, {}},
        {"three 100-wide items in 300 make two rows",
         {{100, 20}, {100, 30}, {100, 25}}, 300.0, 8, {300, 30 + 8 + 25},
         {{0, 0}, {108, 0}, {0, 38}}},
        {"an exact fit stays on its row",
         {{100, 20}, {100, 20}, {84, 20}}, 300.0, 8, {300, 20}, {{0, 0}, {108, 0}, {216, 0}}},
        {"one point more wraps",
         {{100, 20}, {100, 20}, {85, 20}}, 300.0, 8, {300, 48}, {{0, 0}, {108, 0}, {0, 28}}},
        {"a wide first item stays on the first row and overflows",
         {{500, 40}, {50, 10}}, 300.0, 6, {300, 40 + 6 + 10}, {{0, 0}, {0, 46}}},
        {"a wide item after others starts a row of its own",
         {{50, 10}, {500, 40}, {50, 10}}, 300.0, 6, {300, 10 + 6 + 40 + 6 + 10}, {{0, 0}, {0, 16}, {0, 62}}},
        {"no width wraps at 600",
         {{250, 10}, {250, 10}, {250, 10}}, std::nullopt, 10, {600, 30}, {{0, 0}, {260, 0}, {0, 20}}},
        {"the row height is the tallest item of the row",
         {{40, 10}, {40, 35}, {40, 5}}, 100.0, 0, {100, 35 + 5}, {{0, 0}, {40, 0}, {0, 35}}},
        {"the width stays as given when every row is narrower", {{10, 10}}, 900.0, 4, {900, 10}, {{0, 0}}},
    };
    for (const FlowCase& c : cases) {
        const auto a = FlowLayout::arrange(c.ideal, c.width, c.spacing);
        EXPECT_EQ(a.size, c.size) << c.what;
        EXPECT_EQ(a.positions, c.positions) << c.what;
    }
}

// A widget of a fixed ideal size.
class Box final : public QWidget {
public:
    explicit Box(QSize size) : ideal_(size) {}
    QSize sizeHint() const override { return ideal_; }

private:
    QSize ideal_;
};

TEST(FlowLayoutWidget, PlacesItemsAtTheirIdealSizes) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 8);
    QList<Box*> boxes;
    for (int i = 0; i < 3; ++i) {
        boxes << new Box(QSize(100, 20 + i));
        flow->addWidget(boxes.last());
    }
    EXPECT_TRUE(flow->hasHeightForWidth());
    EXPECT_EQ(flow->heightForWidth(300), 21 + 8 + 22);
    EXPECT_EQ(flow->heightForWidth(400), 22);
    EXPECT_EQ(flow->sizeHint(), QSize(600, 22)) << "an unconstrained parent gets 600";

    flow->setGeometry(QRect(10, 5, 300, 100));
    EXPECT_EQ(boxes[0]->geometry(), QRect(10, 5, 100, 20));
    EXPECT_EQ(boxes[1]->geometry(), QRect(118, 5, 100, 21));
    EXPECT_EQ(boxes[2]->geometry(), QRect(10, 5 + 21 + 8, 100, 22));
}

TEST(FlowLayoutWidget, RebuildsItsSizesWhenItemsChange) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 4);
    EXPECT_EQ(flow->heightForWidth(200), 0) << "no items";
    auto* a = new Box(QSize(150, 10));
    flow->addWidget(a);
    EXPECT_EQ(flow->heightForWidth(200), 10);
    auto* b = new Box(QSize(150, 12));
    flow->addWidget(b);
    EXPECT_EQ(flow->heightForWidth(200), 10 + 4 + 12);
    delete flow->takeAt(0);
    delete a;
    EXPECT_EQ(flow->heightForWidth(200), 12);
    EXPECT_EQ(flow->count(), 1);
}

// A widget that may be narrower than its ideal width, down to a minimum of its own.
class Shrinkable final : public QWidget {
public:
    Shrinkable(QSize ideal, int least) : ideal_(ideal), least_(least) {
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return ideal_; }
    QSize minimumSizeHint() const override { return {least_, ideal_.height()}; }

private:
    QSize ideal_;
    int least_;
};

TEST(FlowLayoutWidget, AnItemThatMayShrinkTakesTheRowsWidthDownToItsMinimum) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 8);
    auto* wide = new Shrinkable(QSize(500, 30), 60);
    auto* box = new Box(QSize(50, 10));
    flow->addWidget(wide);
    flow->addWidget(box);
    EXPECT_EQ(flow->minimumSize().width(), 60) << "the widest minimum, not the widest ideal width";
    flow->setGeometry(QRect(0, 0, 200, 100));
    EXPECT_EQ(wide->geometry(), QRect(0, 0, 200, 30));
    EXPECT_EQ(box->geometry(), QRect(0, 38, 50, 10));
    flow->setGeometry(QRect(0, 0, 40, 100));
    EXPECT_EQ(wide->width(), 60) << "never below its minimum";
    flow->setGeometry(QRect(0, 0, 600, 100));
    EXPECT_EQ(wide->geometry(), QRect(0, 0, 500, 30)) << "never wider than its ideal width";
}

TEST(FlowLayoutWidget, KeepsTheIdealWidthOfAnItemWithoutAMinimumOfItsOwn) {
    QWidget host;
    auto* flow = new FlowLayout(&host, 8);
    auto* wide = new Box(QSize(500, 30));
    flow->addWidget(wide);
    flow->setGeometry(QRect(0, 0, 200, 50));
    EXPECT_EQ(wide->geometry(), QRect(0, 0, 500, 30));
    EXPECT_EQ(flow->minimumSize().width(), 500);
}

}

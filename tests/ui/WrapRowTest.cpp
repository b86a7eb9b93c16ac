#include "app/ui/WrapRow.h"

#include <QHBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class Sized final : public QWidget {
public:
    Sized(int ideal, int minimum, int height) : ideal_(ideal, height) {
        setMinimumSize(minimum, height);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return ideal_; }

private:
    QSize ideal_;
};

// Lays the row out at `width` and returns each child's rectangle.
QList<QRect> layOut(QWidget& host, WrapRow* row, int width) {
    const int height = row->heightForWidth(width);
    row->setGeometry(QRect(0, 0, width, height));
    QList<QRect> rects;
    for (int i = 0; i < row->count(); ++i)
        rects << row->itemAt(i)->widget()->geometry();
    return rects;
}

TEST(WrapRow, oneLineWhileItFitsWithTrailingItemsAtTheRightEnd) {
    QWidget host;
    auto* row = new WrapRow(&host, 10, 12);
    row->addWidget(new Sized(200, 200, 40));
    row->addStretch();
    row->addWidget(new Sized(100, 100, 20), 0, Qt::AlignBottom);
    row->addWidget(new Sized(80, 80, 20), 0, Qt::AlignBottom);
    EXPECT_EQ(row->sizeHint().width(), 200 + 10 + 100 + 10 + 80);
    EXPECT_EQ(row->minimumSize().width(), 200);
    const QList<QRect> r = layOut(host, row, 600);
    EXPECT_EQ(row->heightForWidth(600), 40);
    EXPECT_EQ(r[0], QRect(0, 0, 200, 40));
    EXPECT_EQ(r[1], QRect(600 - 80 - 10 - 100, 20, 100, 20));
    EXPECT_EQ(r[2], QRect(600 - 80, 20, 80, 20));
}

TEST(WrapRow, wrapsByItemsAndStartsEachLineAtTheLeft) {
    struct Case {
        const char* what;
        int width;
        int height;
        QList<QPoint> corners;
    };
    const Case cases[] = {
        {"everything on one line, the trailing two at the right end", 420, 40, {{0, 0}, {230, 10}, {340, 10}}},
        {"one point short: the last item wraps", 399, 40 + 12 + 20, {{0, 0}, {210 + 89, 10}, {0, 52}}},
        {"the trailing two under the first, from the left", 250, 40 + 12 + 20, {{0, 0}, {0, 52}, {110, 52}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget host;
        auto* row = new WrapRow(&host, 10, 12);
        row->addWidget(new Sized(200, 200, 40));
        row->addStretch();
        row->addWidget(new Sized(100, 100, 20));
        row->addWidget(new Sized(80, 80, 20));
        const QList<QRect> r = layOut(host, row, c.width);
        EXPECT_EQ(row->heightForWidth(c.width), c.height);
        for (int i = 0; i < r.size(); ++i)
            EXPECT_EQ(r[i].topLeft(), c.corners[i]) << i;
    }
}

TEST(WrapRow, anItemAloneOnATooNarrowLineShrinksToTheWidthButNotBelowItsMinimum) {
    QWidget host;
    auto* row = new WrapRow(&host, 10, 12);
    row->addWidget(new Sized(300, 120, 20));
    EXPECT_EQ(layOut(host, row, 200)[0].width(), 200);
    EXPECT_EQ(layOut(host, row, 100)[0].width(), 120);
}

TEST(WrapRow, aStretchingItemTakesTheSpaceLeft) {
    QWidget host;
    auto* row = new WrapRow(&host, 10, 12);
    row->addWidget(new Sized(100, 100, 20));
    row->addWidget(new Sized(100, 50, 20), 1);
    const QList<QRect> r = layOut(host, row, 400);
    EXPECT_EQ(r[1], QRect(110, 0, 290, 20));
}

TEST(WrapRow, columnsAreEqualAndBalanced) {
    struct Case {
        const char* what;
        int width;
        int perLine;
        int cell;
    };
    // Five items of minimum 100, 10 apart.
    const Case cases[] = {
        {"five fit side by side", 540, 5, 100},
        {"wider: five shares of the width", 590, 5, 110},
        {"four would fit, so two lines: 3 + 2", 450, 3, 143},
        {"two per line: 2 + 2 + 1", 250, 2, 120},
        {"one per line, never below the minimum", 80, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget host;
        auto* row = new WrapRow(&host, 10, 14);
        row->setColumns(true);
        for (int i = 0; i < 5; ++i)
            row->addWidget(new Sized(150, 100, 30));
        const QList<QRect> r = layOut(host, row, c.width);
        int onFirstLine = 0;
        for (const QRect& rect : r)
            onFirstLine += rect.top() == 0 ? 1 : 0;
        EXPECT_EQ(onFirstLine, c.perLine);
        EXPECT_NEAR(r[0].width(), c.cell, 1);
        const int lines = (5 + c.perLine - 1) / c.perLine;
        EXPECT_EQ(row->heightForWidth(c.width), lines * 30 + (lines - 1) * 14);
    }
}

// A row of columns that stays on one line gives the same pixels as a box of
// equal stretches, so swapping one for the other changes nothing on screen.
TEST(WrapRow, oneLineOfColumnsRoundsAsABox) {
    for (int count : {3, 4, 5}) {
        for (int width = count * 110; width < count * 110 + 2 * count; ++width) {
            SCOPED_TRACE(std::to_string(count) + " items in " + std::to_string(width) + " px");
            QWidget wrapHost;
            auto* row = new WrapRow(&wrapHost, 10, 14);
            row->setColumns(true);
            QWidget boxHost;
            auto* box = new QHBoxLayout(&boxHost);
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(10);
            for (int i = 0; i < count; ++i) {
                row->addWidget(new Sized(100, 100, 30), 1);
                box->addWidget(new Sized(100, 100, 30), 1);
            }
            const QList<QRect> wrapped = layOut(wrapHost, row, width);
            box->setGeometry(QRect(0, 0, width, 30));
            for (int i = 0; i < count; ++i) {
                const QRect r = box->itemAt(i)->widget()->geometry();
                EXPECT_EQ(wrapped[i].left(), r.left()) << i;
                EXPECT_EQ(wrapped[i].width(), r.width()) << i;
            }
        }
    }
}

TEST(WrapRow, hiddenItemsTakeNoPlace) {
    QWidget host;
    auto* row = new WrapRow(&host, 10, 12);
    auto* first = new Sized(100, 100, 20);
    row->addWidget(first);
    auto* second = new Sized(100, 100, 20);
    row->addWidget(second);
    first->hide();
    EXPECT_EQ(row->sizeHint().width(), 100);
    EXPECT_EQ(layOut(host, row, 300)[1].topLeft(), QPoint(0, 0));
}

}  // namespace

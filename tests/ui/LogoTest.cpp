#include "app/ui/Logo.h"
#include "selfcheck/views/IconRenderer.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(Logo, GeometryWithAndWithoutIconPadding) {
    const auto icon = LogoView::geometry(1024, true);
    EXPECT_DOUBLE_EQ(icon.tile, 819.2);
    EXPECT_DOUBLE_EQ(icon.radius, 184.32);
    EXPECT_DOUBLE_EQ(icon.inset, 102.4);
    EXPECT_DOUBLE_EQ(icon.shadowOpacity, 0.2);
    EXPECT_DOUBLE_EQ(icon.shadowBlur, 20.48);
    EXPECT_DOUBLE_EQ(icon.shadowOffset, 12.288);

    const auto plain = LogoView::geometry(40, false);
    EXPECT_DOUBLE_EQ(plain.tile, 40);
    EXPECT_DOUBLE_EQ(plain.inset, 0);
    EXPECT_DOUBLE_EQ(plain.shadowOpacity, 0) << "no visible shadow without padding";
}

bool near(QColor a, QColor b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(Logo, PixelsOfTheTile) {
    const double size = 200;
    const QImage image = LogoView::render(size, false);
    ASSERT_EQ(image.size(), QSize(200, 200));
    const auto at = [&](double fx, double fy) { return image.pixelColor(int(fx * size), int(fy * size)); };
    EXPECT_EQ(at(0.5, 0.01).alpha(), 255) << "the tile reaches the edge without padding";
    EXPECT_EQ(at(0.005, 0.005).alpha(), 0) << "rounded corner";
    EXPECT_TRUE(near(at(0.476 + 0.1, 0.625 + 0.1), Qt::white)) << "fruit";
    EXPECT_TRUE(near(at(0.476, 0.625), LogoColors::vospelBottom())) << "centre dot";
    EXPECT_TRUE(near(at(0.70, 0.205), LogoColors::mint(), 12)) << "leaf";
    const QColor corner = at(0.15, 0.15), far = at(0.85, 0.85);
    EXPECT_GT(corner.red(), far.red()) << "the gradient darkens towards the bottom-trailing corner";
}

TEST(Logo, IconPaddingLeavesRoomForAShadowBelow) {
    const QImage image = LogoView::render(256, true);
    // Left of the tile: transparent; just under the tile: the shadow.
    EXPECT_EQ(image.pixelColor(10, 128).alpha(), 0);
    const int below = int(256 * 0.9) + 3;
    const QColor shadow = image.pixelColor(128, below);
    EXPECT_GT(shadow.alpha(), 0);
    EXPECT_LT(shadow.alpha(), 80);
    EXPECT_EQ(image.pixelColor(128, 10).alpha(), 0) << "nothing above the tile";
}

TEST(MenuBarGlyph, EighteenPointsAtDoubleScaleWithHandsCutOut) {
    const QImage& glyph = MenuBarGlyph::image();
    ASSERT_EQ(glyph.size(), QSize(36, 36));
    EXPECT_EQ(glyph.devicePixelRatio(), 2);
    EXPECT_EQ(&glyph, &MenuBarGlyph::image()) << "rendered once";

    const double s = 18 / 0.76;
    const QPointF origin((18 - s) / 2 - 0.035 * s, (18 - s) / 2 + 0.02 * s);
    const auto px = [&](double fx, double fy) {
        const QPointF p = (origin + QPointF(fx, fy) * s) * 2;
        return glyph.pixelColor(int(p.x()), int(p.y()));
    };
    // Halfway along the minute hand, inside the fruit: cut out.
    EXPECT_LT(px((0.476 + 0.585) / 2, (0.625 + 0.528) / 2).alpha(), 40);
    // The fruit away from the hands: solid.
    EXPECT_EQ(px(0.476, 0.625 + 0.15).alpha(), 255);
    EXPECT_EQ(glyph.pixelColor(0, 35).alpha(), 0);
}

// The tray's panel may be black or white whatever the program's appearance: the
// tray glyph must stand out on both, the fruit as well as its hands.
TEST(MenuBarGlyph, TrayGlyphContrastsOnBlackAndOnWhitePanels) {
    const auto luminance = [](const QColor& c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
    for (int side : {16, 22, 24, 32}) {
        const QImage glyph = MenuBarGlyph::trayImage(side);
        ASSERT_EQ(glyph.size(), QSize(side, side));
        for (const QColor panel : {QColor(Qt::black), QColor(Qt::white), QColor(0x23, 0x23, 0x23), QColor(0xEE, 0xEE, 0xEE)}) {
            QImage shown(side, side, QImage::Format_ARGB32);
            shown.fill(panel);
            QPainter p(&shown);
            p.drawImage(0, 0, glyph);
            p.end();
            int contrasting = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (std::abs(luminance(shown.pixelColor(x, y)) - luminance(panel)) >= 0.5)
                        ++contrasting;
            // The fruit alone covers about a fifth of the square.
            EXPECT_GE(contrasting, side * side / 6) << side << " px on " << panel.name().toStdString();
        }
        // The hands are drawn, not holes showing the panel: dark on the light fruit.
        const double s = side / 0.76;
        const QPointF origin((side - s) / 2 - 0.035 * s, (side - s) / 2 + 0.02 * s);
        const QPointF hand = origin + QPointF((0.476 + 0.585) / 2, (0.625 + 0.528) / 2) * s;
        const QColor onHand = glyph.pixelColor(int(hand.x()), int(hand.y()));
        EXPECT_GT(onHand.alpha(), 200) << side;
        EXPECT_LT(luminance(onHand), 0.5) << side;
    }
}

TEST(IconRenderer, WritesA1024SquarePngOfTheLogo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    ASSERT_EQ(IconRenderer::run(path), 0);
    QImage image;
    ASSERT_TRUE(image.load(path, "png"));
    EXPECT_EQ(image.size(), QSize(1024, 1024));
    EXPECT_EQ(image.pixelColor(512, 512).alpha(), 255);
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
    EXPECT_TRUE(near(image.pixelColor(int(102.4 + 0.476 * 819.2 + 60), int(102.4 + 0.625 * 819.2 + 60)), Qt::white));
}

TEST(IconRenderer, AFileThatCannotBeWrittenIsAFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/folder/icon.png"));
    EXPECT_EQ(IconRenderer::run(path), 1);
    EXPECT_FALSE(QFile::exists(path));
}

}

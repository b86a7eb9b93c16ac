#include "app/ui/AppIcon.h"
#include "app/ui/ProgressBar.h"
#include "app/ui/RowButton.h"
#include "app/ui/StatCard.h"
#include "platform/fake/FakePlatform.h"

#include "IconFile.h"
#include "WidgetEvents.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

TEST(ProgressBar, FillIsClampedWithASixPointMinimum) {
    const struct {
        double fraction;
        double width;
        double fill;
    } cases[] = {
        {1.7, 300, 300}, {-0.2, 300, 6}, {std::nan(""), 300, 6}, {0.01, 300, 6}, {0.5, 300, 150}, {0, 4, 4},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ProgressBar::fillWidth(c.fraction, c.width), c.fill) << c.fraction;
}

// The track is the accent's soft colour, not a grey; the fill its strong colour.
TEST(ProgressBar, TrackInTheSoftToneFillInTheStrong) {
    for (const Accent& accent : {Palette::teal, Palette::vospel}) {
        ProgressBar bar(0.25, accent);
        bar.resize(200, 7);
        QImage image(bar.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        bar.render(&image);
        const auto expected = [](const QColor& colour) {
            // Over white, as the soft tones have some transparency.
            const double a = colour.alphaF();
            return QColor(int(255 * (1 - a) + colour.red() * a + 0.5), int(255 * (1 - a) + colour.green() * a + 0.5),
                          int(255 * (1 - a) + colour.blue() * a + 0.5));
        };
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
                   std::abs(a.blue() - b.blue()) <= 2;
        };
        const QColor track = image.pixelColor(150, 3);
        const QColor fill = image.pixelColor(25, 3);
        EXPECT_TRUE(near(track, expected(accent.soft.color()))) << track.name().toStdString();
        EXPECT_TRUE(near(fill, expected(accent.strong.color()))) << fill.name().toStdString();
    }
}

TEST(AppIcon, LooksEachIdentifierUpOnceMissesIncluded) {
    FakePlatform platform;
    AppIcon::clearCache();
    QTemporaryDir dir;
    const QString png = redIconFile(dir);
    ASSERT_FALSE(png.isEmpty());
    platform.apps.apps.insert(QStringLiteral("org.example.Editor"), {QStringLiteral("Éditeur"), png});

    EXPECT_TRUE(AppIcon::icon(QStringLiteral("org.example.Editor")));
    EXPECT_TRUE(AppIcon::icon(QStringLiteral("org.example.Editor")));
    EXPECT_FALSE(AppIcon::icon(QStringLiteral("absent")));
    EXPECT_FALSE(AppIcon::icon(QStringLiteral("absent")));
    EXPECT_EQ(platform.apps.iconLookups, 2);

    // Without identifier nothing is looked up; the fallback is drawn.
    AppIcon none(std::nullopt, 32);
    QImage canvas(32, 32, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    none.render(&canvas);
    EXPECT_EQ(platform.apps.iconLookups, 2);

    AppIcon found(QStringLiteral("org.example.Editor"), 32);
    canvas.fill(Qt::transparent);
    found.render(&canvas);
    EXPECT_EQ(canvas.pixelColor(16, 16), QColor(Qt::red));
    EXPECT_EQ(platform.apps.iconLookups, 2);
    AppIcon::clearCache();
}

TEST(RowButton, AClickAnywhereInTheRowCallsTheActionAndHoverShowsTheHighlight) {
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Projet")));
    layout->addStretch(1);
    layout->addWidget(new QLabel(QStringLiteral("2 h")));
    int clicks = 0;
    RowButton row(content, [&] { ++clicks; });
    row.resize(300, 40);
    row.show();
    clickAt(row, QPointF(150, 20));  // the gap between the two labels
    EXPECT_EQ(clicks, 1);
    clickAt(row, QPointF(1, 1));     // the highlight's margin
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(row.cursor().shape(), Qt::PointingHandCursor);

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(&row, &enter);
    EXPECT_TRUE(row.hovering());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&row, &leave);
    EXPECT_FALSE(row.hovering());
}

TEST(StatCard, DetailIsAThirdLineAndFiguresStayVerbatim) {
    StatCard two(QStringLiteral("clock"), Palette::vospel, QStringLiteral("Actif"), QStringLiteral("0 min"));
    EXPECT_FALSE(two.detail());
    StatCard three(QStringLiteral("clock"), Palette::green, QStringLiteral("Facturable"), QStringLiteral("1 h 05"),
                   QStringLiteral("1 234,50 €"));
    EXPECT_EQ(three.detail(), QStringLiteral("1 234,50 €"));
    EXPECT_GT(three.sizeHint().height(), two.sizeHint().height());
    three.setDetail(std::nullopt);
    EXPECT_FALSE(three.detail());
    three.setValue(QStringLiteral("2 h"));
    EXPECT_EQ(three.value(), QStringLiteral("2 h"));
}

// A card is never narrower than its caption and figure; only the further line may be cut.
TEST(StatCard, CaptionAndFigureSetTheLeastWidth) {
    QWidget host;
    auto* card = new StatCard(QStringLiteral("banknote"), Palette::yellow, QStringLiteral("Montant estimé"),
                              QStringLiteral("328,39 €"), QStringLiteral("hors taxes, sur toute la semaine en cours"),
                              &host);
    host.show();
    const auto layOut = [card](int width) {
        QCoreApplication::sendPostedEvents();
        card->layout()->activate();
        card->setGeometry(0, 0, width, card->sizeHint().height());
        card->layout()->activate();
    };
    layOut(card->minimumSizeHint().width());
    const int least = card->minimumSizeHint().width();
    EXPECT_TRUE(card->showsWholeText());
    EXPECT_LT(least, card->sizeHint().width());  // the long further line does not count
    layOut(least - 2);  // a line keeps one pixel to spare
    EXPECT_FALSE(card->showsWholeText());
    // A longer figure asks for more room.
    card->setValue(QStringLiteral("12 328,39 €"));
    layOut(least);
    EXPECT_GT(card->minimumSizeHint().width(), least);
    EXPECT_FALSE(card->showsWholeText());
}

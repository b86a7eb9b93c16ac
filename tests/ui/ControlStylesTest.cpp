#include "app/ui/Appearance.h"
#include "app/ui/ControlStyles.h"
#include "app/ui/Fonts.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Theme.h"
#include "app/ui/VisualKit.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleFactory>
#include <gtest/gtest.h>

namespace {

QImage shot(QWidget& w, QSize size) {
    w.resize(size);
    w.ensurePolished();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

bool near(const QColor& a, const QColor& b, int tolerance = 6) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Stock entries, pickers and push buttons take the kit's shapes: filled with the
// quiet fill of the appearance, with rounded corners, in light and in dark.
TEST(ControlStyles, StockControlsAreRoundedAndFilledInBothAppearances) {
    TemporarySettings settings;
    for (bool dark : {false, true}) {
        Appearance::instance().apply(dark ? AppAppearance::dark : AppAppearance::light);
        ASSERT_EQ(qApp->styleSheet(), ControlStyles::sheet(dark)) << "set with the palette";
        QLineEdit entry;
        QComboBox picker;
        picker.addItem(QStringLiteral("Sans projet"));
        QPushButton button(QStringLiteral("Autre projet…"));
        for (QWidget* w : std::initializer_list<QWidget*>{&entry, &picker, &button}) {
            const QImage image = shot(*w, QSize(160, 32));
            const QColor inside = image.pixelColor(6, 16);
            EXPECT_TRUE(near(inside, Theme::subtle.resolve(dark))) << w->metaObject()->className() << " dark " << dark
                                                                  << ": " << inside.name().toStdString();
            EXPECT_LT(image.pixelColor(0, 0).alpha(), 128) << w->metaObject()->className() << ": rounded corner";
        }
    }
    EXPECT_NE(ControlStyles::sheet(false), ControlStyles::sheet(true));
}

// A picker's text has its room beside the arrow, and its open list shows each
// entry whole.
TEST(ControlStyles, PickersShowTheirWholeTextAndEveryEntry) {
    TemporarySettings settings;
    Appearance::instance().apply(AppAppearance::light);
    // The hour menu of the rule editor, at its width, against one with room to spare.
    const auto drawn = [](int width) {
        QComboBox hours;
        hours.setFont(Fonts::ui(13));
        hours.addItems({QStringLiteral("23 h 30")});
        hours.setFixedWidth(width);
        return shot(hours, QSize(width, 30));
    };
    const QImage narrow = drawn(90), wide = drawn(240);
    const int textEnds = 8 + 1 + QFontMetrics(Fonts::ui(13)).horizontalAdvance(QStringLiteral("23 h 30")) + 2;
    EXPECT_EQ(narrow.copy(0, 0, textEnds, 30), wide.copy(0, 0, textEnds, 30)) << "the text is cut";

    QWidget window;
    auto* projects = new QComboBox(&window);
    projects->setFont(Fonts::ui(13));
    projects->addItems({QStringLiteral("Aucun"), QStringLiteral("Refonte du site"), QStringLiteral("Maintenance")});
    window.show();
    QCoreApplication::processEvents();
    projects->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView* list = projects->view();
    ASSERT_TRUE(list->isVisible());
    for (int row = 0; row < projects->count(); ++row) {
        const QRect entry = list->visualRect(projects->model()->index(row, 0));
        EXPECT_LE(entry.bottom(), list->viewport()->rect().bottom()) << row;
    }
    projects->hidePopup();
}

}

// A label shown while the appearance changes takes the new text colour and keeps
// it: the program's style sheet must not hand back the colour it had before.
TEST(ControlStyles, ShownLabelsFollowAChangeOfAppearance) {
    Appearance::instance().apply(AppAppearance::light);
    QWidget window;
    auto* label = new KitLabel(QStringLiteral("Réglages"), 13, QFont::Normal, KitLabel::Tone::primary, &window);
    window.show();
    QCoreApplication::processEvents();
    for (const bool dark : {true, false, true}) {
        Appearance::instance().apply(dark ? AppAppearance::dark : AppAppearance::light);
        QCoreApplication::processEvents();
        EXPECT_EQ(label->palette().color(QPalette::WindowText), Theme::primaryText(dark)) << "dark " << dark;
    }
    Appearance::instance().apply(AppAppearance::light);
}

// Popup menus follow the appearance, whatever palette the desktop's theme gives
// menus of its own: the card behind the kit's text, and the highlighted entry
// in the kit's accent.
TEST(ControlStyles, MenusFollowTheAppearanceOverTheDesktopsMenuPalette) {
    TemporarySettings settings;
    const QString before = QApplication::style()->name();
    QApplication::setStyle(VisualKit::createStyle());
    QMenu kept;  // made once and shown again after each change, as the tray's
    kept.addAction(QStringLiteral("Ouvrir le tableau de bord"));
    kept.ensurePolished();
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Appearance::instance().apply(dark ? AppAppearance::dark : AppAppearance::light);
        // A desktop theme that draws its menus in the other appearance.
        QApplication::setPalette(Theme::palette(!dark), "QMenu");
        QMenu menu;
        menu.addAction(QStringLiteral("Je travaille sur ce projet"));
        QAction* second = menu.addAction(QStringLiteral("Modifier le projet…"));
        menu.addAction(QStringLiteral("Archiver"));
        menu.ensurePolished();
        menu.setActiveAction(second);
        QImage image(menu.sizeHint(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        menu.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QRect first = menu.actionGeometry(menu.actions().first());
        const QRect highlighted = menu.actionGeometry(second);
        const QColor background = image.pixelColor(first.right() - 4, first.center().y());
        const QColor accent = image.pixelColor(highlighted.left() + 8, highlighted.center().y());
        EXPECT_TRUE(near(background, Theme::card.resolve(dark))) << background.name().toStdString();
        EXPECT_TRUE(near(accent, Palette::vospel.strong.resolve(dark))) << accent.name().toStdString();
        // The first entry's text stands out from the card: light on dark, dark on light.
        int extreme = dark ? 0 : 255;
        for (int x = first.left(); x < first.right(); ++x)
            for (int y = first.top(); y <= first.bottom(); ++y) {
                const int lightness = image.pixelColor(x, y).lightness();
                extreme = dark ? std::max(extreme, lightness) : std::min(extreme, lightness);
            }
        EXPECT_TRUE(dark ? extreme > 170 : extreme < 90) << extreme;
        EXPECT_EQ(kept.palette().color(QPalette::Base), Theme::palette(dark).color(QPalette::Base));
        QApplication::setPalette(Theme::palette(dark));
    }
    QApplication::setStyle(QStyleFactory::create(before));
    Appearance::instance().apply(AppAppearance::light);
}

#include "app/ui/Appearance.h"
#include "app/ui/ControlStyles.h"
#include "app/ui/Fonts.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Theme.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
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

#include "app/ui/Appearance.h"
#include "app/ui/ControlStyles.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Theme.h"
#include "platform/Settings.h"

#include <QApplication>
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

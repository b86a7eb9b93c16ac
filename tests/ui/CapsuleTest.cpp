// The soft button's symbol and icon, the menu capsule as menu button and as
// picker, the label that shrinks to fit, and the chips and pills of long names.
#include "app/ui/Chip.h"
#include "app/ui/FittedLabel.h"
#include "app/ui/Fonts.h"
#include "app/ui/MenuCapsule.h"
#include "app/ui/MenuText.h"
#include "app/ui/Palette.h"
#include "app/ui/Pill.h"
#include "app/ui/SoftButton.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Symbols.h"

#include "TextRecorder.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Pixels with ink (not the fill) in the left part of a painted button's middle band.
int inkedPixels(QWidget& w, int untilX) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image);
    const QColor fill = image.pixelColor(2, w.height() / 2);
    int count = 0;
    // The middle band, away from the rounded corners.
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
        for (int x = 2; x < untilX; ++x)
            if (image.pixelColor(x, y) != fill && image.pixelColor(x, y).alpha() == 255)
                ++count;
    return count;
}

// The texts `w` draws at its current size.
QStringList drawnTexts(QWidget& w) {
    TextRecorder recorder(w.size());
    w.render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
    QStringList texts;
    for (const TextRecorder::Drawn& d : recorder.drawn())
        texts << d.text;
    return texts;
}

}

// A chip, and a pill made shrinkable for a name, may be narrower than their
// text: it then ends in "…", never cut midway; an ordinary pill keeps its text.
TEST(Capsules, ALongNameGivesWayWithAnEllipsis) {
    const QString name = QStringLiteral("Application de gestion des inscriptions périscolaires");
    Pill label(QStringLiteral("Facturable"), Palette::green);
    EXPECT_EQ(label.minimumSizeHint(), label.sizeHint());
    EXPECT_EQ(label.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    Chip chip(name, Palette::teal, [] {});
    Chip plainChip(name, Palette::teal);
    Pill pill(name, Palette::teal);
    pill.setShrinkable(true);
    for (QWidget* w : std::initializer_list<QWidget*>{&chip, &plainChip, &pill}) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_LT(w->minimumSizeHint().width(), 80);
        EXPECT_EQ(w->minimumSizeHint().height(), w->sizeHint().height());
        EXPECT_TRUE(w->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag);
        w->resize(w->sizeHint());
        EXPECT_EQ(drawnTexts(*w), QStringList{name});
        w->resize(160, w->sizeHint().height());
        const QStringList shown = drawnTexts(*w);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Appli"))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].endsWith(QChar(0x2026))) << shown[0].toStdString();
    }
    // The remove button stays inside the narrower chip.
    EXPECT_LE(chip.removeButton()->geometry().right(), chip.width() - 1);
}

TEST(SoftButton, DrawsItsSymbolOrItsIconBeforeTheLabelAndPlainButtonsStayAsTheyWere) {
    SoftButton plain(QStringLiteral("Exporter"));
    SoftButton symbol(QStringLiteral("Exporter"));
    symbol.setSymbol(QStringLiteral("doc.text"));
    SoftButton icon(QStringLiteral("Exporter"));
    icon.setIcon(Symbols::icon(QStringLiteral("doc.text"), Qt::black));
    // Plain: label and padding only, as before.
    const QSizeF natural = SoftButtonStyle{}.sizeFor(QStringLiteral("Exporter"));
    EXPECT_EQ(plain.sizeHint().width(), int(std::ceil(natural.width())));
    const int room = int(SoftButtonStyle::fontSize * 1.2 + SoftButtonStyle::symbolGap);
    EXPECT_NEAR(symbol.sizeHint().width() - plain.sizeHint().width(), room, 1);
    EXPECT_EQ(icon.sizeHint(), symbol.sizeHint());

    for (SoftButton* b : {&plain, &symbol, &icon})
        b->resize(b->sizeHint());
    // The symbol's place, before the label: ink only where a symbol or icon is.
    const int place = int(SoftButtonStyle::paddingX + SoftButtonStyle::fontSize * 1.2);
    EXPECT_EQ(inkedPixels(plain, int(SoftButtonStyle::paddingX) - 1), 0);
    EXPECT_GT(inkedPixels(symbol, place), 10);
    EXPECT_GT(inkedPixels(icon, place), 10);
}

TEST(MenuCapsule, APickerShowsItsChoiceAndMakesItsMenuOnlyWhenTheOptionsChange) {
    QList<MenuCapsule::Option> options{{QVariant(), QStringLiteral("Tous les clients")},
                                       {QVariant::fromValue<qlonglong>(1), QStringLiteral("Alpha")},
                                       {QVariant::fromValue<qlonglong>(2), QStringLiteral("Béta")}};
    MenuCapsule picker(options, QVariant());
    EXPECT_EQ(picker.accessibleName(), QStringLiteral("Tous les clients"));
    ASSERT_EQ(picker.menu()->actions().size(), 3);
    EXPECT_TRUE(picker.menu()->actions()[0]->isChecked());

    QList<QVariant> chosen;
    QObject::connect(&picker, &MenuCapsule::activated, [&](const QVariant& v) { chosen << v; });
    picker.menu()->actions()[2]->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front().toLongLong(), 2);
    EXPECT_EQ(picker.value().toLongLong(), 2);
    EXPECT_TRUE(picker.menu()->actions()[2]->isChecked());
    EXPECT_FALSE(picker.menu()->actions()[0]->isChecked());
    EXPECT_EQ(picker.accessibleName(), QStringLiteral("Béta"));

    // The same options: the same entries, only the check moves; setting a value emits nothing.
    const QList<QAction*> before = picker.menu()->actions();
    picker.setOptions(options, QVariant::fromValue<qlonglong>(1));
    EXPECT_EQ(picker.menu()->actions(), before);
    EXPECT_TRUE(before[1]->isChecked());
    EXPECT_EQ(chosen.size(), 1);
    // A renamed client: the menu is made again.
    options[1].label = QStringLiteral("Alpha & fils");
    picker.setOptions(options, QVariant::fromValue<qlonglong>(1));
    // The entry reads as typed: iconText() is what a menu draws, "&" marks taken out.
    EXPECT_EQ(picker.menu()->actions()[1]->iconText(), QStringLiteral("Alpha & fils"));
    EXPECT_EQ(picker.accessibleName(), QStringLiteral("Alpha & fils"));
}

TEST(MenuCapsule, AMenuButtonKeepsItsLabelAndItsEntriesAct) {
    auto* menu = new QMenu;
    int runs = 0;
    menu->addAction(QStringLiteral("CSV"), [&] { ++runs; });
    MenuCapsule button(QStringLiteral("Exporter"), QStringLiteral("square.and.arrow.up"), menu);
    EXPECT_EQ(button.menu(), menu);
    EXPECT_EQ(menu->parent(), &button);
    EXPECT_EQ(button.text(), QStringLiteral("Exporter"));
    menu->actions().front()->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(button.text(), QStringLiteral("Exporter"));
    MenuCapsule plain(QStringLiteral("Exporter"), QString(), new QMenu);
    EXPECT_GT(button.sizeHint().width(), plain.sizeHint().width());
    EXPECT_GE(button.sizeHint().height(), int(2 * MenuCapsule::paddingY));
}

TEST(FittedLabel, ShrinksToSixtyPercentThenCuts) {
    const QFont font = Fonts::ui(19, QFont::Bold);
    FittedLabel label(QStringLiteral("12 345,67 €"), font, 0.6);
    const int natural = label.sizeHint().width();
    struct Case {
        const char* name;
        double width;  // share of the natural width
        double low, high;  // expected share of the full size
    };
    for (const Case& c : {Case{"wide enough", 1.2, 1.0, 1.0}, Case{"a little short", 0.8, 0.75, 0.85},
                          Case{"far too short", 0.3, 0.6, 0.6}}) {
        label.resize(int(natural * c.width), label.sizeHint().height());
        const double share = label.fittedPointSize() / font.pointSizeF();
        EXPECT_GE(share, c.low - 0.02) << c.name;
        EXPECT_LE(share, c.high + 0.02) << c.name;
    }
    label.setText(QStringLiteral("0 €"));
    EXPECT_LT(label.sizeHint().width(), natural);
}

// Whatever the text, a width that holds it at 60 % shows it whole: the size is
// measured, not guessed from the width, and the minimum width is that width.
TEST(FittedLabel, NeverCutsATextThatFitsAtSixtyPercent) {
    const QFont font = Fonts::ui(19, QFont::Bold);
    for (const char* text : {"22 · 1 férié", "66,91 €", "3 621,88 €", "11 · 2 fériés", "1 234 567,89 €", "0,5 j"}) {
        FittedLabel label(QString::fromUtf8(text), font, 0.6);
        const int least = label.minimumSizeHint().width();
        for (int width = least; width <= label.sizeHint().width() + 2; ++width) {
            label.resize(width, label.sizeHint().height());
            ASSERT_EQ(label.shownText(), label.text()) << text << " at " << width << " px";
            EXPECT_GE(label.fittedPointSize(), font.pointSizeF() * 0.6 - 0.001);
        }
        label.resize(least - 3, label.sizeHint().height());
        EXPECT_NE(label.shownText(), label.text()) << text;
        EXPECT_TRUE(label.shownText().endsWith(QChar(0x2026))) << text;
    }
}

// A text from the user or the system becomes a menu entry shown as typed.
TEST(MenuText, AmpersandsAndTabsShowAsTyped) {
    struct Case {
        QString typed, shown;
    };
    for (const Case& c : {Case{QStringLiteral("Brasserie Quillebœuf & Fils"), QStringLiteral("Brasserie Quillebœuf & Fils")},
                          Case{QStringLiteral("&&&"), QStringLiteral("&&&")}, Case{QStringLiteral("R&D"), QStringLiteral("R&D")},
                          Case{QStringLiteral("a\tb"), QStringLiteral("a b")}, Case{QString(), QString()}}) {
        QAction action(MenuText::literal(c.typed));
        EXPECT_EQ(action.iconText(), c.shown) << c.typed.toStdString();
    }
}

#include "app/ui/Appearance.h"
#include "app/ui/Card.h"
#include "app/ui/Chip.h"
#include "app/ui/Fonts.h"
#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "app/ui/LabelledSwitch.h"
#include "app/ui/MenuCapsule.h"
#include "app/ui/Palette.h"
#include "app/ui/PaletteChooser.h"
#include "app/ui/Pill.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SettingsSection.h"
#include "app/ui/SoftButton.h"
#include "app/ui/StatusDot.h"
#include "app/ui/Switch.h"
#include "app/ui/SymbolButton.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "app/ui/WriteErrorAlert.h"

#include <QPainter>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include "WidgetEvents.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(StatusDot, ColourForEachState) {
    EXPECT_EQ(StatusDot::dotColor(true, false), Palette::green.strong.resolve(false));
    EXPECT_EQ(StatusDot::dotColor(false, false), Palette::yellow.strong.resolve(false));
    EXPECT_EQ(StatusDot::dotColor(true, true), Palette::green.strong.resolve(true));
    const QColor unknown = StatusDot::dotColor(std::nullopt, false);
    EXPECT_NEAR(unknown.alphaF(), Theme::secondaryText(false).alphaF() * 0.5, 0.01) << "grey at half opacity";
}

TEST(Chip, RemoveButtonOnlyWithAnAction) {
    Chip plain(QStringLiteral("slack.com"), Palette::teal);
    EXPECT_EQ(plain.removeButton(), nullptr);
    EXPECT_TRUE(plain.findChildren<QAbstractButton*>().isEmpty());

    int removed = 0;
    Chip removable(QStringLiteral("slack.com"), Palette::teal, [&] { ++removed; });
    ASSERT_NE(removable.removeButton(), nullptr);
    EXPECT_EQ(removable.removeButton()->symbol(), QLatin1String("xmark"));
    EXPECT_EQ(removable.removeButton()->toolTip(), QLatin1String("Retirer"));
    EXPECT_GT(removable.sizeHint().width(), plain.sizeHint().width());
    EXPECT_EQ(removable.sizeHint().height(), plain.sizeHint().height()) << "same paddings";
    removable.removeButton()->click();
    EXPECT_EQ(removed, 1);
}

TEST(Pill, WithoutAccentTakesTheTextsHashColour) {
    EXPECT_EQ(Pill(QStringLiteral("abc")).accent(), Palette::yellow);
    EXPECT_EQ(Pill(QString()).accent(), Palette::peach);
    EXPECT_EQ(Pill(QStringLiteral("Client ACME")).accent(), Pill(QStringLiteral("Client ACME")).accent());
    EXPECT_EQ(Pill(QStringLiteral("abc"), Palette::teal).accent(), Palette::teal);
}

using Options = QList<SegmentedControl::Option>;

TEST(SegmentedControl, SelectionFollowsEqualValues) {
    SegmentedControl control(Options{{1, QStringLiteral("Jour")}, {2, QStringLiteral("Semaine")}, {2, QStringLiteral("Bis")}},
                             QVariant(2));
    EXPECT_FALSE(control.isSelected(0));
    EXPECT_TRUE(control.isSelected(1));
    EXPECT_TRUE(control.isSelected(2)) << "two options of equal value are both selected";

    control.setValue(7);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(control.isSelected(i)) << "no option carries the value";
}

TEST(SegmentedControl, AClickSetsTheValueEvenWhenAlreadySelected) {
    SegmentedControl control(Options{{QStringLiteral("day"), QStringLiteral("Jour")},
                                     {QStringLiteral("week"), QStringLiteral("Semaine")}},
                             QStringLiteral("none"));
    control.resize(300, control.sizeHint().height());
    int activated = 0, changed = 0;
    QObject::connect(&control, &SegmentedControl::activated, [&] { ++activated; });
    QObject::connect(&control, &SegmentedControl::valueChanged, [&] { ++changed; });

    const QPointF second = control.segmentRect(1).center();
    clickAt(control, second);
    EXPECT_EQ(control.value(), QVariant(QStringLiteral("week")));
    clickAt(control, second);
    EXPECT_EQ(activated, 2);
    EXPECT_EQ(changed, 1);

    // Segments share the width; the track keeps 3 points around them.
    EXPECT_DOUBLE_EQ(control.segmentRect(0).width(), control.segmentRect(1).width());
    EXPECT_DOUBLE_EQ(control.segmentRect(0).left(), 3);
    EXPECT_DOUBLE_EQ(control.segmentRect(1).left(), control.segmentRect(0).right() + 2);
}

TEST(SegmentedControl, WithoutOptionsOnlyTheTrack) {
    SegmentedControl control(Options{}, QVariant());
    EXPECT_EQ(control.sizeHint().width(), 6);
    EXPECT_TRUE(control.segmentRect(0).isNull());
}

// A card holding one 50 x 30 widget, alone in a 300 x 400 column.
struct CardInColumn {
    QWidget host;
    Card* card;
    QWidget* inside = new QWidget;

    CardInColumn(bool fillHeight, Qt::Alignment alignment) : card(new Card(10, fillHeight)) {
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        inside->setFixedSize(50, 30);
        card->contentLayout()->addWidget(inside);
        column->addWidget(card, 0, alignment);
        host.resize(300, 400);
        host.show();
        column->activate();
    }
};

TEST(Card, NaturalHeightAtTheTopUnlessItFills) {
    CardInColumn natural(false, Qt::AlignTop);
    EXPECT_EQ(natural.card->height(), 30 + 2 * 10);
    EXPECT_EQ(natural.card->y(), 0);
    EXPECT_EQ(natural.card->width(), 300);
    EXPECT_EQ(natural.inside->pos(), QPoint(10, 10));

    CardInColumn filling(true, {});
    EXPECT_EQ(filling.card->height(), 400);
    EXPECT_EQ(filling.inside->pos(), QPoint(10, 10)) << "content pinned to the top-leading corner";
}

TEST(SettingsSection, SubtitleOnlyWhenGiven) {
    SettingsSection without(QStringLiteral("timer"), Palette::teal, QStringLiteral("Suivi"), std::nullopt);
    EXPECT_EQ(without.subtitleLabel(), nullptr);
    EXPECT_EQ(without.findChildren<KitLabel*>().size(), 1);

    const QString longText(400, QLatin1Char('m'));
    SettingsSection with(QStringLiteral("timer"), Palette::teal, QStringLiteral("Suivi"), longText + QStringLiteral(" fin"));
    ASSERT_NE(with.subtitleLabel(), nullptr);
    EXPECT_TRUE(with.subtitleLabel()->wordWrap());
    EXPECT_EQ(with.subtitleLabel()->maximumWidth(), 640);
    EXPECT_EQ(with.findChildren<IconBadge*>().size(), 1);
}

TEST(SettingsSection, LongSubtitleWrapsWithinItsWidthAndIsNeverCut) {
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("Orvalie note l'application au premier plan. ");
    auto* section = new SettingsSection(QStringLiteral("timer"), Palette::teal, QStringLiteral("Suivi"), text);
    column->addWidget(section);
    column->addStretch(1);
    host.resize(900, 900);
    host.show();
    column->activate();
    section->layout()->activate();
    KitLabel* subtitle = section->subtitleLabel();
    EXPECT_LE(subtitle->width(), 640);
    EXPECT_GT(subtitle->height(), 3 * subtitle->fontMetrics().height()) << "several lines";
    EXPECT_GE(subtitle->height(), subtitle->heightForWidth(subtitle->width())) << "no line cut";
    EXPECT_EQ(section->height(), section->heightForWidth(section->width())) << "natural height, no empty space";
}

// Paints a widget into an image and gives the colour at a point.
QColor pixel(QWidget& w, QPoint at) {
    w.resize(w.sizeHint());
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image);
    return image.pixelColor(at);
}

TEST(Components, PaintInTheResolvedAppearance) {
    Appearance& a = Appearance::instance();
    a.apply(AppAppearance::light);
    IconBadge badge(QStringLiteral("timer"), Palette::peach, 40);
    EXPECT_EQ(pixel(badge, QPoint(20, 3)).name(), Palette::peach.soft.resolve(false).name());
    a.apply(AppAppearance::dark);
    EXPECT_EQ(pixel(badge, QPoint(20, 3)).name(), Palette::peach.soft.resolve(true).name());
    a.apply(AppAppearance::system);
}

TEST(SoftButton, ProminentIsWhiteOnTheGradientAndDimsWhilePressed) {
    SoftButtonStyle style{true, QString()};
    const QRectF r(0, 0, 120, 34);
    QImage image(120, 34, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    style.paint(p, r, QString(), false);
    p.end();
    const QColor left = image.pixelColor(12, 17);
    EXPECT_EQ(left.alpha(), 255);
    EXPECT_GT(left.red(), 200);

    image.fill(Qt::transparent);
    p.begin(&image);
    style.paint(p, r, QString(), true);
    p.end();
    EXPECT_NEAR(image.pixelColor(12, 17).alpha(), 255 * 0.7, 2);

    SoftButton button(QStringLiteral("Enregistrer"), true);
    EXPECT_GT(button.sizeHint().width(), 28);
    EXPECT_TRUE(button.isProminent());
}

QImage drawn(QWidget& w) {
    w.resize(w.sizeHint().expandedTo(QSize(40, 20)));
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Every control of the kit shows, by itself, that it cannot be used: the
// caller sets nothing but the enabled state.
TEST(Kit, DisabledControlsLookDisabled) {
    std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> controls;
    controls.emplace_back("button", std::make_unique<SoftButton>(QStringLiteral("Rechercher maintenant")));
    controls.emplace_back("prominent button", std::make_unique<SoftButton>(QStringLiteral("Enregistrer"), true));
    controls.emplace_back("switch", std::make_unique<Switch>());
    controls.emplace_back("labelled switch", std::make_unique<LabelledSwitch>(QStringLiteral("Temps facturable")));
    controls.emplace_back("segments", std::make_unique<SegmentedControl>(
                                          QList<SegmentedControl::Option>{{1, QStringLiteral("Aujourd'hui")},
                                                                          {2, QStringLiteral("Tout")}},
                                          1));
    controls.emplace_back("chip", std::make_unique<Chip>(QStringLiteral("exemple.fr"), Palette::teal, [] {}));
    controls.emplace_back("palette", std::make_unique<PaletteChooser>(QStringLiteral("teal")));
    controls.emplace_back("symbol button", std::make_unique<SymbolButton>(QStringLiteral("minus.circle.fill"), 14,
                                                                          [] { return Theme::secondaryText(); }));
    controls.emplace_back("menu", std::make_unique<MenuCapsule>(QStringLiteral("Ce mois"), QString(), new QMenu));
    // How much the picture covers: fainter means less.
    const auto ink = [](const QImage& image) {
        qint64 total = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                total += image.pixelColor(x, y).alpha();
        return total;
    };
    for (auto& [name, control] : controls) {
        const QImage enabled = drawn(*control);
        control->setEnabled(false);
        const QImage disabled = drawn(*control);
        EXPECT_NE(enabled, disabled) << name;
        EXPECT_LT(ink(disabled), ink(enabled) * 0.8) << name;
    }
}

TEST(Symbols, EveryNameDrawsSomething) {
    for (const QString& name : Symbols::names()) {
        const QImage image = Symbols::pixmap(name, 20, Qt::black).toImage();
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = image.pixelColor(x, y).alpha() > 0;
        EXPECT_TRUE(inked) << qPrintable(name);
    }
    EXPECT_TRUE(Symbols::isKnown(QStringLiteral("chevron.right")));
    EXPECT_FALSE(Symbols::isKnown(QStringLiteral("no.such.symbol")));
}

TEST(Symbols, UnknownNamesDrawACircleAndThemeIconsTheirOwnPicture) {
    const auto image = [](const char* name) {
        return Symbols::pixmap(QString::fromLatin1(name), 20, Qt::black).toImage();
    };
    EXPECT_EQ(image("no.such.symbol"), image("circle"));
    EXPECT_EQ(Symbols::themeName(QStringLiteral("trash")), QLatin1String("user-trash"));
    EXPECT_TRUE(Symbols::themeName(QStringLiteral("timer")).isEmpty()) << "drawn by hand";
    if (QFile::exists(QStringLiteral("/usr/share/icons/Adwaita/scalable/places/user-trash-symbolic.svg"))) {
        EXPECT_NE(image("trash"), image("circle"));
    }
    const QImage red = Symbols::pixmap(QStringLiteral("trash"), 20, QColor(255, 0, 0)).toImage();
    bool onlyRed = true;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) {
            const QColor c = red.pixelColor(x, y);
            if (c.alpha() > 0 && (c.green() > 0 || c.blue() > 0))
                onlyRed = false;
        }
    EXPECT_TRUE(onlyRed) << "tinted in the colour asked for";
}

// Theme icons that would say something else (a knife and fork for a break, a
// smiley for an absence, a numbered monitor for a window, a plain box for a
// folder at chip sizes) or that the theme may lack (a terminal) are drawn instead.
TEST(Symbols, SymbolsWithoutAFaithfulThemeIconAreDrawn) {
    for (const char* name : {"cup.and.saucer", "cup.and.saucer.fill", "figure.walk", "figure.walk.arrival", "macwindow",
                             "calendar.day.timeline.left", "folder", "terminal"}) {
        EXPECT_TRUE(Symbols::isKnown(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(Symbols::themeName(QString::fromLatin1(name)).isEmpty()) << name;
    }
    const auto image = [](const char* name) { return Symbols::pixmap(QString::fromLatin1(name), 20, Qt::black).toImage(); };
    EXPECT_NE(image("cup.and.saucer"), image("circle"));
    EXPECT_NE(image("macwindow"), image("circle"));
    EXPECT_NE(image("figure.walk.arrival"), image("circle"));
    EXPECT_NE(image("terminal"), image("circle"));
    EXPECT_NE(image("terminal"), image("macwindow"));
    // The folder's tab rises above its body on the left only.
    const QImage folder = Symbols::pixmap(QStringLiteral("folder"), 20, Qt::black, 2.0).toImage();
    const auto inkAt = [&](double fx, double fy) {
        return folder.pixelColor(int(folder.width() * fx), int(folder.height() * fy)).alpha() > 0;
    };
    EXPECT_TRUE(inkAt(0.3, 0.2));
    EXPECT_FALSE(inkAt(0.7, 0.2));
}

// The sidebar's page symbols sit side by side: none may look faded beside the others.
TEST(Symbols, SidebarPageSymbolsCarryComparableInk) {
    const char* names[] = {"square.grid.2x2", "calendar.day.timeline.left", "magnifyingglass", "folder", "doc.text",
                           "gearshape"};
    std::vector<double> inks;
    for (const char* name : names) {
        const QImage image = Symbols::pixmap(QString::fromLatin1(name), 14, Qt::black, 2.0).toImage();
        double ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixelColor(x, y).alphaF();
        inks.push_back(ink);
    }
    std::vector<double> sorted = inks;
    std::sort(sorted.begin(), sorted.end());
    const double median = (sorted[2] + sorted[3]) / 2;
    for (size_t i = 0; i < inks.size(); ++i)
        EXPECT_GE(inks[i], 0.6 * median) << names[i] << " is faint beside its neighbours";
}

TEST(WriteErrorAlert, ShowsTheFirstErrorAndClearsBothOnDismissal) {
    std::optional<QString> workspace, billing;
    QStringList cleared;
    QWidget window;
    WriteErrorAlert alert(&window, {{[&] { return workspace; }, [&] { workspace.reset(); cleared << "workspace"; }},
                                    {[&] { return billing; }, [&] { billing.reset(); cleared << "billing"; }}});
    alert.refresh();
    EXPECT_FALSE(alert.isShown()) << "no error, no alert";

    billing = QStringLiteral("disque plein");
    EXPECT_EQ(alert.message(), QStringLiteral("disque plein"));
    workspace = QStringLiteral("base verrouillée");
    EXPECT_EQ(alert.message(), QStringLiteral("base verrouillée")) << "the workspace's error comes first";
    EXPECT_EQ(WriteErrorAlert::informativeText(QStringLiteral("x")),
              QStringLiteral("Rien n'a été modifié. Réessayez ; si le problème continue, redémarrez Orvalie. Détail : x"));

    alert.refresh();
    EXPECT_TRUE(alert.isShown());
    alert.dismiss();
    EXPECT_FALSE(alert.isShown());
    EXPECT_FALSE(workspace);
    EXPECT_FALSE(billing);
    EXPECT_EQ(cleared, (QStringList{"workspace", "billing"}));
}

TEST(Fonts, InterFromTheInstalledPackageAtLogicalPixelSizes) {
    ASSERT_TRUE(Fonts::ensureLoaded()) << "fonts-inter is a build dependency";
    EXPECT_EQ(Fonts::family(), QLatin1String("Inter"));
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setFont(Fonts::ui(13, QFont::DemiBold));
    EXPECT_NEAR(p.fontInfo().pixelSize(), 13, 1);
    EXPECT_EQ(p.fontInfo().family(), QLatin1String("Inter"));
}

}

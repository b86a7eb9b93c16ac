#include "app/ui/Appearance.h"
#include "app/ui/Chip.h"
#include "app/ui/ComingSoon.h"
#include "app/ui/FlowLayout.h"
#include "app/ui/IconBadge.h"
#include "app/ui/Logo.h"
#include "app/ui/PageHeader.h"
#include "app/ui/PaletteChooser.h"
#include "app/ui/Pill.h"
#include "app/ui/SegmentedControl.h"
#include "app/ui/SettingsSection.h"
#include "app/ui/SheetField.h"
#include "app/ui/SheetFrame.h"
#include "app/ui/SoftButton.h"
#include "app/ui/StatusDot.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Every component of the kit on one page in the window colour.
class Gallery final : public QWidget {
public:
    Gallery() {
        auto* page = new QVBoxLayout(this);
        page->setContentsMargins(24, 24, 24, 24);
        page->setSpacing(16);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(new SoftButton(QStringLiteral("Annuler")));
        buttons->addWidget(new SoftButton(QStringLiteral("Enregistrer"), true));
        page->addWidget(new PageHeader(QStringLiteral("Réglages"), QStringLiteral("Tout ce qui se règle"),
                                       new LogoView(40, false)));
        page->addLayout(buttons);
        page->addWidget(new SegmentedControl(
            {{0, QStringLiteral("Jour")}, {1, QStringLiteral("Semaine")}, {2, QStringLiteral("Mois")}}, 1));

        auto* section = new SettingsSection(QStringLiteral("timer"), Palette::teal, QStringLiteral("Suivi"),
                                            QStringLiteral("Orvalie note l'application au premier plan toutes les cinq secondes."));
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 6);
        for (const QString& name : Palette::names())
            flow->addWidget(new Chip(name, Palette::named(name), name.size() % 2 ? std::function<void()>([] {}) : nullptr));
        for (const QString& text : {QStringLiteral("Client ACME"), QStringLiteral("abc"), QString()})
            flow->addWidget(new Pill(text));
        section->controls()->addWidget(chips);
        section->controls()->addWidget(new StatusDot(true, QStringLiteral("Autorisé")));
        section->controls()->addWidget(new StatusDot(false, QStringLiteral("Refusé")));
        section->controls()->addWidget(new StatusDot(std::nullopt, QStringLiteral("Inconnu")));
        page->addWidget(section);

        auto* symbols = new QWidget;
        auto* grid = new FlowLayout(symbols, 4);
        const QStringList names = Symbols::names();
        for (int i = 0; i < names.size(); ++i)
            grid->addWidget(new IconBadge(names[i], Palette::all()[i % 6], 30));
        page->addWidget(symbols);
        page->addWidget(new ComingSoon(QStringLiteral("magnifyingglass"), QStringLiteral("Bientôt"),
                                       QStringLiteral("La recherche plein texte dans vos activités, vos notes et vos projets arrive dans une prochaine version."), Palette::lavender));
        auto* sheet = new SheetFrame(QStringLiteral("Nouveau projet"), false, [] {}, [] {}, QString());
        sheet->form()->addWidget(new SheetField(QStringLiteral("Nom"), new QLineEdit(QStringLiteral("Refonte du site"))));
        sheet->form()->addWidget(new SheetField(QStringLiteral("Couleur"), new PaletteChooser(QStringLiteral("teal"))));
        page->addWidget(sheet);
        page->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Theme::window.color());
    }
};

TEST(Gallery, EveryComponentPaintsInBothAppearances) {
    const QString folder = qEnvironmentVariable("ORVALIE_GALLERY_DIR");
    for (bool dark : {false, true}) {
        Appearance::instance().apply(dark ? AppAppearance::dark : AppAppearance::light);
        Gallery gallery;
        gallery.resize(720, gallery.heightForWidth(720) > 0 ? gallery.heightForWidth(720) : 1100);
        QImage image(gallery.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        gallery.render(&image);
        EXPECT_EQ(image.pixelColor(2, 2).name(), Theme::window.resolve(dark).name());
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(dark ? QStringLiteral("gallery-dark.png") : QStringLiteral("gallery-light.png")));
    }
    Appearance::instance().apply(AppAppearance::system);
}

}

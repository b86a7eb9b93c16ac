#include "projects/views/HowItWorks.h"

#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/SoftButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QWidget* step(int number, const QString& symbol, const Accent& accent, const QString& title, const QString& text) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(new IconBadge(symbol, accent, 30));
    auto* label = new KitLabel(HowItWorks::tr("%1. %2").arg(number).arg(title), 13, QFont::DemiBold);
    label->setWordWrap(true);
    heading->addWidget(label, 1);
    column->addLayout(heading);
    auto* body = new KitLabel(text, 12.5, QFont::Normal, KitLabel::Tone::secondary);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    column->addWidget(body);
    column->addStretch(1);
    return box;
}

}

HowItWorks::HowItWorks(bool canHide, std::function<void()> onHide, QWidget* parent) : Card(22, false, parent) {
    setObjectName(QStringLiteral("howItWorks"));
    auto* column = contentLayout();
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->addWidget(new KitLabel(tr("Comment ça marche"), 15, QFont::DemiBold));
    header->addStretch(1);
    if (canHide) {
        hide_ = new SoftButton(tr("Masquer"));
        connect(hide_, &QAbstractButton::clicked, this, [onHide] {
            if (onHide)
                onHide();
        });
        header->addWidget(hide_);
    }
    column->addLayout(header);

    // The three steps side by side, sharing the width equally, in a layout of
    // their own: each is as tall as its wrapped text needs at that width, and a
    // step that needs another height (its labels polished, a text changed) tells
    // the card, so no text is ever cut.
    auto* steps = new QHBoxLayout;
    steps->setSpacing(16);
    const auto add = [steps](QWidget* step) {
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        step->setSizePolicy(policy);
        steps->addWidget(step, 1, Qt::AlignTop);
    };
    add(step(1, QStringLiteral("person.crop.rectangle.stack"), Palette::lavender,
             tr("Créez vos clients et projets"),
             tr("Un projet = une mission. Indiquez s'il est facturable et son tarif : TJM ou taux horaire.")));
    // The tray icon's menu stands where a menu bar would hold the program's menu.
    add(step(2, QStringLiteral("hand.tap"), Palette::vospel, tr("Dites sur quoi vous travaillez"),
             tr("Cliquez sur le projet dans la barre latérale ou dans le menu de l'icône de la zone de notification : "
                "tout ce que vous faites ensuite est noté pour lui.")));
    add(step(3, QStringLiteral("wand.and.stars"), Palette::teal, tr("Ou laissez Orvalie classer"),
             tr("Ajoutez des règles dans la fiche projet (appli, site, mot du titre). Pour corriger, "
                "glissez un bloc de la Chronologie sur un projet.")));
    column->addLayout(steps);

    auto* footer = new KitLabel(tr("Le temps facturable et le montant hors taxes apparaissent dans le Tableau de bord "
                                   "et les Rapports."),
                                12, QFont::Normal, KitLabel::Tone::secondary);
    footer->setWordWrap(true);
    column->addWidget(footer);
}

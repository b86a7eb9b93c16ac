#include "projects/views/HowItWorks.h"

#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/SoftButton.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QVBoxLayout>

namespace {

// The three steps side by side, sharing the width equally; each is as tall as
// its wrapped text needs at that width, so no text is ever cut.
class StepsRow final : public QWidget {
public:
    static constexpr int gap = 16;

    void add(QWidget* step) {
        step->setParent(this);
        steps_.append(step);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        int height = 0;
        for (QWidget* s : steps_)
            height = std::max(height, s->heightForWidth(columnWidth(width)));
        return height;
    }
    QSize sizeHint() const override { return {600, heightForWidth(600)}; }
    QSize minimumSizeHint() const override { return {300, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int w = columnWidth(width());
        for (int i = 0; i < steps_.size(); ++i)
            steps_[i]->setGeometry(i * (w + gap), 0, w, height());
    }

private:
    int columnWidth(int width) const {
        const int n = std::max<int>(1, int(steps_.size()));
        return std::max(1, (width - gap * (n - 1)) / n);
    }
    QList<QWidget*> steps_;
};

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

    auto* steps = new StepsRow;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    steps->setSizePolicy(policy);
    steps->add(step(1, QStringLiteral("person.crop.rectangle.stack"), Palette::lavender,
                          tr("Créez vos clients et projets"),
                          tr("Un projet = une mission. Indiquez s'il est facturable et son tarif : TJM ou taux horaire.")));
    // The tray icon's menu stands where a menu bar would hold the program's menu.
    steps->add(step(2, QStringLiteral("hand.tap"), Palette::vospel, tr("Dites sur quoi vous travaillez"),
                          tr("Cliquez sur le projet dans la barre latérale ou dans le menu de l'icône de la zone de notification : "
                             "tout ce que vous faites ensuite est noté pour lui.")));
    steps->add(step(3, QStringLiteral("wand.and.stars"), Palette::teal, tr("Ou laissez Orvalie classer"),
                          tr("Ajoutez des règles dans la fiche projet (appli, site, mot du titre). Pour corriger, "
                             "glissez un bloc de la Chronologie sur un projet.")));
    column->addWidget(steps);

    auto* footer = new KitLabel(tr("Le temps facturable et le montant hors taxes apparaissent dans le Tableau de bord "
                                   "et les Rapports."),
                                12, QFont::Normal, KitLabel::Tone::secondary);
    footer->setWordWrap(true);
    column->addWidget(footer);
}

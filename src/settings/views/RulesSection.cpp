#include "settings/views/RulesSection.h"

#include "app/ui/Chip.h"
#include "app/ui/ClampedLabel.h"
#include "app/ui/FlowLayout.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/SettingsSection.h"
#include "app/ui/SoftButton.h"
#include "app/ui/Theme.h"
#include "classification/Catalog.h"
#include "settings/AppNames.h"
#include "settings/RuleEditing.h"
#include "settings/RuleGroups.h"
#include "settings/views/RuleEditor.h"
#include "storage/ProjectStore.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "+ N": the rest of a long group, in the group's colour on the quiet fill.
class MoreButton final : public QPushButton {
public:
    MoreButton(const QString& text, const Accent& accent) : QPushButton(text), accent_(accent) {
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(QFont::DemiBold);
        setFont(f);
        setCursor(Qt::PointingHandCursor);
        const QFontMetrics metrics(f);
        setFixedSize(metrics.horizontalAdvance(text) + 18, metrics.height() + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::subtle.color());
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setPen(accent_.strong.color());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    Accent accent_;
};

// A rule's chip as a plain button: the chip is its whole look.
class RuleChip final : public QAbstractButton {
public:
    explicit RuleChip(Chip* chip) : chip_(chip) {
        chip->setParent(this);
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        setCursor(Qt::PointingHandCursor);
        // As narrow as the chip may be: a long rule ends in "…" rather than widen the page.
        setSizePolicy(chip->sizePolicy());
        chip->resize(chip->sizeHint());
    }
    QSize sizeHint() const override { return chip_->sizeHint(); }
    QSize minimumSizeHint() const override { return chip_->minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {}
    void resizeEvent(QResizeEvent*) override { chip_->resize(size()); }

private:
    Chip* chip_;
};

}

RulesSection::RulesSection(Catalog& catalog, ProjectStore* projects, Workspace* workspace, QWidget* parent)
    : QWidget(parent), catalog_(catalog), projects_(projects), workspace_(workspace) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SettingsSection(QStringLiteral("arrow.triangle.branch"), Palette::teal, tr("Règles de classement"),
                                     tr("Une appli, un site ou un mot du titre → une catégorie et/ou un projet. La règle "
                                        "la plus précise l'emporte, vos corrections manuelles aussi."));
    outer->addWidget(card);
    auto* host = new QWidget;
    groups_ = new QVBoxLayout(host);
    groups_->setContentsMargins(0, 0, 0, 0);
    groups_->setSpacing(12);
    card->controls()->addWidget(host);
    auto* add = new SoftButton(tr("Règle"), true);
    add->setSymbol(QStringLiteral("plus"));
    add->setObjectName(QStringLiteral("addRule"));
    connect(add, &QAbstractButton::clicked, this, [this] { edit(RuleEditing::newRule()); });
    card->controls()->addWidget(add, 0, Qt::AlignRight);
    refill();
    connect(&catalog_, &Catalog::changed, this, &RulesSection::refill);
    if (projects_)
        connect(projects_, &ProjectStore::changed, this, &RulesSection::refill);
}

void RulesSection::expand(const QString& title) {
    if (expanded_.contains(title))
        return;
    expanded_.insert(title);
    refill();
}

RuleEditor* RulesSection::edit(const Rule& rule) {
    return RuleEditor::open(window(), catalog_, projects_, rule, workspace_);
}

void RulesSection::refill() {
    while (QLayoutItem* item = groups_->takeAt(0)) {
        // "+ N" refills from inside its own click: its line goes once that click has returned.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const std::vector<Project> projects = projects_ ? projects_->projects() : std::vector<Project>();
    for (const RuleGroups::Group& group : RuleGroups::group(catalog_.categories(), catalog_.rules())) {
        QString title = group.title;
        Accent accent = Palette::named(group.color);
        if (group.kind == RuleGroups::Group::Kind::projects) {
            title = tr("Projets");
            accent = Palette::yellow;
        } else if (group.kind == RuleGroups::Group::Kind::untargeted) {
            title = tr("Sans cible");
            accent = Palette::vospel;
        }
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("group-") + title);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(14);
        // A category's long name ends in "…" in its column.
        auto* label = new ClampedLabel(13, QFont::Medium, 1, KitLabel::Tone::secondary);
        label->setText(title);
        label->setFixedWidth(130);
        line->addWidget(label, 0, Qt::AlignTop);
        auto* chips = new QWidget;
        auto* flow = new FlowLayout(chips, 6);
        const RuleGroups::Cut cut = RuleGroups::cut(int(group.rules.size()), expanded_.contains(title));
        for (int i = 0; i < cut.shown; ++i) {
            const Rule& rule = group.rules[size_t(i)];
            auto* chip = new RuleChip(new Chip(RuleGroups::describe(rule, appName, projects), accent));
            chip->setObjectName(QStringLiteral("rule-%1").arg(rule.id));
            connect(chip, &QAbstractButton::clicked, this, [this, rule] { edit(rule); });
            flow->addWidget(chip);
        }
        if (cut.more > 0) {
            auto* more = new MoreButton(tr("+ %1").arg(cut.more), accent);
            more->setObjectName(QStringLiteral("more"));
            more->setToolTip(tr("Afficher toutes les règles de « %1 »").arg(title));
            connect(more, &QPushButton::clicked, this, [this, title] { expand(title); });
            flow->addWidget(more);
        }
        line->addWidget(chips, 1);
        groups_->addWidget(row);
    }
}

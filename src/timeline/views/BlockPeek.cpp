#include "timeline/views/BlockPeek.h"

#include "app/ui/AppIcon.h"
#include "app/ui/ClampedLabel.h"
#include "app/ui/Fonts.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Pill.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "classification/Catalog.h"
#include "storage/Format.h"
#include "timeline/BlockPeekModel.h"
#include "timeline/BlockStyle.h"
#include "timeline/views/BlockColours.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int inset = 14;
constexpr int rowSpacing = 8;
constexpr double radius = 14;

// A filled circle in a colour read at paint time.
class Dot final : public QWidget {
public:
    Dot(std::function<QColor()> color, QWidget* parent) : QWidget(parent), color_(std::move(color)) {
        setFixedSize(9, 9);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_());
        p.drawEllipse(QRectF(rect()));
    }

private:
    std::function<QColor()> color_;
};

// A hairline across the card.
class Divider final : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::border.color()); }
};

KitLabel* oneLine(const QString& text, double size, QFont::Weight weight, KitLabel::Tone tone, QWidget* parent,
                  Qt::TextElideMode elide, int width) {
    auto* label = new KitLabel(QString(), size, weight, tone, parent);
    label->setText(QFontMetricsF(label->font()).elidedText(text, elide, width));
    label->setToolTip(QString());
    return label;
}

}

BlockPeek::BlockPeek(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("blockPeek"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(cardWidth);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, int(0.14 * 255)));
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 6);
    setGraphicsEffect(shadow);
}

QString BlockPeek::heading() const { return projectName_.value_or(BlockStyle::title(block_)); }

void BlockPeek::setBlock(const Block& block, const std::optional<QString>& projectName) {
    if (content_ && block.id() == block_.id() && block.items == block_.items && projectName == projectName_)
        return;
    block_ = block;
    projectName_ = projectName;
    rebuild();
}

void BlockPeek::rebuild() {
    if (content_)
        delete content_;
    content_ = new QWidget(this);
    layout_->addWidget(content_);
    const int inner = cardWidth - 2 * inset;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(rowSpacing);

    const Block& b = block_;
    const bool idle = BlockStyle::isIdle(b);

    // Heading row: dot, heading, the category pill when the block has both a project and a category.
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(new Dot([b, idle] { return idle ? Theme::border.color() : BlockColours::strong(b); }, content_));
    std::optional<Category> pillCategory;
    if (!b.items.empty() && b.items.front().category && b.items.front().project)
        pillCategory = b.items.front().category;
    Pill* pill = pillCategory ? new Pill(Catalog::displayName(*pillCategory), Palette::named(pillCategory->color), content_) : nullptr;
    const int headingWidth = inner - 9 - 8 - 4 - (pill ? pill->sizeHint().width() + 8 : 0);
    auto* title = oneLine(heading(), 13.5, QFont::DemiBold, KitLabel::Tone::primary, content_, Qt::ElideRight,
                          std::max(40, headingWidth));
    title->setObjectName(QStringLiteral("peekHeading"));
    head->addWidget(title);
    head->addStretch(1);
    if (pill)
        head->addWidget(pill);
    column->addLayout(head);

    auto* time = new KitLabel(BlockStyle::timeLine(b), 12, QFont::Medium, KitLabel::Tone::secondary, content_);
    time->setObjectName(QStringLiteral("peekTime"));
    column->addWidget(time);

    if (const auto note = BlockStyle::note(b)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        const auto accent = BlockColours::accent(b);
        auto* icon = new QLabel(content_);
        icon->setPixmap(Symbols::pixmap(QStringLiteral("text.bubble"), 12, BlockColours::strong(b), devicePixelRatioF()));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* text = new KitLabel(QString(), 12, QFont::Medium, KitLabel::Tone::secondary, content_);
        if (accent)
            text->setColor(accent->strong);
        // At most two lines, the note's own line breaks counted.
        text->setText(ClampedLabel::lines(*note, text->font(), inner - 18, 2).join(QLatin1Char('\n')));
        text->setObjectName(QStringLiteral("peekNote"));
        row->addWidget(text, 1);
        column->addLayout(row);
    }

    switch (BlockPeekModel::content(b)) {
    case BlockPeekModel::Content::hidden:
    case BlockPeekModel::Content::idle: {
        const QString text = BlockPeekModel::content(b) == BlockPeekModel::Content::hidden
                                 ? QCoreApplication::translate("Timeline", "Contenu masqué : appli ou site exclu du suivi.")
                                 : QCoreApplication::translate("Timeline", "Ni clavier ni souris pendant ce temps.");
        auto* label = new KitLabel(text, 12, QFont::Normal, KitLabel::Tone::secondary, content_);
        label->setWordWrap(true);
        label->setObjectName(QStringLiteral("peekContent"));
        column->addWidget(label);
        break;
    }
    case BlockPeekModel::Content::details: {
        column->addWidget(new Divider(content_));
        for (const LabelTotal& entry : BlockPeekModel::labels(b)) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            row->addWidget(new AppIcon(entry.bundleID, iconSize, content_));
            const QString duration = Format::duration(entry.seconds);
            auto* seconds = new KitLabel(duration, 12, QFont::Normal, KitLabel::Tone::secondary, content_);
            const int room = inner - iconSize - 8 - 4 - 8 - seconds->sizeHint().width();
            auto* name = oneLine(Format::isolated(entry.label), 12.5, QFont::Normal, KitLabel::Tone::primary, content_,
                                 Qt::ElideRight, std::max(30, room));
            name->setObjectName(QStringLiteral("peekLabel"));
            row->addWidget(name);
            row->addStretch(1);
            row->addWidget(seconds);
            column->addLayout(row);
        }
        const QStringList titles = BlockPeekModel::titles(b);
        if (!titles.isEmpty()) {
            auto* list = new QVBoxLayout;
            list->setSpacing(3);
            list->setContentsMargins(0, 2, 0, 0);
            for (const QString& t : titles) {
                auto* line = oneLine(t, 11.5, QFont::Normal, KitLabel::Tone::secondary, content_, Qt::ElideMiddle, inner);
                line->setText(Format::isolated(line->text()));
                line->setObjectName(QStringLiteral("peekTitle"));
                list->addWidget(line);
            }
            column->addLayout(list);
        }
        break;
    }
    }
    content_->show();
    layout_->activate();
    adjustSize();
}

void BlockPeek::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Theme::border.color(), 1));
    p.setBrush(Theme::card.color());
    p.drawRoundedRect(r, radius, radius);
}

#include "timeline/views/DebugFeed.h"

#include "app/MenuWidgets.h"
#include "app/ui/Card.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Pill.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"
#include "capture/ActivityTracker.h"
#include "timeline/DaySections.h"
#include "timeline/views/DayWidgets.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The whole header row is the toggle, its empty space included.
class HeaderButton final : public QAbstractButton {
public:
    explicit HeaderButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

protected:
    void paintEvent(QPaintEvent*) override {}
};

QWidget* feedRow(const Activity& a, bool live) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(20, 7, 20, 7);
    line->setSpacing(10);
    auto* time = new KitLabel(FeedRows::timeRange(a), 11.5, QFont::Normal, KitLabel::Tone::secondary);
    time->setFixedWidth(140);
    line->addWidget(time);
    line->addWidget(FeedRows::pillIsLavender(a) ? new Pill(FeedRows::pill(a), Palette::lavender)
                                                : new Pill(FeedRows::pill(a)));
    auto* detail = new KitLabel(FeedRows::detail(a), 11.5, QFont::Normal, KitLabel::Tone::secondary);
    detail->setMinimumWidth(0);
    detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(detail, 1);
    if (live) {
        auto* dot = new PaintBox(QSize(7, 7), [](QPainter& p, const QRectF& r) {
            p.setPen(Qt::NoPen);
            p.setBrush(Palette::green.strong.color());
            p.drawEllipse(r);
        });
        dot->setObjectName(QStringLiteral("liveDot"));
        line->addWidget(dot);
    }
    auto* length = new KitLabel(FeedRows::length(a), 12, QFont::Medium);
    length->setFixedWidth(70);
    length->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(length);
    return row;
}

}

DebugFeed::DebugFeed(ActivityTracker* tracker, QWidget* parent) : QWidget(parent), tracker_(tracker) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(0, false);
    outer->addWidget(card);
    auto* header = new HeaderButton;
    header_ = header;
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(20, 14, 20, 14);
    line->setSpacing(8);
    chevron_ = new PaintBox(QSize(12, 12), [this](QPainter& p, const QRectF& r) {
        Symbols::paint(p, r, expanded_ ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                       Theme::primaryText(), 11);
    });
    line->addWidget(chevron_);
    line->addWidget(new KitLabel(tr("Flux de capture brut"), 14, QFont::DemiBold));
    line->addWidget(new Pill(tr("Debug"), Palette::yellow));
    line->addStretch(1);
    count_ = new KitLabel({}, 12, QFont::Normal, KitLabel::Tone::secondary);
    line->addWidget(count_);
    connect(header, &QAbstractButton::clicked, this, &DebugFeed::toggle);
    card->contentLayout()->addWidget(header);
    list_ = new QWidget;
    auto* listLayout = new QVBoxLayout(list_);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(new MenuDivider);
    auto* rowsBox = new QWidget;
    rows_ = new QVBoxLayout(rowsBox);
    rows_->setContentsMargins(0, 4, 0, 4);
    rows_->setSpacing(0);
    listLayout->addWidget(rowsBox);
    list_->hide();
    card->contentLayout()->addWidget(list_);
    refresh();
}

void DebugFeed::setExpanded(bool expanded) {
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    chevron_->update();
    refresh();
}

int DebugFeed::rowCount() const { return rows_->count(); }

void DebugFeed::refresh() {
    const std::vector<Activity> recent = tracker_ ? tracker_->recent() : std::vector<Activity>();
    count_->setText(FeedRows::count(recent.size()));
    list_->setVisible(expanded_);
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!expanded_)
        return;
    const std::optional<Activity> current = tracker_ ? tracker_->current() : std::nullopt;
    for (const Activity& a : recent)
        rows_->addWidget(feedRow(a, current && current->id == a.id));
}

#include "app/ui/Switch.h"

#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

Switch::Switch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize Switch::sizeHint() const { return {38, 22}; }

void Switch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(Theme::disabledOpacity);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    if (isChecked())
        p.setBrush(Theme::vospelGradient(track));
    else {
        QColor off = Theme::secondaryText();
        off.setAlphaF(0.35);
        p.setBrush(off);
    }
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

DescribedToggle::DescribedToggle(const QString& title, const QString& help, bool on, QWidget* parent)
    : QWidget(parent), switch_(new Switch(this)) {
    switch_->setChecked(on);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new KitLabel(title, 13, QFont::Normal);
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    if (!help.isEmpty()) {
        help_ = new KitLabel(help, 12, QFont::Normal, KitLabel::Tone::secondary);
        help_->setWordWrap(true);
        texts->addWidget(help_);
    }
    row->addWidget(switch_, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    connect(switch_, &QAbstractButton::toggled, this, &DescribedToggle::toggled);
}

bool DescribedToggle::isOn() const { return switch_->isChecked(); }

void DescribedToggle::setHelp(const QString& help) {
    if (help_)
        help_->setText(help);
}

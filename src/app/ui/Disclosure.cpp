#include "app/ui/Disclosure.h"

#include "app/ui/Appearance.h"
#include "app/ui/Fonts.h"
#include "app/ui/Shapes.h"
#include "app/ui/Symbols.h"
#include "app/ui/Theme.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace {
constexpr double chevronSize = 10;
constexpr double gap = 6;
}

Disclosure::Disclosure(const QString& text, double size, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setFont(Fonts::ui(size, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab; a click does not leave a focus ring behind.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(durationMs);
    // Ease-out as the cubic Bézier (0, 0), (0.58, 1).
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    animation_->setEasingCurve(easeOut);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { show(v.toDouble()); });
    connect(this, &QAbstractButton::clicked, this, [this] { setOpen(!open_); });
    connect(&Appearance::instance(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void Disclosure::setBody(QWidget* body) {
    body_ = body;
    show(progress_);
}

void Disclosure::setOpen(bool open, bool animated) {
    if (open == open_)
        return;
    open_ = open;
    animation_->stop();
    const double target = open ? 1.0 : 0.0;
    if (animated) {
        animation_->setStartValue(progress_);
        animation_->setEndValue(target);
        animation_->start();
    } else {
        show(target);
    }
    Q_EMIT openChanged(open_);
}

void Disclosure::show(double progress) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    update();
    if (!body_)
        return;
    if (progress_ <= 0) {
        body_->hide();
        return;
    }
    body_->show();
    if (progress_ >= 1) {
        body_->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // The body grows from nothing to the height it takes at its width.
    const int width = body_->width() > 0 ? body_->width() : body_->sizeHint().width();
    const int full = body_->hasHeightForWidth() ? body_->heightForWidth(width) : body_->sizeHint().height();
    body_->setMaximumHeight(int(std::round(full * progress_)));
}

QColor Disclosure::textColor() const { return Theme::secondaryText(); }

QSize Disclosure::sizeHint() const {
    const QFontMetricsF metrics(font());
    return {int(std::ceil(chevronSize + gap + metrics.horizontalAdvance(text()))) + 2,
            int(std::ceil(std::max(metrics.height(), chevronSize))) + 4};
}

void Disclosure::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = textColor();
    // The chevron turns about its centre, from pointing right to pointing down.
    const QPointF centre(chevronSize / 2 + 1, height() / 2.0);
    p.save();
    p.translate(centre);
    p.rotate(90 * progress_);
    Symbols::paint(p, QRectF(-chevronSize / 2, -chevronSize / 2, chevronSize, chevronSize),
                   QStringLiteral("chevron.right"), colour, chevronSize);
    p.restore();
    p.setFont(font());
    p.setPen(colour);
    p.drawText(QRectF(chevronSize + gap + 1, 0, width() - chevronSize - gap - 1, height()),
               Qt::AlignLeft | Qt::AlignVCenter, text());
    if (hasFocus())
        Shapes::paintFocusRing(p, QRectF(rect()), 4);
}

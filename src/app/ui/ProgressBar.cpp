#include "app/ui/ProgressBar.h"

#include "app/ui/Shapes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

ProgressBar::ProgressBar(double fraction, const Accent& accent, QWidget* parent)
    : QWidget(parent), fraction_(fraction), accent_(accent) {
    setFixedHeight(7);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressBar::setFraction(double fraction) {
    if (fraction_ == fraction)
        return;
    fraction_ = fraction;
    update();
}

void ProgressBar::setAccent(const Accent& accent) {
    accent_ = accent;
    update();
}

double ProgressBar::fillWidth(double fraction, double width) {
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    return std::min(width, std::max(6.0, width * f));
}

void ProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    // The track is the accent's soft tone, the fill its strong one.
    p.fillPath(Shapes::capsule(track), accent_.soft.color());
    QRectF fill = track;
    fill.setWidth(fillWidth(fraction_, track.width()));
    p.fillPath(Shapes::capsule(fill), accent_.strong.color());
}

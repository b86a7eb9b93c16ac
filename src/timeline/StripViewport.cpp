#include "timeline/StripViewport.h"

#include <QEasingCurve>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// The step operations treat levels this close to the zoom as reached.
constexpr double levelMargin = 0.01;
// Points a wheel's line step moves; precise devices give points already.
constexpr double lineStep = 10;
// The spring of the animated zoom.
constexpr double springResponse = 0.25;
constexpr double springDamping = 0.85;

double clampStart(double value, double zoom) { return std::min(std::max(value, 0.0), 1.0 - 1.0 / zoom); }

// A unit step response of the spring, t in seconds.
double springAt(double t) {
    const double w0 = 2 * std::numbers::pi / springResponse;
    const double decay = springDamping * w0;
    const double wd = w0 * std::sqrt(1 - springDamping * springDamping);
    return 1 - std::exp(-decay * t) * (std::cos(wd * t) + decay / wd * std::sin(wd * t));
}

qreal springEasing(qreal progress) { return StripViewport::spring(progress); }
}

StripViewport::StripViewport(QObject* parent) : QObject(parent) {}

StripViewport::~StripViewport() {
    if (animation_)
        animation_->stop();
}

double StripViewport::clamped(double value) const { return clampStart(value, zoom_); }

StripViewport::State StripViewport::zoomed(State from, double to, double anchor) {
    if (!std::isfinite(to) || !std::isfinite(anchor))
        return from;
    const double z = std::clamp(to, minZoom, maxZoom);
    const double under = from.start + anchor / from.zoom;
    return {z, clampStart(under - anchor / z, z)};
}

double StripViewport::levelAbove(double zoom) {
    for (double level : levels)
        if (zoom + levelMargin < level)
            return level;
    return maxZoom;
}

double StripViewport::levelBelow(double zoom) {
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (*it < zoom - levelMargin)
            return *it;
    return minZoom;
}

StripViewport::State StripViewport::between(State from, State to, double anchor, double progress) {
    if (progress <= 0)
        return from;
    if (progress >= 1 && progress <= 1 + 1e-12)
        return to;
    const double z = std::clamp(from.zoom * std::pow(to.zoom / from.zoom, progress), minZoom, maxZoom);
    const double underFrom = from.start + anchor / from.zoom;
    const double underTo = to.start + anchor / to.zoom;
    const double under = underFrom + (underTo - underFrom) * progress;
    return {z, clampStart(under - anchor / z, z)};
}

double StripViewport::spring(double progress) {
    if (progress <= 0)
        return 0;
    if (progress >= 1)
        return 1;
    const double seconds = animationMs / 1000.0;
    return springAt(progress * seconds) / springAt(seconds);
}

void StripViewport::set(double zoom, double start) {
    if (zoom == zoom_ && start == start_)
        return;
    zoom_ = zoom;
    start_ = start;
    Q_EMIT changed();
}

void StripViewport::zoom(double to, double anchor) {
    settle();
    const State s = zoomed(state(), to, anchor);
    set(s.zoom, s.start);
}

void StripViewport::zoomIn(double anchor) {
    settle();
    zoom(levelAbove(zoom_), anchor);
}

void StripViewport::zoomOut(double anchor) {
    settle();
    zoom(levelBelow(zoom_), anchor);
}

void StripViewport::pan(double dx) {
    settle();
    if (!std::isfinite(dx) || width_ <= 0)
        return;
    set(zoom_, clamped(start_ + dx / (width_ * zoom_)));
}

void StripViewport::center(double fraction) {
    settle();
    if (!std::isfinite(fraction))
        return;
    set(zoom_, clamped(fraction - 0.5 / zoom_));
}

void StripViewport::animateZoom(double to, double anchor) {
    if (!std::isfinite(to) || !std::isfinite(anchor))
        return;
    if (animation_)
        animation_->stop();
    from_ = state();
    to_ = zoomed(from_, to, anchor);
    anchor_ = anchor;
    if (to_ == from_)
        return;
    if (!animation_) {
        animation_ = new QVariantAnimation(this);
        animation_->setDuration(animationMs);
        QEasingCurve curve;
        curve.setCustomType(springEasing);
        animation_->setEasingCurve(curve);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        connect(animation_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { step(value.toDouble()); });
        connect(animation_, &QAbstractAnimation::finished, this, [this] { set(to_.zoom, to_.start); });
    }
    animation_->start();
    Q_EMIT targetChanged();
}

void StripViewport::animateZoomIn(double anchor) { animateZoom(levelAbove(target().zoom), anchor); }

void StripViewport::animateZoomOut(double anchor) { animateZoom(levelBelow(target().zoom), anchor); }

bool StripViewport::animating() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

StripViewport::State StripViewport::target() const { return animating() ? to_ : state(); }

void StripViewport::settle() {
    if (!animating())
        return;
    animation_->stop();
    set(to_.zoom, to_.start);
}

void StripViewport::step(double progress) {
    if (!animating())
        return;
    const State s = between(from_, to_, anchor_, progress);
    set(s.zoom, s.start);
}

std::optional<double> StripViewport::wheelPan(const Wheel& wheel) const {
    if (!hovering_ || zoom_ <= 1 || !(std::abs(wheel.dy) < std::abs(wheel.dx)))
        return std::nullopt;
    return -(wheel.dx * (wheel.precise ? 1.0 : lineStep));
}

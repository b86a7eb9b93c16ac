#include "timeline/StripViewport.h"

#include <algorithm>
#include <cmath>

namespace {
// The step operations treat levels this close to the zoom as reached.
constexpr double levelMargin = 0.01;
// Points a wheel's line step moves; precise devices give points already.
constexpr double lineStep = 10;
}

StripViewport::StripViewport(QObject* parent) : QObject(parent) {}

double StripViewport::clamped(double value) const {
    return std::min(std::max(value, 0.0), 1.0 - 1.0 / zoom_);
}

void StripViewport::set(double zoom, double start) {
    if (zoom == zoom_ && start == start_)
        return;
    zoom_ = zoom;
    start_ = start;
    Q_EMIT changed();
}

void StripViewport::zoom(double to, double anchor) {
    if (!std::isfinite(to) || !std::isfinite(anchor))
        return;
    const double z = std::clamp(to, minZoom, maxZoom);
    const double under = start_ + anchor / zoom_;
    const double before = zoom_;
    zoom_ = z;
    const double start = clamped(under - anchor / z);
    zoom_ = before;
    set(z, start);
}

void StripViewport::zoomIn(double anchor) {
    double target = maxZoom;
    for (double level : levels)
        if (zoom_ + levelMargin < level) {
            target = level;
            break;
        }
    zoom(target, anchor);
}

void StripViewport::zoomOut(double anchor) {
    double target = minZoom;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        if (*it < zoom_ - levelMargin) {
            target = *it;
            break;
        }
    zoom(target, anchor);
}

void StripViewport::pan(double dx) {
    if (!std::isfinite(dx) || width_ <= 0)
        return;
    set(zoom_, clamped(start_ + dx / (width_ * zoom_)));
}

void StripViewport::center(double fraction) {
    if (!std::isfinite(fraction))
        return;
    set(zoom_, clamped(fraction - 0.5 / zoom_));
}

std::optional<double> StripViewport::wheelPan(const Wheel& wheel) const {
    if (!hovering_ || zoom_ <= 1 || !(std::abs(wheel.dy) < std::abs(wheel.dx)))
        return std::nullopt;
    return -(wheel.dx * (wheel.precise ? 1.0 : lineStep));
}

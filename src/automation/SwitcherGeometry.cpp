#include "automation/SwitcherGeometry.h"

#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double degrees = std::numbers::pi / 180;
}

namespace RadialPicker {

std::vector<Project> choices(const ProjectStore& projects) {
    std::vector<Project> result;
    const std::optional<Project> active = projects.activeProject();
    if (active)
        result.push_back(*active);
    for (const Project& project : projects.projects()) {
        if (result.size() >= maxChoices)
            break;
        if (project.archived || (active && project.id == active->id))
            continue;
        result.push_back(project);
    }
    return result;
}

double sliceSpan(int count) { return count > 0 ? 360.0 / count : 360.0; }

double sliceStart(int index, int count) {
    const double span = sliceSpan(count);
    return span * index - 90 - span / 2;
}

std::optional<int> sliceIndex(QPointF point, int count) {
    const double dx = point.x() - center.x();
    const double dy = point.y() - center.y();
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d <= hubRadius)
        return -1;
    if (d > outerRadius || count <= 0)
        return std::nullopt;
    const double span = 360.0 / count;
    const double theta = std::atan2(dy, dx) / degrees;
    double w = std::fmod(theta + 90 + span / 2, 360.0);
    if (w < 0)
        w += 360;
    return std::min(static_cast<int>(w / span), count - 1);
}

}

namespace LeafPicker {
namespace {
const double axisX = std::cos(28 * degrees);
const double axisY = -std::sin(28 * degrees);
const double normalX = std::sin(28 * degrees);
const double normalY = std::cos(28 * degrees);

double widthAt(double u) {
    const double t = (u / halfLength + 1) * 0.5;
    if (!(t > 0 && t < 1))
        return 0;
    return (t * -0.16 + 1.08) * (std::pow(std::sin(t * std::numbers::pi), 0.8) * 80);
}
}

const std::vector<Choice>& choices() {
    static const std::vector<Choice> list{{30, QStringLiteral("30 min")},
                                          {60, QStringLiteral("60 min")},
                                          {90, QStringLiteral("90 min")},
                                          {std::nullopt, QCoreApplication::translate("QuickSwitcher", "Libre")}};
    return list;
}

QPointF leafCoordinates(QPointF p) {
    const double dx = p.x() - center.x();
    const double dy = p.y() - center.y();
    return {dx * axisX + dy * axisY, dx * normalX + dy * normalY};
}

QPointF point(double u, double v, QPointF around) {
    return {around.x() + u * axisX + v * normalX, around.y() + u * axisY + v * normalY};
}

double halfWidth(double u) { return widthAt(u); }

std::optional<int> index(QPointF p) {
    const QPointF uv = leafCoordinates(p);
    const double u = uv.x();
    const double v = uv.y();
    if (std::sqrt(u * u + v * v) <= hubRadius)
        return -1;
    if (std::abs(u) > halfLength)
        return std::nullopt;
    if (std::abs(v) > widthAt(u) + hitMargin)
        return std::nullopt;
    if (u >= 0)
        return v < 0 ? 0 : 1;
    return v >= 0 ? 2 : 3;
}

std::vector<QPointF> blade(QPointF around, double from, double to, int side) {
    constexpr int samples = 48;
    std::vector<QPointF> outline;
    outline.reserve(2 * (samples + 1));
    auto at = [&](int k) { return from + ((to - from) * k) / samples; };
    for (int k = 0; k <= samples; ++k) {
        const double u = at(k);
        outline.push_back(side < 1 ? point(u, -widthAt(u), around) : point(u, 0, around));
    }
    for (int k = samples; k >= 0; --k) {
        const double u = at(k);
        outline.push_back(side < 0 ? point(u, 0, around) : point(u, widthAt(u), around));
    }
    return outline;
}

QPointF labelCenter(int quarter) {
    const double along = quarter < 2 ? 69.6 : -69.6;
    const double across = (quarter == 0 || quarter == 3) ? -32 : 32;
    return point(along, across);
}

}

namespace QuickSwitcherGeometry {

QPointF panelOrigin(QPointF pointer, const std::optional<QRectF>& available) {
    double x = pointer.x() - pieCenter.x();
    double y = pointer.y() - pieCenter.y();
    if (available) {
        x = std::min(std::max(x, available->left()), available->right() - panelWidth);
        y = std::max(std::min(y, available->bottom() - panelHeight), available->top());
    }
    return {x, y};
}

}

#include "app/ui/Shapes.h"

#include "app/ui/Palette.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace Shapes {

QPainterPath continuousRect(const QRectF& rect, double radius) {
    QPainterPath path;
    const double half = std::min(rect.width(), rect.height()) / 2;
    radius = std::clamp(radius, 0.0, half);
    // The eased corner starts 1.28 radii from the corner; its controls keep the
    // corner's depth equal to a circular arc of that radius.
    const double a = radius * 1.28;
    if (radius <= 0 || a > half) {
        path.addRoundedRect(rect, radius, radius);
        return path;
    }
    const double b = radius * 0.354;
    const double l = rect.left(), t = rect.top(), r = rect.right(), bt = rect.bottom();
    path.moveTo(l + a, t);
    path.lineTo(r - a, t);
    path.cubicTo(r - b, t, r, t + b, r, t + a);
    path.lineTo(r, bt - a);
    path.cubicTo(r, bt - b, r - b, bt, r - a, bt);
    path.lineTo(l + a, bt);
    path.cubicTo(l + b, bt, l, bt - b, l, bt - a);
    path.lineTo(l, t + a);
    path.cubicTo(l, t + b, l + b, t, l + a, t);
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF& rect) {
    QPainterPath path;
    const double r = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

void paintFocusRing(QPainter& p, const QRectF& rect, double radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(1.0);
    p.setPen(QPen(Palette::vospel.strong.color(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(continuousRect(rect.adjusted(1, 1, -1, -1), std::max(0.0, radius - 1)));
    p.restore();
}

}

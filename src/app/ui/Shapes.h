#pragma once
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace Shapes {

// A rounded rectangle with continuous corners: each corner eases into its
// straight edges instead of meeting them at a circular arc. When the corners
// would overlap it becomes a plain rounded rectangle (a capsule at most).
QPainterPath continuousRect(const QRectF& rect, double radius);

// A capsule: corner radius half the shorter side.
QPainterPath capsule(const QRectF& rect);

// The keyboard's place on a kit control: a 2-point ring in the accent colour
// just inside the control's rounded edge.
void paintFocusRing(QPainter& painter, const QRectF& rect, double radius);

}

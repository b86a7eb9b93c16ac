#pragma once
#include "storage/Project.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class ProjectStore;

// The quick switcher's arithmetic, apart from its drawing: the project pie's
// choices and hit test, the focus leaf's shape and hit test, and where the
// panel opens. Coordinates are points with y growing downwards.

namespace RadialPicker {
inline constexpr QPointF center{230, 230};
inline constexpr double hubRadius = 76;
inline constexpr double outerRadius = 200;
inline constexpr int maxChoices = 12;

// The projects the pie shows, in slice order: the active project first, then the
// other projects that are not archived in the store's order, at most 12.
std::vector<Project> choices(const ProjectStore& projects);
// -1 for the hub, 0 to count - 1 for a sector, none elsewhere. A border point
// belongs to the next sector clockwise.
std::optional<int> sliceIndex(QPointF point, int count);
// Sector i of n: its first angle and its span, in degrees (-90 is straight up).
double sliceStart(int index, int count);
double sliceSpan(int count);
}

namespace LeafPicker {
inline constexpr QPointF center{160, 160};
inline constexpr double halfLength = 145;
inline constexpr double hubRadius = 34;
inline constexpr double hitMargin = 4;

struct Choice {
    std::optional<int> minutes;  // none: no planned end
    QString label;
};
// 30, 60, 90 minutes and "Libre", by quarter.
const std::vector<Choice>& choices();

// Leaf coordinates: u along the axis (towards the tip), v across it (lower side positive).
QPointF leafCoordinates(QPointF point);
QPointF point(double u, double v, QPointF around = center);
// Half-width of the leaf at u: 80 points at the middle, 0 at both ends.
double halfWidth(double u);
// -1 for the hub, 0 to 3 for a quarter, none outside the leaf (widened by 4 points).
std::optional<int> index(QPointF point);
// The outline between two places along the axis: side -1 above the axis, 0 the
// whole leaf, +1 below. 98 points, to be closed.
std::vector<QPointF> blade(QPointF around, double from, double to, int side);
// Where the label of quarter i sits.
QPointF labelCenter(int quarter);
}

namespace QuickSwitcherGeometry {
inline constexpr double panelWidth = 680;
inline constexpr double panelHeight = 590;
// The pie's centre in the panel, where the pointer is put.
inline constexpr QPointF pieCenter{250, 360};
inline constexpr QPointF leafCenter{518, 112};

// The panel's top-left corner: the pointer on the pie's centre, kept inside the
// screen's available area; on an area too small, the panel's right and top edges
// line up with the area's.
QPointF panelOrigin(QPointF pointer, const std::optional<QRectF>& available);
}

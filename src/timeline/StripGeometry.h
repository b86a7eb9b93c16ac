#pragma once
#include "classification/Insights.h"

#include <QRectF>
#include <optional>
#include <vector>

class ProgramCalendar;
class StripViewport;

// Where the day strip and its overview put things, in points: pure functions of
// the blocks, the day, the widths and the viewport, so the views only paint.
namespace StripGeometry {

inline constexpr double laneHeight = 30;   // the block lane of the track
inline constexpr double trackHeight = 50;  // lane, gap and label row: what takes the pointer
inline constexpr double labelRowTop = 36;  // lane, then 6 points
inline constexpr double labelRowHeight = 14;
inline constexpr double minBlockWidth = 2;
inline constexpr double labelMinWidth = 80;  // a block shows its label only when wider
inline constexpr double peekWidth = 320;
inline constexpr double peekMargin = 8;
inline constexpr double peekBelowTrack = 40;
inline constexpr double overviewHeight = 10;
inline constexpr double overviewMinBar = 1;
inline constexpr double overviewMinFrame = 8;

// The hours the strip covers and the instants they stand for.
struct HourRange {
    int loHour = 8;
    int hiHour = 19;  // up to 24: the midnight closing the day
    double lo = 0;    // the instant at the left end
    double span = 0;  // seconds from `lo` to the right end, as long as the day really is
};

// 8 h to 19 h at least, widened to the earliest start and the latest end of all
// blocks; an end at the midnight closing the day counts as hour 24. On a day the
// clocks change, the span is the real time from `lo` to the end hour.
HourRange hourRange(const std::vector<Block>& blocks, double day, const ProgramCalendar& calendar);

// Minutes between two ticks for a band of `pixelsPerHour`: 5, 10, 15, 30 or 60.
int tickStep(double pixelsPerHour);

struct Tick {
    enum class Anchor { leading, centre, trailing };
    int minute = 0;         // from `lo`
    double time = 0;        // the instant it names
    double x = 0;           // along the band of width W
    Anchor anchor = Anchor::centre;
    bool wholeHour = false; // semibold, secondary; the others regular, tertiary
};
// The widest label of each kind, in points, in the font and language they are drawn in.
struct LabelWidths {
    double hour = 0;    // "12 AM", "18 h"
    double minute = 0;  // "12:45 PM", "18 h 45"
};
inline constexpr double labelGap = 8;  // the least room between two labels

// Minutes between two labels: the zoom's step, or a longer one (2, 3, 4, 6, 12 or
// 24 hours) when labels as wide as `widest` would come closer than `labelGap`.
int labelStep(const HourRange& range, double bandWidth, const LabelWidths& widest);
// One tick every step from 0 to the span's last minute included; the first is
// flush with the band's left end, the last with its right end. Labels that would
// touch at every step leave only the first.
std::vector<Tick> ticks(const HourRange& range, double bandWidth, const LabelWidths& widest);
// The whole hours strictly inside the range, as x positions of the zoomed grid.
std::vector<double> hourLines(const HourRange& range, double bandWidth);

// A block along a band of width W: never narrower than 2 points.
QRectF blockRect(const Block& block, const HourRange& range, double bandWidth);
// The label "<title> · <duration>" shows only on blocks wider than 80 points.
bool showsLabel(const QRectF& rect);

// The instant under x points from the visible track's left edge.
double timeAt(double x, const HourRange& range, const StripViewport& viewport);
// The index of the first block, in the order given, under the pointer at (x, y)
// of the visible track; none below the lane, in a gap, or off the track.
std::optional<std::size_t> hitTest(const std::vector<Block>& blocks, double x, double y, double visibleWidth,
                                   const HourRange& range, const StripViewport& viewport);

// The hover card's top-left corner in the strip card's coordinates, for a pointer
// at `pointerX` (card coordinates) over a track whose top is at `trackTop`: centred
// on the pointer, kept 8 points inside the card, 40 points below the track's top.
QPointF peekOrigin(double pointerX, double trackTop, double cardWidth);

// The overview: one bar per block that is not idle, and the visible window.
struct OverviewBar {
    std::size_t block = 0;  // index into the blocks given
    double x = 0;
    double width = 0;
};
std::vector<OverviewBar> overviewBars(const std::vector<Block>& blocks, const HourRange& range, double width);
QRectF overviewFrame(const StripViewport& viewport, double width);
// The fraction a click or drag at x of the overview centres the strip on.
double overviewFraction(double x, double width);

}

#include "timeline/StripGeometry.h"

#include "storage/ProgramCalendar.h"
#include "timeline/BlockStyle.h"
#include "timeline/StripViewport.h"

#include <algorithm>
#include <cmath>

namespace StripGeometry {

namespace {
constexpr int defaultLo = 8;
constexpr int defaultHi = 19;

// The instant of a whole hour of the day (24: the next day's start).
double hourInstant(double dayStart, int hour, const ProgramCalendar& calendar) {
    if (hour >= 24)
        return calendar.addDays(dayStart, 1);
    return calendar.atTime(dayStart, hour, 0);
}
}

HourRange hourRange(const std::vector<Block>& blocks, double day, const ProgramCalendar& calendar) {
    const double dayStart = calendar.startOfDay(day);
    const double nextDay = calendar.addDays(dayStart, 1);
    HourRange range;
    range.loHour = defaultLo;
    range.hiHour = defaultHi;
    for (const Block& block : blocks) {
        if (block.items.empty())
            continue;
        const double start = block.start();
        const double end = block.end();
        const int startHour = start <= dayStart ? 0 : start >= nextDay ? 23 : calendar.hour(start);
        // The midnight closing the day (or anything past it) is the day's hour 24.
        const int endHour = end <= dayStart ? 1 : end >= nextDay ? 24 : calendar.hour(end) + 1;
        range.loHour = std::min(range.loHour, startHour);
        range.hiHour = std::max(range.hiHour, std::min(endHour, 24));
    }
    range.lo = hourInstant(dayStart, range.loHour, calendar);
    range.span = hourInstant(dayStart, range.hiHour, calendar) - range.lo;
    if (!(range.span > 0))
        range.span = double(range.hiHour - range.loHour) * 3600;
    return range;
}

int tickStep(double pixelsPerHour) {
    if (pixelsPerHour >= 1200)
        return 5;
    if (pixelsPerHour >= 600)
        return 10;
    if (pixelsPerHour >= 300)
        return 15;
    if (pixelsPerHour >= 150)
        return 30;
    return 60;
}

namespace {

// Every step from `step` minutes, up to and including the span's last minute.
std::vector<Tick> ticksEvery(int step, const HourRange& range, double bandWidth, int n) {
    std::vector<Tick> out;
    for (int m = 0; m <= n; m += step) {
        Tick tick;
        tick.minute = m;
        tick.time = range.lo + m * 60.0;
        tick.x = bandWidth * m / n;
        tick.anchor = m == 0 ? Tick::Anchor::leading : m == n ? Tick::Anchor::trailing : Tick::Anchor::centre;
        tick.wholeHour = m % 60 == 0;
        out.push_back(tick);
    }
    return out;
}

// Where a label as wide as the widest of its kind reaches, left and right.
std::pair<double, double> reach(const Tick& tick, const LabelWidths& widest) {
    const double w = tick.wholeHour ? widest.hour : widest.minute;
    switch (tick.anchor) {
    case Tick::Anchor::leading: return {tick.x, tick.x + w};
    case Tick::Anchor::trailing: return {tick.x - w, tick.x};
    case Tick::Anchor::centre: break;
    }
    return {tick.x - w / 2, tick.x + w / 2};
}

bool apart(const std::vector<Tick>& ticks, const LabelWidths& widest) {
    for (std::size_t i = 1; i < ticks.size(); ++i)
        if (reach(ticks[i - 1], widest).second + labelGap > reach(ticks[i], widest).first + 1e-9)
            return false;
    return true;
}

// The zoom's steps, then whole hours that divide a day.
constexpr int steps[] = {5, 10, 15, 30, 60, 120, 180, 240, 360, 720, 1440};

int minutes(const HourRange& range) { return int(std::lround(range.span / 60)); }

}

int labelStep(const HourRange& range, double bandWidth, const LabelWidths& widest) {
    const int n = minutes(range);
    if (n <= 0 || !(bandWidth > 0))
        return 60;
    const int least = tickStep(bandWidth / (range.span / 3600));
    for (int step : steps)
        if (step >= least && apart(ticksEvery(step, range, bandWidth, n), widest))
            return step;
    return std::max(least, n + 1);  // room for the first label alone
}

std::vector<Tick> ticks(const HourRange& range, double bandWidth, const LabelWidths& widest) {
    const int n = minutes(range);
    if (n <= 0 || !(bandWidth > 0))
        return {};
    return ticksEvery(labelStep(range, bandWidth, widest), range, bandWidth, n);
}

std::vector<double> hourLines(const HourRange& range, double bandWidth) {
    std::vector<double> out;
    const int n = minutes(range);
    for (int m = 60; m < n; m += 60)
        out.push_back(bandWidth * m / n);
    return out;
}

QRectF blockRect(const Block& block, const HourRange& range, double bandWidth) {
    const double x = bandWidth * (block.start() - range.lo) / range.span;
    const double w = std::max(minBlockWidth, bandWidth * (block.end() - block.start()) / range.span);
    return {x, 0, w, laneHeight};
}

bool showsLabel(const QRectF& rect) { return rect.width() > labelMinWidth; }

double timeAt(double x, const HourRange& range, const StripViewport& viewport) {
    return range.lo + range.span * (viewport.start() + x / (viewport.width() * viewport.zoom()));
}

std::optional<std::size_t> hitTest(const std::vector<Block>& blocks, double x, double y, double visibleWidth,
                                   const HourRange& range, const StripViewport& viewport) {
    if (y < 0 || y > laneHeight || x < 0 || x > visibleWidth || !(visibleWidth > 0))
        return std::nullopt;
    const double t = range.lo + range.span * (viewport.start() + x / (visibleWidth * viewport.zoom()));
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (!blocks[i].items.empty() && blocks[i].start() <= t && t < blocks[i].end())
            return i;
    return std::nullopt;
}

QPointF peekOrigin(double pointerX, double trackTop, double cardWidth) {
    const double x = std::min(cardWidth - (peekWidth + peekMargin), std::max(pointerX - peekWidth / 2, peekMargin));
    return {x, trackTop + peekBelowTrack};
}

std::vector<OverviewBar> overviewBars(const std::vector<Block>& blocks, const HourRange& range, double width) {
    std::vector<OverviewBar> out;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (BlockStyle::isIdle(blocks[i]))
            continue;
        const double x = width * (blocks[i].start() - range.lo) / range.span;
        out.push_back({i, x, std::max(overviewMinBar, width * (blocks[i].end() - blocks[i].start()) / range.span)});
    }
    return out;
}

QRectF overviewFrame(const StripViewport& viewport, double width) {
    return {viewport.start() * width, 0, std::max(overviewMinFrame, width / viewport.zoom()), overviewHeight};
}

double overviewFraction(double x, double width) { return width > 0 ? x / width : 0; }

}

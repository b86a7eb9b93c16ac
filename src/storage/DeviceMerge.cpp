#include "storage/DeviceMerge.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace DeviceMerge {

namespace {

QStringView deviceOf(const Span& s) { return s.device ? QStringView(*s.device) : QStringView(); }

// Whether `other` takes the moment from the current winner.
bool beats(const Span& other, const Span& winner) {
    const bool otherIdle = other.kind == Activity::Kind::idle;
    const bool winnerIdle = winner.kind == Activity::Kind::idle;
    if (otherIdle != winnerIdle)
        return !otherIdle;
    // Time entered by hand says what the user did then, whatever was recorded.
    const bool otherManual = other.kind == Activity::Kind::manual;
    const bool winnerManual = winner.kind == Activity::Kind::manual;
    if (otherManual != winnerManual)
        return otherManual;
    if (other.start != winner.start)
        return other.start > winner.start;
    const int devices = deviceOf(other).compare(deviceOf(winner));
    if (devices != 0)
        return devices > 0;
    return other.id > winner.id;
}

std::vector<Span> spansOf(const std::vector<Activity>& activities) {
    std::vector<Span> spans;
    spans.reserve(activities.size());
    for (const Activity& a : activities)
        spans.push_back(Span{a.start, a.end, a.kind, a.device ? &*a.device : nullptr, a.id});
    return spans;
}

}  // namespace

bool needed(const std::vector<Span>& spans) {
    if (spans.empty())
        return false;
    const QStringView first = deviceOf(spans.front());
    bool sorted = true;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (deviceOf(spans[i]) != first)
            return true;
        if (i > 0 && spans[i].start < spans[i - 1].start)
            sorted = false;
    }
    // One machine: only manual time that overlaps other time needs a decision.
    // Rows come sorted by start from the store; anything else is sorted here first.
    std::vector<std::size_t> order(spans.size());
    std::iota(order.begin(), order.end(), 0);
    if (!sorted)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t x, std::size_t y) { return spans[x].start < spans[y].start; });
    std::optional<double> reach, manualReach;  // the latest end so far, of any span and of manual ones
    for (std::size_t i : order) {
        const Span& s = spans[i];
        if (!(s.end > s.start))
            continue;
        const bool manual = s.kind == Activity::Kind::manual;
        if ((manual && reach && *reach > s.start) || (manualReach && *manualReach > s.start))
            return true;
        reach = reach ? std::max(*reach, s.end) : s.end;
        if (manual)
            manualReach = manualReach ? std::max(*manualReach, s.end) : s.end;
    }
    return false;
}

std::vector<Piece> pieces(const std::vector<Span>& spans) {
    std::vector<std::size_t> kept;
    kept.reserve(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (spans[i].end > spans[i].start)
            kept.push_back(i);

    std::vector<double> bounds;
    bounds.reserve(kept.size() * 2);
    for (std::size_t i : kept) {
        bounds.push_back(spans[i].start);
        bounds.push_back(spans[i].end);
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    std::stable_sort(kept.begin(), kept.end(),
                     [&](std::size_t x, std::size_t y) { return spans[x].start < spans[y].start; });

    // One sweep over the elementary intervals; `current` holds only the spans
    // that cover the interval, a handful at a time.
    std::vector<std::size_t> current;
    std::size_t next = 0;
    std::vector<Piece> result;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const double a = bounds[i];
        const double b = bounds[i + 1];
        while (next < kept.size() && spans[kept[next]].start <= a)
            current.push_back(kept[next++]);
        current.erase(std::remove_if(current.begin(), current.end(), [&](std::size_t x) { return spans[x].end <= a; }),
                      current.end());
        if (current.empty())
            continue;

        std::size_t winner = current.front();
        for (std::size_t k = 1; k < current.size(); ++k) {
            if (beats(spans[current[k]], spans[winner]))
                winner = current[k];
        }

        if (!result.empty()) {
            Piece& last = result.back();
            const Span& previous = spans[last.index];
            const Span& w = spans[winner];
            if (previous.id == w.id && bool(previous.device) == bool(w.device) &&
                deviceOf(previous) == deviceOf(w) && last.end == a) {
                last.end = b;
                continue;
            }
        }
        result.push_back(Piece{winner, a, b});
    }
    return result;
}

std::vector<Activity> resolve(std::vector<Activity>&& activities) {
    const std::vector<Span> spans = spansOf(activities);
    if (!needed(spans))
        return std::move(activities);
    std::vector<Activity> result;
    const std::vector<Piece> merged = pieces(spans);
    result.reserve(merged.size());
    for (const Piece& p : merged) {
        Activity piece = activities[p.index];
        piece.start = p.start;
        piece.end = p.end;
        result.push_back(std::move(piece));
    }
    return result;
}

std::vector<Activity> resolve(const std::vector<Activity>& activities) { return resolve(std::vector<Activity>(activities)); }

}  // namespace DeviceMerge

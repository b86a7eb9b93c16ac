#include "storage/DeviceMerge.h"

#include <algorithm>
#include <set>

namespace DeviceMerge {

namespace {

QString deviceOf(const Activity& a) { return a.device.value_or(QString()); }

// Whether `other` takes the moment from the current winner.
bool beats(const Activity& other, const Activity& winner) {
    const bool otherIdle = other.kind == Activity::Kind::idle;
    const bool winnerIdle = winner.kind == Activity::Kind::idle;
    if (otherIdle != winnerIdle)
        return !otherIdle;
    if (other.start != winner.start)
        return other.start > winner.start;
    const QString otherDevice = deviceOf(other);
    const QString winnerDevice = deviceOf(winner);
    if (otherDevice != winnerDevice)
        return otherDevice > winnerDevice;
    return other.id > winner.id;
}

}

std::vector<Activity> resolve(const std::vector<Activity>& activities) {
    std::set<QString> devices;
    for (const Activity& a : activities)
        devices.insert(deviceOf(a));
    if (devices.size() < 2)
        return activities;

    std::vector<Activity> kept;
    kept.reserve(activities.size());
    for (const Activity& a : activities) {
        if (a.end > a.start)
            kept.push_back(a);
    }

    std::vector<double> bounds;
    bounds.reserve(kept.size() * 2);
    for (const Activity& a : kept) {
        bounds.push_back(a.start);
        bounds.push_back(a.end);
    }
    std::sort(bounds.begin(), bounds.end());
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    std::stable_sort(kept.begin(), kept.end(), [](const Activity& x, const Activity& y) { return x.start < y.start; });

    // One sweep over the elementary intervals; `current` holds only the
    // activities that cover the interval, a handful at a time.
    std::vector<const Activity*> current;
    std::size_t next = 0;
    std::vector<Activity> result;
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        const double a = bounds[i];
        const double b = bounds[i + 1];
        while (next < kept.size() && kept[next].start <= a)
            current.push_back(&kept[next++]);
        current.erase(std::remove_if(current.begin(), current.end(), [a](const Activity* x) { return x->end <= a; }),
                      current.end());
        if (current.empty())
            continue;

        const Activity* winner = current.front();
        for (std::size_t k = 1; k < current.size(); ++k) {
            if (beats(*current[k], *winner))
                winner = current[k];
        }

        if (!result.empty()) {
            Activity& last = result.back();
            if (last.id == winner->id && last.device == winner->device && last.end == a) {
                last.end = b;
                continue;
            }
        }
        Activity piece = *winner;
        piece.start = a;
        piece.end = b;
        result.push_back(std::move(piece));
    }
    return result;
}

}

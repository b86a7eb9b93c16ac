#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class Database;

// Focus work over a span of time.
struct FocusStats {
    double focusTime = 0;
    std::int64_t completed = 0;
    std::int64_t interrupted = 0;
    double longestStretch = 0;
    std::int64_t breaksTaken = 0;
    std::int64_t breaksSkipped = 0;

    bool operator==(const FocusStats&) const = default;
};

namespace FocusStatistics {
// A span of recorded work: start and end, seconds since 1970.
using Interval = std::pair<double, double>;

// The statistics of [from, to) read from the stored sessions, breaks and
// activities. Only the session running now (`running`) counts up to `now`; any
// other row without end counts up to its planned end at most. A read that fails
// is logged and counts nothing; the others still count.
FocusStats read(Database& db, double from, double to, double now, std::optional<std::int64_t> running);

// The length of the longest run of intervals, sorted by start, in which each
// starts less than `gap` seconds after the run's end so far; holes shorter than
// the gap count as part of the run. 0 without intervals.
double longestStretch(std::vector<Interval> intervals, double gap);
}

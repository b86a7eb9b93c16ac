#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// The ids as runs of near neighbours, in ascending order: a range query per
// run ("activity_id BETWEEN lo AND hi", which the key serves) reads the rows
// of these ids and few others. One range over them all would read every row
// between: a row added later to a past day (an entry by hand, an import, a
// synced row) has an id far beyond those of its day's other rows.
inline std::vector<std::pair<std::int64_t, std::int64_t>> idRuns(std::vector<std::int64_t> ids) {
    // A run goes on over a gap of a few ids: rows of other days written
    // between those of a day cost less to step over than a query each.
    constexpr std::int64_t gap = 32;
    std::sort(ids.begin(), ids.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    for (const std::int64_t id : ids) {
        if (!runs.empty() && id - runs.back().second <= gap)
            runs.back().second = id;
        else
            runs.emplace_back(id, id);
    }
    return runs;
}

#pragma once
#include "storage/Activity.h"

#include <cstddef>
#include <vector>

// Turns overlapping activities into one timeline where each moment counts once:
// real work beats idle time, time entered by hand beats recorded time under it,
// then the later start, then the greater device id, then the larger row id.
// Activities of several machines are always merged; one machine's only where
// manual time (entered by hand or imported) overlaps other time. Activities
// that need no merging come back untouched.
namespace DeviceMerge {

// What the merge looks at in one activity. `device` may be null (no device).
struct Span {
    double start = 0;
    double end = 0;
    Activity::Kind kind = Activity::Kind::app;
    const QString* device = nullptr;
    std::int64_t id = 0;
};
// One piece of the merged timeline: part of the span at `index`.
struct Piece {
    std::size_t index = 0;
    double start = 0;
    double end = 0;
};

// Whether merging applies: spans of several devices, or a manual span of
// positive length overlapping another of positive length.
bool needed(const std::vector<Span>& spans);
// The merged timeline, in ascending time; pieces never overlap, and a piece
// interrupted by another resumes as a new piece of the same span.
std::vector<Piece> pieces(const std::vector<Span>& spans);

std::vector<Activity> resolve(const std::vector<Activity>& activities);
std::vector<Activity> resolve(std::vector<Activity>&& activities);

}  // namespace DeviceMerge

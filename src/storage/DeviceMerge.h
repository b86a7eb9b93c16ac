#pragma once
#include "storage/Activity.h"

#include <vector>

// Turns the activities of several machines into one timeline without overlaps:
// real work beats idle time, then the later start, then the greater device id,
// then the larger row id. One machine's activities come back untouched.
namespace DeviceMerge {
std::vector<Activity> resolve(const std::vector<Activity>& activities);
}

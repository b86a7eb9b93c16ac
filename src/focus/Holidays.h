#pragma once

// Public holidays and working days.
namespace Holidays {
// While true, holidays come from the built-in rules only (set for every
// self-check before any option runs).
extern bool builtInOnly;
}

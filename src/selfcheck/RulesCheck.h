#pragma once
#include "storage/Project.h"

#include <cstdint>

namespace CommandLineTools {
// "--test-rules": classification by the default and project rules, manual
// corrections, the project being worked on, blocks and totals, counted meetings
// with a refused write, search and notes, on a temporary database; then the
// advanced-rules checks. Returns the exit status.
int testRules();
// The advanced rule features (operators, regular expressions, conditions, time
// windows, weekdays, priority, saving). Returns the number of failed checks.
std::int64_t testAdvancedRules();
// A billable sample project without client or budget, 7 hours a day.
Project sampleProject(const QString& name, Project::RateKind kind, std::int64_t rate, Project::Rounding rounding);
}

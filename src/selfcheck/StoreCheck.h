#pragma once

namespace CommandLineTools {
// "--test-store": a day of activities and its active seconds, a project that
// outlives its client, and two week labels, on a temporary database.
int testStore();
}

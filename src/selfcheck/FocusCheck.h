#pragma once

namespace CommandLineTools {
// "--test-focus": a morning of two focus sessions and three breaks played on a
// temporary database, then the day's statistics, the break rule and the
// longest stretch of work across a short gap.
int testFocus();
}

#pragma once

namespace CommandLineTools {
// "--test-timeline": the day strip's zoom and pan on a viewport 900 points wide.
int testTimeline();
}

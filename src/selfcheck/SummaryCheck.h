#pragma once

namespace CommandLineTools {
// "--test-summary": the day summaries over the demonstration day, without
// database. Runs the event loop while the summaries are computed; returns the
// exit status.
int testSummary();
}

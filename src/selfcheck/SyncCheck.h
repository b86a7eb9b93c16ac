#pragma once

namespace CommandLineTools {
// "--test-sync": three computers played by three databases exchanging their
// changes through a server in memory, the record mapping, the guard that keeps
// the engine off without a server, and the merge of several computers' timelines.
int testSync();
}

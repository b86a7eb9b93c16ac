#pragma once

namespace CommandLineTools {
// "--test-import": four exports of other trackers read, imported and one undone.
int testImport();
}

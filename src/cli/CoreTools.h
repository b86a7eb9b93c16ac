#pragma once

// Registers the command-line tools that need no view.
namespace CoreTools {
void registerAll();
}

#pragma once

namespace CommandLineTools {
// "--test-mcp": starts the real agent endpoint on a free loopback port over a
// temporary database and talks to it over HTTP as an assistant would: the
// handshake, the tool list, six tools, the token, Origin and Host checks and the
// English texts. Returns the exit status.
int testMCP();
}

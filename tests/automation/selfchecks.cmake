# The agent endpoint end to end: a real server on a free loopback port, spoken to over HTTP.
orvalie_selfcheck(selfcheck_mcp --test-mcp)
# Each request waits at most 60 s: a hanging endpoint must not hold the suite for long.
set_tests_properties(selfcheck_mcp PROPERTIES TIMEOUT 180)

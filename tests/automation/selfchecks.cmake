# The agent endpoint end to end: a real server on a free loopback port, spoken to over HTTP.
orvalie_selfcheck(selfcheck_mcp --test-mcp)
# Each request waits at most 60 s: a hanging endpoint must not hold the suite for long.
set_tests_properties(selfcheck_mcp PROPERTIES TIMEOUT 180)

# The running program's endpoint, spoken to with curl.
add_test(NAME agent_endpoint_curl
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/endpoint_curl.sh $<TARGET_FILE:orvalie> ${CMAKE_CURRENT_BINARY_DIR}/agent-endpoint)
orvalie_test_environment(agent_endpoint_curl)
set_tests_properties(agent_endpoint_curl PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

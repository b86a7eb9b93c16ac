orvalie_selfcheck(selfcheck_sync --test-sync)

# The CouchDB engine end to end: two computers through a real CouchDB-protocol
# server (pouchdb-server, installed from npm into the build tree by the runner).
add_executable(test_sync_couch ${CMAKE_CURRENT_LIST_DIR}/couch/CouchEndToEnd.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
target_link_libraries(test_sync_couch PRIVATE orvalie_testsupport Qt6::Network)
add_test(NAME sync_couch_end_to_end
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/couch/couch_server.py ${CMAKE_BINARY_DIR}/pouchdb-server
          $<TARGET_FILE:test_sync_couch> --gtest_shuffle)
# Two minutes on an idle machine, over ten on one whose every core is busy; each
# wait inside has its own bound, so this only ends a run that hangs as a whole.
set_tests_properties(sync_couch_end_to_end PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 1800)
orvalie_test_environment(sync_couch_end_to_end)

# The first upload of a history beside the server's own floor for the same documents,
# and one exchange of 150 changes (a benchmark, not a timed test): CTest runs 2 000
# activities; a year is `bench_sync_couch 150000 …/bulk_floor.py` by hand.
add_executable(bench_sync_couch ${CMAKE_CURRENT_LIST_DIR}/couch/BenchSyncCouch.cpp)
target_link_libraries(bench_sync_couch PRIVATE orvalie_testsupport Qt6::Network)
add_test(NAME bench_sync_couch
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/couch/couch_server.py ${CMAKE_BINARY_DIR}/pouchdb-server
          $<TARGET_FILE:bench_sync_couch> 2000 ${CMAKE_CURRENT_LIST_DIR}/couch/bulk_floor.py)
set_tests_properties(bench_sync_couch PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
orvalie_test_environment(bench_sync_couch)

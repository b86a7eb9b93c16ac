# The sidebar's and search page's benchmark (figures, not a test):
# build/tests/bench_sidebar_search. CTest runs it over a few days only, to
# prove that it works.
add_executable(bench_sidebar_search ${CMAKE_CURRENT_LIST_DIR}/bench/BenchSidebarSearch.cpp)
target_link_libraries(bench_sidebar_search PRIVATE orvalie_core SQLite::SQLite3)
add_test(NAME bench_sidebar_search_tiny
  COMMAND bench_sidebar_search --days 5 --per-day 40 --today 200 --runs 1
          --dir ${CMAKE_CURRENT_BINARY_DIR}/bench-sidebar-tiny)
orvalie_test_environment(bench_sidebar_search_tiny)
set_tests_properties(bench_sidebar_search_tiny PROPERTIES PASS_REGULAR_EXPRESSION "Mesures terminées"
  FAIL_REGULAR_EXPRESSION "impossible")

# The widget tests send mouse, key and drag events through QTest.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_projects_views PRIVATE Qt6::Test)

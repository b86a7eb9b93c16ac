# The dashboard over a long history (figures, not a test): build/tests/bench_dashboard.
# It reads the histories bench_history generates; CTest runs it over three days only.
add_executable(bench_dashboard ${CMAKE_CURRENT_LIST_DIR}/bench/BenchDashboard.cpp)
target_link_libraries(bench_dashboard PRIVATE orvalie_ui)
add_dependencies(bench_dashboard bench_history)
add_test(NAME bench_dashboard_tiny
  COMMAND bench_dashboard --days 3 --runs 1 --dir ${CMAKE_CURRENT_BINARY_DIR}/bench-dashboard-tiny)
orvalie_test_environment(bench_dashboard_tiny)
set_tests_properties(bench_dashboard_tiny PROPERTIES PASS_REGULAR_EXPRESSION "Mémoire résidente maximale"
  FAIL_REGULAR_EXPRESSION "impossible|introuvable")

# The widget tests drive the views with QTest's events.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_timeline_views PRIVATE Qt6::Test)

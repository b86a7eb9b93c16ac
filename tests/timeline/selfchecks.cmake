# "--test-timeline": the strip's zoom and pan, seven checks, all passed.
orvalie_selfcheck(selfcheck_timeline --test-timeline)
set_tests_properties(selfcheck_timeline PROPERTIES
  PASS_REGULAR_EXPRESSION "^OK     Zoom ×2 au milieu : le milieu de la journée reste au milieu\nOK     Double-clic à 60 % : ce moment reste sous le pointeur\nOK     Zooms successifs au même endroit\nOK     Déplacement : jamais après la fin de la journée\nOK     Déplacement : jamais avant le début de la journée\nOK     Vue d'ensemble : centrer sur midi\nOK     Toute la journée\n$"
  FAIL_REGULAR_EXPRESSION "ÉCHEC")

# The strip's benchmark (figures, not a test): build/tests/bench_strip.
# CTest runs each case briefly, to prove that it works.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_strip ${CMAKE_CURRENT_LIST_DIR}/bench/BenchStrip.cpp)
  target_link_libraries(bench_strip PRIVATE orvalie_ui benchmark::benchmark)
  add_test(NAME bench_strip_brief COMMAND bench_strip --benchmark_min_time=0.01)
  orvalie_test_environment(bench_strip_brief)
endif()
# The dashboard over a long history (figures, not a test): build/tests/bench_dashboard.
# It reads the histories bench_history generates; CTest runs it over three days only.
add_executable(bench_dashboard ${CMAKE_CURRENT_LIST_DIR}/bench/BenchDashboard.cpp)
target_link_libraries(bench_dashboard PRIVATE orvalie_ui)
target_include_directories(bench_dashboard PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)
add_dependencies(bench_dashboard bench_history)
add_test(NAME bench_dashboard_tiny
  COMMAND bench_dashboard --days 3 --runs 1 --dir ${CMAKE_CURRENT_BINARY_DIR}/bench-dashboard-tiny)
orvalie_test_environment(bench_dashboard_tiny)
set_tests_properties(bench_dashboard_tiny PROPERTIES PASS_REGULAR_EXPRESSION "Mémoire résidente maximale"
  FAIL_REGULAR_EXPRESSION "impossible|introuvable")

# The widget tests drive the views with QTest's events.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_timeline_views PRIVATE Qt6::Test)

# A page switched from the banner menu's own entry, and from the dashboard's
# cards, under valgrind: nothing reads or writes the menu once it is freed.
# Valgrind cannot run a binary built with the address sanitizer.
if(NOT ORVALIE_SANITIZE)
  add_test(NAME dashboard_switch_under_valgrind
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../support/under_valgrind.sh $<TARGET_FILE:test_timeline_views>
      --gtest_filter=DashboardView.whatOpensAnotherPageIsDeletedOnceItsClickHasReturned)
  orvalie_test_environment(dashboard_switch_under_valgrind)
  set_tests_properties(dashboard_switch_under_valgrind PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS timeline-views)
endif()

# The day-summary card's copy, read by another program (xclip) on a private X server.
add_test(NAME summary_clipboard_xclip
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/summary_clipboard.sh $<TARGET_FILE:test_timeline_views>)
orvalie_test_environment(summary_clipboard_xclip)
set_tests_properties(summary_clipboard_xclip PROPERTIES TIMEOUT 120)

# The day page's benchmark (figures, not a test): build/tests/bench_daypage.
# CTest runs it on a small day, to prove that it works.
add_executable(bench_daypage ${CMAKE_CURRENT_LIST_DIR}/bench/BenchDayPage.cpp)
target_link_libraries(bench_daypage PRIVATE orvalie_testsupport orvalie_ui)
add_test(NAME bench_daypage_tiny COMMAND bench_daypage --activities 200 --runs 1)
orvalie_test_environment(bench_daypage_tiny)

# The X11 backend against a real X server: a private Xvfb with an EWMH window
# manager, started by the script itself.
add_executable(x11_backend_probe ${CMAKE_CURRENT_LIST_DIR}/probe/X11BackendProbe.cpp)
target_link_libraries(x11_backend_probe PRIVATE orvalie_platform ${X11_LIBRARIES})
target_include_directories(x11_backend_probe PRIVATE ${X11_INCLUDE_DIR})
add_test(NAME platform_x11_backend
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/x11_backend.sh $<TARGET_FILE:x11_backend_probe>)
orvalie_test_environment(platform_x11_backend)

# Benchmark of one front-window read (not a test): bench_platform under an X display.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_platform ${CMAKE_CURRENT_LIST_DIR}/bench/BenchPlatform.cpp)
  target_link_libraries(bench_platform PRIVATE orvalie_platform benchmark::benchmark ${X11_LIBRARIES})
  target_include_directories(bench_platform PRIVATE ${X11_INCLUDE_DIR})
  # The terminal folder look-up with 100, 500 and 2 000 more processes (not a test).
  add_executable(bench_terminal_folder ${CMAKE_CURRENT_LIST_DIR}/bench/BenchTerminalFolder.cpp)
  target_link_libraries(bench_terminal_folder PRIVATE orvalie_platform benchmark::benchmark)
  # A new title in Firefox with a history of 100 000 pages: the history's copy followed or made whole,
  # and the whole recorder's cost against a terminal's title change (not a test).
  add_executable(bench_firefox_history ${CMAKE_CURRENT_LIST_DIR}/bench/BenchFirefoxHistory.cpp)
  target_link_libraries(bench_firefox_history PRIVATE orvalie_core benchmark::benchmark SQLite::SQLite3)
endif()

# Window titles of every text type, on the same private X server.
add_executable(x11_titles_probe ${CMAKE_CURRENT_LIST_DIR}/probe/X11TitlesProbe.cpp)
target_link_libraries(x11_titles_probe PRIVATE orvalie_platform ${X11_LIBRARIES})
target_include_directories(x11_titles_probe PRIVATE ${X11_INCLUDE_DIR})
add_test(NAME platform_x11_titles
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/x11_backend.sh $<TARGET_FILE:x11_titles_probe>)
orvalie_test_environment(platform_x11_titles)

# Session files written by a real Firefox ESR (and the window titles it showed), kept small, for their reader.
target_compile_definitions(test_platform PRIVATE ORVALIE_PLATFORM_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")

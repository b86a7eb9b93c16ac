orvalie_selfcheck(selfcheck_capture --test-capture)
orvalie_selfcheck(selfcheck_capture2 --test-capture2)
# In English too: a check compares with the text the program shows in that language.
add_test(NAME selfcheck_capture2_in_english COMMAND env LANGUAGE=en LANG=en_GB.UTF-8 $<TARGET_FILE:orvalie> --test-capture2)
orvalie_test_environment(selfcheck_capture2_in_english)

# The program records the window in front of a private X display.
add_test(NAME capture_records_front_window
  COMMAND ${CMAKE_SOURCE_DIR}/tests/platform/x11_backend.sh
          ${CMAKE_CURRENT_LIST_DIR}/record_window.sh $<TARGET_FILE:orvalie>)
orvalie_test_environment(capture_records_front_window)

# Rows end and begin with their windows under openbox, which may name a closed
# window active and whose server may give its id to the next window.
add_executable(orvalie_test_window ${CMAKE_CURRENT_LIST_DIR}/probe/TestWindow.cpp)
target_link_libraries(orvalie_test_window PRIVATE ${X11_LIBRARIES})
target_include_directories(orvalie_test_window PRIVATE ${X11_INCLUDE_DIR})
add_test(NAME capture_follows_closed_windows
  COMMAND ${CMAKE_COMMAND} -E env X11_TEST_WM=openbox
          ${CMAKE_SOURCE_DIR}/tests/platform/x11_backend.sh
          ${CMAKE_CURRENT_LIST_DIR}/front_window_change.sh $<TARGET_FILE:orvalie> $<TARGET_FILE:orvalie_test_window>)
orvalie_test_environment(capture_follows_closed_windows)

# Benchmark of one recording tick on the real backend (not a test):
# tests/capture/bench_tick.sh (X11 and each Wayland compositor)
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_capture ${CMAKE_CURRENT_LIST_DIR}/bench/BenchTick.cpp)
  target_link_libraries(bench_capture PRIVATE orvalie_core benchmark::benchmark)
endif()

# The program killed with SIGKILL at several moments while recording.
add_test(NAME capture_survives_kill
  COMMAND ${CMAKE_SOURCE_DIR}/tests/platform/x11_backend.sh
          ${CMAKE_CURRENT_LIST_DIR}/kill_while_recording.sh $<TARGET_FILE:orvalie>)
orvalie_test_environment(capture_survives_kill)
set_tests_properties(capture_survives_kill PROPERTIES TIMEOUT 600)

# The X server killed under the running program: the open row ends at the
# loss, and the program goes on without capture (drawing offscreen) or ends
# without a crash (drawing on that server). Offscreen, also with no session bus
# (D-Bus autolaunch starts one that ends with the display) and with a bus of
# its own killed with the server.
foreach(run IN ITEMS "offscreen;private" "offscreen;autolaunch" "offscreen;private-lost" "xcb;private")
  list(GET run 0 platform)
  list(GET run 1 bus)
  set(name capture_x_server_lost_${platform})
  if(NOT bus STREQUAL "private")
    string(REPLACE "-" "_" suffix ${bus})
    set(name ${name}_${suffix})
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/platform/x11_backend.sh
            ${CMAKE_CURRENT_LIST_DIR}/x_server_lost.sh $<TARGET_FILE:orvalie> ${platform} ${bus})
  orvalie_test_environment(${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endforeach()

# Under Wayland: a headless sway, KWin's virtual session and a headless GNOME
# Shell with Orvalie's extension, each run as an ordinary user, with plain
# Wayland windows brought to the front in turn.
orvalie_wayland_protocol(${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml XDG_SHELL_GENERATED)
add_executable(orvalie_wayland_window ${CMAKE_CURRENT_LIST_DIR}/probe/WaylandTestWindow.cpp ${XDG_SHELL_GENERATED})
target_link_libraries(orvalie_wayland_window PRIVATE PkgConfig::WAYLAND_CLIENT)
target_include_directories(orvalie_wayland_window PRIVATE ${WAYLAND_GENERATED_DIR})
foreach(compositor IN ITEMS sway kwin gnome)
  add_test(NAME capture_wayland_${compositor}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/wayland_session.sh ${compositor} $<TARGET_FILE:orvalie>
            $<TARGET_FILE:orvalie_wayland_window>)
  orvalie_test_environment(capture_wayland_${compositor})
  set_tests_properties(capture_wayland_${compositor} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endforeach()
# Titles under sway and KWin: a window renamed once another KWin script brought
# it to the front, and two windows of the same title.
foreach(compositor IN ITEMS sway kwin)
  add_test(NAME capture_wayland_titles_${compositor}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/wayland_session.sh ${compositor} $<TARGET_FILE:orvalie>
            $<TARGET_FILE:orvalie_wayland_window> titles)
  orvalie_test_environment(capture_wayland_titles_${compositor})
  set_tests_properties(capture_wayland_titles_${compositor} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endforeach()
# cage gives idle time but lists no windows: the program says so.
add_test(NAME capture_wayland_cage
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wayland_session.sh cage $<TARGET_FILE:orvalie> $<TARGET_FILE:orvalie_wayland_window>)
orvalie_test_environment(capture_wayland_cage)
set_tests_properties(capture_wayland_cage PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

# Real programs on a private X display: a text editor and LibreOffice Writer
# showing a project folder's documents, two windows of one terminal process in
# two folders, vim in one of them, and Firefox ESR's front tab through its session file.
add_executable(orvalie_classified_rows ${CMAKE_CURRENT_LIST_DIR}/probe/ClassifiedRows.cpp)
target_link_libraries(orvalie_classified_rows PRIVATE orvalie_core)
add_test(NAME capture_real_programs
  COMMAND ${CMAKE_COMMAND} -E env X11_TEST_WM=openbox X11_TEST_SCREEN=1280x800
          ${CMAKE_SOURCE_DIR}/tests/platform/x11_backend.sh
          ${CMAKE_CURRENT_LIST_DIR}/real_programs.sh $<TARGET_FILE:orvalie> $<TARGET_FILE:orvalie_classified_rows>)
orvalie_test_environment(capture_real_programs)
set_tests_properties(capture_real_programs PROPERTIES TIMEOUT 900)

# Firefox ESR driven by the keyboard: no title of an excluded site is stored,
# whatever the title does between two writes of the session (excluded_site);
# pages of several sites, the excluded one among them, show one title, and each
# row takes the site of the page it showed (same_title); the page in front goes
# to another site under the same title, and the row follows it (page_in_front).
foreach(case excluded_site same_title page_in_front)
  add_test(NAME capture_firefox_${case}
    COMMAND ${CMAKE_COMMAND} -E env X11_TEST_WM=openbox X11_TEST_SCREEN=1280x800
            ${CMAKE_SOURCE_DIR}/tests/platform/x11_backend.sh
            ${CMAKE_CURRENT_LIST_DIR}/firefox_${case}.sh $<TARGET_FILE:orvalie>)
  orvalie_test_environment(capture_firefox_${case})
  set_tests_properties(capture_firefox_${case} PROPERTIES TIMEOUT 900)
endforeach()

# Firefox's files for tests/capture/bench_title_change.sh (not a test).
add_executable(orvalie_fake_firefox_history ${CMAKE_CURRENT_LIST_DIR}/probe/FakeFirefoxHistory.cpp)
target_link_libraries(orvalie_fake_firefox_history PRIVATE orvalie_testsupport PkgConfig::LZ4)

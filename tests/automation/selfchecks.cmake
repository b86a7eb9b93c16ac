# The quick switcher's pictures, light and dark.
foreach(page switcher switcher-site)
  foreach(appearance light dark)
    set(name render_page_${page}_${appearance})
    if(page STREQUAL "switcher")
      set(size 680 590)
    else()
      set(size 1360 1180)  # drawn at twice the scale
    endif()
    list(GET size 0 width)
    list(GET size 1 height)
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orvalie> -DCHECKER=$<TARGET_FILE:png_check>
              -DPAGE=${page} -DAPPEARANCE=${appearance} -DWIDTH=${width} -DHEIGHT=${height}
              -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/render-page -P ${CMAKE_SOURCE_DIR}/tests/app/CheckRenderPage.cmake)
    orvalie_test_environment(${name})
  endforeach()
endforeach()

# "orvalie:" links handed to the running copy, and the hot key opening the switcher,
# under Xvfb with a window manager.
add_test(NAME links_and_hot_key
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/links_and_hot_key.sh $<TARGET_FILE:orvalie>
          ${CMAKE_CURRENT_BINARY_DIR}/links-and-hot-key)
orvalie_test_environment(links_and_hot_key)
set_tests_properties(links_and_hot_key PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# The quick switcher opened by its hot key over Orvalie's own active main window
# or its menu window, on a real X server with openbox: the focus that keyboard
# grabs take from that window leaves it open; a click elsewhere closes it. Held
# long over a terminal (xfce4-terminal), the key leaves the keys to the panel.
add_executable(test_switcher_desktop ${CMAKE_CURRENT_LIST_DIR}/desktop/QuickSwitcherDesktopTest.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/gui_main.cpp)
target_link_libraries(test_switcher_desktop PRIVATE orvalie_testsupport orvalie_ui Qt6::Test PkgConfig::XCB_XINPUT)
add_test(NAME switcher_over_main_window
  COMMAND env X11_TEST_WM=openbox X11_TEST_SCREEN=1600x900 QT_QPA_PLATFORM=xcb
          bash ${CMAKE_SOURCE_DIR}/tests/platform/x11_backend.sh $<TARGET_FILE:test_switcher_desktop>)
orvalie_test_environment(switcher_over_main_window)
set_tests_properties(switcher_over_main_window PROPERTIES TIMEOUT 300)

# A link carrying terminal escape sequences, handed to the running copy: no
# control character reaches the launch's output nor the running copy's log.
add_test(NAME link_control_characters
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/link_controls.sh $<TARGET_FILE:orvalie>
          ${CMAKE_CURRENT_BINARY_DIR}/link-control-characters)
orvalie_test_environment(link_control_characters)
set_tests_properties(link_control_characters PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# Links as long as a command line's argument, handed to the running copy: taken,
# and one longer than it reads refused at once with the reason.
add_test(NAME link_length
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/link_length.sh $<TARGET_FILE:orvalie>
          ${CMAKE_CURRENT_BINARY_DIR}/link-length)
orvalie_test_environment(link_length)
set_tests_properties(link_length PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# The agent endpoint end to end: a real server on a free loopback port, spoken to over HTTP.
orvalie_selfcheck(selfcheck_mcp --test-mcp)
# Each request waits at most 60 s: a hanging endpoint must not hold the suite for long.
set_tests_properties(selfcheck_mcp PROPERTIES TIMEOUT 180)

# The running program's endpoint, spoken to with curl.
add_test(NAME agent_endpoint_curl
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/endpoint_curl.sh $<TARGET_FILE:orvalie> ${CMAKE_CURRENT_BINARY_DIR}/agent-endpoint)
orvalie_test_environment(agent_endpoint_curl)
set_tests_properties(agent_endpoint_curl PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)

# The same endpoint under load with the official MCP client, from npm (skipped without it).
add_test(NAME agent_endpoint_sdk
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/endpoint_sdk.sh $<TARGET_FILE:orvalie> ${CMAKE_CURRENT_BINARY_DIR}/agent-endpoint-sdk
          ${CMAKE_BINARY_DIR}/mcp-sdk)
orvalie_test_environment(agent_endpoint_sdk)
set_tests_properties(agent_endpoint_sdk PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

# The benchmark of an assignment applied over a long history (figures, not a
# test): build/tests/bench_mcp_assign [rows]. CTest runs it over a few thousand
# rows only, to prove that it works.
add_executable(bench_mcp_assign ${CMAKE_CURRENT_LIST_DIR}/bench/BenchAssign.cpp)
target_link_libraries(bench_mcp_assign PRIVATE orvalie_core)
add_test(NAME bench_mcp_assign_tiny COMMAND bench_mcp_assign 3000)
orvalie_test_environment(bench_mcp_assign_tiny)
set_tests_properties(bench_mcp_assign_tiny PROPERTIES PASS_REGULAR_EXPRESSION "Mesures terminées")

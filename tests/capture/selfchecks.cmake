orvalie_selfcheck(selfcheck_capture --test-capture)
orvalie_selfcheck(selfcheck_capture2 --test-capture2)

# The program records the window in front of a private X display.
add_test(NAME capture_records_front_window
  COMMAND ${CMAKE_SOURCE_DIR}/tests/platform/x11_backend.sh
          ${CMAKE_CURRENT_LIST_DIR}/record_window.sh $<TARGET_FILE:orvalie>)
orvalie_test_environment(capture_records_front_window)

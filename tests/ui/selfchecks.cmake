# "--render-icon": a 1024 x 1024 PNG of the logo, and a clear failure when the
# file cannot be written.
add_test(NAME render_icon
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orvalie> -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/render-icon
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckRenderIcon.cmake)
orvalie_test_environment(render_icon)

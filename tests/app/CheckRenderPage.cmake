# Runs "orvalie --render-page PAGE APPEARANCE <file>" and checks the PNG with
# png_check (WIDTH and HEIGHT in pixels, 0 for a natural size). With
# UNWRITABLE, checks instead that a path that cannot be written ends with 1 and
# a line on standard error. With BELOW, the picture must be drawn under that
# row too (a page, not its header alone).
file(MAKE_DIRECTORY ${OUTPUT})
if(UNWRITABLE)
  execute_process(COMMAND ${PROGRAM} --render-page ${PAGE} ${APPEARANCE} ${OUTPUT}/missing/folder/page.png
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "an unwritable path ended with ${status}, not 1")
  endif()
  if(errors STREQUAL "")
    message(FATAL_ERROR "an unwritable path printed nothing on standard error")
  endif()
  return()
endif()
set(png ${OUTPUT}/${PAGE}-${APPEARANCE}.png)
file(REMOVE ${png})
execute_process(COMMAND ${PROGRAM} --render-page ${PAGE} ${APPEARANCE} ${png}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--render-page ${PAGE} ${APPEARANCE} ended with ${status}: ${errors}")
endif()
# A drawn page prints nothing, whatever the log rules of the environment.
if(NOT output STREQUAL "" OR NOT errors STREQUAL "")
  message(FATAL_ERROR "--render-page ${PAGE} ${APPEARANCE} printed: ${output}${errors}")
endif()
execute_process(COMMAND ${CHECKER} ${png} ${WIDTH} ${HEIGHT} ${BELOW} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${png} failed its check")
endif()

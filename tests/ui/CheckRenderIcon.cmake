# Runs "orvalie --render-icon" and checks the file it writes: a PNG whose header
# says 1024 x 1024 and whose size is that of a drawing, not of a blank square.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
set(icon ${OUTPUT}/icon.png)

execute_process(COMMAND ${PROGRAM} --render-icon ${icon} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "--render-icon ended with ${status}: ${errors}")
endif()
if(NOT EXISTS ${icon})
  message(FATAL_ERROR "no file written")
endif()

# PNG signature, then the IHDR chunk: width and height as 32-bit big-endian numbers.
file(READ ${icon} header LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 signature)
string(SUBSTRING "${header}" 32 16 dimensions)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "not a PNG file: ${signature}")
endif()
if(NOT dimensions STREQUAL "0000040000000400")
  message(FATAL_ERROR "not 1024 x 1024: ${dimensions}")
endif()
# A blank or single-colour 1024 x 1024 PNG compresses to a few kilobytes.
file(SIZE ${icon} bytes)
if(bytes LESS 20000)
  message(FATAL_ERROR "the icon looks blank (${bytes} bytes)")
endif()

# A path that cannot be written: status 1 and a line on standard error.
execute_process(COMMAND ${PROGRAM} --render-icon ${OUTPUT}/missing/folder/icon.png
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "an unwritable path ended with ${status}, not 1")
endif()
if(errors STREQUAL "")
  message(FATAL_ERROR "an unwritable path printed nothing on standard error")
endif()
message(STATUS "icon ${bytes} bytes, 1024 x 1024")

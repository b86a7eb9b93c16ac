# Fails when a source other than the kit's Sheet builds a question with a destructive
# button: every such question goes through Sheet::confirm(), whose destructive button
# is never the default and which Return and Escape cancel (src/app/ui/Sheet.h).
file(GLOB_RECURSE files ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(offenders)
foreach(f IN LISTS files)
  if(f MATCHES "/src/app/ui/Sheet\\.cpp$")
    continue()
  endif()
  file(STRINGS ${f} lines REGEX "DestructiveRole|QMessageBox::(question|warning|critical)\\(")
  if(lines)
    list(APPEND offenders "${f}: ${lines}")
  endif()
endforeach()
if(offenders)
  list(JOIN offenders "\n" text)
  message(FATAL_ERROR "Destructive questions outside Sheet::confirm():\n${text}")
endif()
message(STATUS "every destructive question goes through Sheet::confirm()")

# Every test runs in French, without a display, with its user folders inside the
# build tree, so no test can read or change the user's own data or settings.
set(ORVALIE_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
file(MAKE_DIRECTORY ${ORVALIE_TEST_HOME}/home ${ORVALIE_TEST_HOME}/config ${ORVALIE_TEST_HOME}/data
     ${ORVALIE_TEST_HOME}/cache ${ORVALIE_TEST_HOME}/state ${ORVALIE_TEST_HOME}/runtime ${ORVALIE_TEST_HOME}/tmp)
file(CHMOD ${ORVALIE_TEST_HOME}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# What the machine happens to run stays out of every test, whatever else it sets:
# the model servers on this machine's ports (a test starts its own or looks at
# none), the user's session bus with the desktop's services and calendars, and
# the user's displays, through which a bus could be found again. A test that
# needs a bus or a display starts its own.
set(ORVALIE_TEST_ISOLATION
  "ORVALIE_LOCAL_MODEL_SERVERS=set:"
  "DBUS_SESSION_BUS_ADDRESS=unset:"
  "DISPLAY=unset:"
  "WAYLAND_DISPLAY=unset:")

set(ORVALIE_TEST_ENVIRONMENT
  ${ORVALIE_TEST_ISOLATION}
  "HOME=set:${ORVALIE_TEST_HOME}/home"
  "QT_QPA_PLATFORM=set:offscreen"
  "LANG=set:fr_FR.UTF-8"
  "LANGUAGE=unset:"
  "LC_ALL=unset:"
  "LC_MESSAGES=unset:"
  "LC_NUMERIC=unset:"
  "LC_TIME=unset:"
  "LC_MONETARY=unset:"
  "XDG_CONFIG_HOME=set:${ORVALIE_TEST_HOME}/config"
  "XDG_DATA_HOME=set:${ORVALIE_TEST_HOME}/data"
  "XDG_CACHE_HOME=set:${ORVALIE_TEST_HOME}/cache"
  "XDG_STATE_HOME=set:${ORVALIE_TEST_HOME}/state"
  "XDG_RUNTIME_DIR=set:${ORVALIE_TEST_HOME}/runtime"
  "TMPDIR=set:${ORVALIE_TEST_HOME}/tmp"
  "ORVALIE_DB=set:${ORVALIE_TEST_HOME}/data/Orvalie/orvalie-test.sqlite"
  "QT_LOGGING_RULES=set:*.info=false")
if(ORVALIE_SANITIZE)
  # Leaks are not looked for: Qt, fontconfig and the X libraries keep memory to the end on purpose.
  list(APPEND ORVALIE_TEST_ENVIRONMENT
    "ASAN_OPTIONS=set:detect_leaks=0:halt_on_error=1:detect_stack_use_after_return=1"
    "UBSAN_OPTIONS=set:print_stacktrace=1:halt_on_error=1")
endif()

# The tests that gtest_discover_tests adds cannot take a list as a property (it
# reaches them split into words, and only its first entry would apply: the tests
# would run in the caller's locale and user folders). Their binary is run through
# `env` with the same environment instead.
set(ORVALIE_TEST_LAUNCHER env)
set(assignments)
foreach(entry IN LISTS ORVALIE_TEST_ENVIRONMENT)
  if(entry MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=unset:$")
    list(APPEND ORVALIE_TEST_LAUNCHER -u ${CMAKE_MATCH_1})
  elseif(entry MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=set:(.*)$")
    list(APPEND assignments "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
  else()
    message(FATAL_ERROR "test environment entry not understood: ${entry}")
  endif()
endforeach()
list(APPEND ORVALIE_TEST_LAUNCHER ${assignments})

function(orvalie_test_launcher target)
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR "${ORVALIE_TEST_LAUNCHER}")
endfunction()

function(orvalie_test_environment)
  foreach(test IN LISTS ARGN)
    set_property(TEST ${test} PROPERTY ENVIRONMENT_MODIFICATION ${ORVALIE_TEST_ENVIRONMENT})
  endforeach()
endfunction()

# A self-check option of the program, run as a test of its own.
function(orvalie_selfcheck name option)
  add_test(NAME ${name} COMMAND orvalie ${option} ${ARGN})
  orvalie_test_environment(${name})
endfunction()

# Every test of the directory, whatever environment it was given, gets the
# isolation above (run last, once every test is known). A test that starts a
# server or a bus of its own points its program at it itself.
function(orvalie_isolate_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${ORVALIE_TEST_ISOLATION})
  endforeach()
endfunction()

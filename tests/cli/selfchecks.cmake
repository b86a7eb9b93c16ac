add_test(NAME cli_command_line COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cli.sh $<TARGET_FILE:orvalie>)
orvalie_test_environment(cli_command_line)
orvalie_selfcheck(selfcheck_migrate --migrate)
add_test(NAME selfchecks_without_temporary_folder
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/selfchecks_without_temp.sh $<TARGET_FILE:orvalie>)
orvalie_test_environment(selfchecks_without_temporary_folder)
# The same on a French user's machine: the system's messages come in French.
add_test(NAME cli_command_line_french COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cli.sh $<TARGET_FILE:orvalie>)
set_tests_properties(cli_command_line_french PROPERTIES FIXTURES_REQUIRED french_locale
  ENVIRONMENT_MODIFICATION "${ORVALIE_TEST_ENVIRONMENT};LOCPATH=set:${ORVALIE_TEST_LOCALES}")

# Every line of every self-check, compared with its expected text byte for byte.
foreach(option billing store timeline focus holidays capture capture2 rules summary data import invoicing reports mcp
               sync)
  add_test(NAME selfcheck_labels_${option}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/selfcheck_labels.py $<TARGET_FILE:orvalie> --test-${option})
  orvalie_test_environment(selfcheck_labels_${option})
endforeach()

# tools/run.sh installs and builds the program alone.
add_test(NAME run_command_builds_program_only
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_builds_program_only.sh ${CMAKE_SOURCE_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/run-command)
set_tests_properties(run_command_builds_program_only PROPERTIES TIMEOUT 300)

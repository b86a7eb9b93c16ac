add_test(NAME cli_command_line COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cli.sh $<TARGET_FILE:orvalie>)
orvalie_test_environment(cli_command_line)
orvalie_selfcheck(selfcheck_migrate --migrate)

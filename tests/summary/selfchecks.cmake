orvalie_selfcheck(selfcheck_summary --test-summary)
# The same check with a local model server (a stub speaking Ollama's protocol).
add_test(NAME selfcheck_summary_local_model
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/summary_with_model.sh $<TARGET_FILE:orvalie>)
orvalie_test_environment(selfcheck_summary_local_model)
set_tests_properties(selfcheck_summary_local_model PROPERTIES TIMEOUT 120)

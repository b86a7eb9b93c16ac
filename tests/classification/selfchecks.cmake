orvalie_selfcheck(selfcheck_rules --test-rules)
orvalie_selfcheck(selfcheck_categories --categories)
set_tests_properties(selfcheck_categories PROPERTIES
  PASS_REGULAR_EXPRESSION "Code, Design, Communication, Réunions, Rédaction, Administratif, Navigation, Divertissement, Réseaux sociaux, Orvalie\nDevise : [A-Z]+ · jours fériés : ")
# The benchmark's times are figures, never assertions: it passes when it runs
# and its three cache properties hold.
orvalie_selfcheck(bench_cache --bench)
set_tests_properties(bench_cache PROPERTIES
  PASS_REGULAR_EXPRESSION "Cache mis à jour après un effacement : OK"
  FAIL_REGULAR_EXPRESSION "ÉCHEC|base impossible")

# A database that cannot be opened (here a folder) is reported, never listed as empty.
add_test(NAME categories_unopenable_database
  COMMAND bash -c "err=$(\"$0\" --categories 2>&1 >/dev/null); status=$?; echo \"$err\"; [ $status -eq 1 ] && [[ \"$err\" == \"Base $ORVALIE_DB non ouverte : \"* ]]"
          $<TARGET_FILE:orvalie>)
orvalie_test_environment(categories_unopenable_database)
set_property(TEST categories_unopenable_database APPEND PROPERTY ENVIRONMENT_MODIFICATION
  "ORVALIE_DB=set:${ORVALIE_TEST_HOME}/config")

add_test(NAME categories_regional_settings
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/categories_regional.sh $<TARGET_FILE:orvalie>)
orvalie_test_environment(categories_regional_settings)
add_test(NAME categories_in_the_program_language
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/categories_language.sh $<TARGET_FILE:orvalie>)
orvalie_test_environment(categories_in_the_program_language)

# The long-history benchmark (figures, not a test): build/tests/bench_history.
# CTest runs it over three days only, to prove that it works.
add_executable(bench_history ${CMAKE_CURRENT_LIST_DIR}/bench/BenchHistory.cpp)
target_link_libraries(bench_history PRIVATE orvalie_core SQLite::SQLite3)
target_include_directories(bench_history PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)
add_test(NAME bench_history_tiny
  COMMAND bench_history --days 3 --runs 1 --items --dir ${CMAKE_CURRENT_BINARY_DIR}/bench-history-tiny)
orvalie_test_environment(bench_history_tiny)
set_tests_properties(bench_history_tiny PROPERTIES PASS_REGULAR_EXPRESSION "Mémoire résidente maximale"
  FAIL_REGULAR_EXPRESSION "impossible")

# One launch of the program over a database, for the kept-digests test.
add_executable(kept_digests_probe ${CMAKE_CURRENT_LIST_DIR}/probe/KeptDigestsProbe.cpp)
target_link_libraries(kept_digests_probe PRIVATE orvalie_core)
target_include_directories(kept_digests_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
add_dependencies(test_classification kept_digests_probe)
target_compile_definitions(test_classification PRIVATE KEPT_DIGESTS_PROBE="$<TARGET_FILE:kept_digests_probe>")

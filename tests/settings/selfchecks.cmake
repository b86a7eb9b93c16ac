# The settings groups not drawn by the shell's own list, light and dark, at their heights.
foreach(entry settings-tracking:2600 settings-classification:1700 settings-application:1500 settings-advanced:1300)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 page)
  list(GET entry 1 height)
  foreach(appearance light dark)
    set(name render_page_${page}_${appearance})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orvalie> -DCHECKER=$<TARGET_FILE:png_check>
              -DPAGE=${page} -DAPPEARANCE=${appearance} -DWIDTH=1240 -DHEIGHT=${height}+
              -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/render-page -P ${CMAKE_SOURCE_DIR}/tests/app/CheckRenderPage.cmake)
    orvalie_test_environment(${name})
  endforeach()
endforeach()

# The rule preview at each keystroke over 30 days; CTest runs a small history only.
add_executable(bench_rule_preview ${CMAKE_CURRENT_LIST_DIR}/bench/BenchRulePreview.cpp)
target_link_libraries(bench_rule_preview PRIVATE orvalie_core)
add_test(NAME bench_rule_preview_tiny COMMAND bench_rule_preview --per-day 20 --runs 5)
orvalie_test_environment(bench_rule_preview_tiny)
set_tests_properties(bench_rule_preview_tiny PROPERTIES PASS_REGULAR_EXPRESSION "Aperçu par frappe")

# One launch of the settings cards and the recorder, for the restart tests.
add_executable(preferences_launch ${CMAKE_CURRENT_LIST_DIR}/tools/PreferencesLaunch.cpp)
target_link_libraries(preferences_launch PRIVATE orvalie_ui)
target_compile_definitions(test_settings_views PRIVATE PREFERENCES_LAUNCH="$<TARGET_FILE:preferences_launch>")
add_dependencies(test_settings_views preferences_launch)

# The currency and holiday country in force are kept from the first start, whatever the language.
add_test(NAME regional_choices_kept
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/regional_choices_kept.sh $<TARGET_FILE:orvalie>
          ${CMAKE_CURRENT_BINARY_DIR}/regional-choices)
orvalie_test_environment(regional_choices_kept)
set_tests_properties(regional_choices_kept PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# The project editor on the first demonstration project, light and dark: 600
# points wide at its natural height, and drawn.
foreach(appearance light dark)
  set(name render_page_project-editor_${appearance})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orvalie> -DCHECKER=$<TARGET_FILE:png_check>
            -DPAGE=project-editor -DAPPEARANCE=${appearance} -DWIDTH=600 -DHEIGHT=0
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/render-page -P ${CMAKE_SOURCE_DIR}/tests/app/CheckRenderPage.cmake)
  orvalie_test_environment(${name})
endforeach()

# The rules self-check carries the drag payloads as its checks 14 to 16, right
# after the folder rule and before the blocks.
orvalie_selfcheck(selfcheck_rules_drag --test-rules)
set_tests_properties(selfcheck_rules_drag PROPERTIES PASS_REGULAR_EXPRESSION
  "OK +Règle de dossier[^\n]*\nOK +Glisser-déposer[^:\n]*: le bloc transporte ses activités\nOK +Glisser-déposer[^:\n]*: une absence est reconnue comme telle\nOK +Glisser-déposer[^:\n]*: un texte étranger est ignoré\nOK +Blocs")
# The sidebar's and search page's benchmark (figures, not a test):
# build/tests/bench_sidebar_search. CTest runs it over a few days only, to
# prove that it works.
add_executable(bench_sidebar_search ${CMAKE_CURRENT_LIST_DIR}/bench/BenchSidebarSearch.cpp)
target_link_libraries(bench_sidebar_search PRIVATE orvalie_core SQLite::SQLite3)
add_test(NAME bench_sidebar_search_tiny
  COMMAND bench_sidebar_search --days 5 --per-day 40 --today 200 --runs 1
          --dir ${CMAKE_CURRENT_BINARY_DIR}/bench-sidebar-tiny)
orvalie_test_environment(bench_sidebar_search_tiny)
set_tests_properties(bench_sidebar_search_tiny PROPERTIES PASS_REGULAR_EXPRESSION "Mesures terminées"
  FAIL_REGULAR_EXPRESSION "impossible")

# The projects page left open while recording, beside the dashboard (figures,
# not a test): build/tests/bench_projects_tick. CTest runs it over three days
# for a few seconds only, to prove that it works.
add_executable(bench_projects_tick ${CMAKE_CURRENT_LIST_DIR}/bench/BenchProjectsTick.cpp)
target_link_libraries(bench_projects_tick PRIVATE orvalie_ui)
target_include_directories(bench_projects_tick PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)
add_test(NAME bench_projects_tick_tiny
  COMMAND bench_projects_tick --days 3 --seconds 6 --settle 30 --dir ${CMAKE_CURRENT_BINARY_DIR}/bench-projects-tiny)
orvalie_test_environment(bench_projects_tick_tiny)
set_tests_properties(bench_projects_tick_tiny PROPERTIES PASS_REGULAR_EXPRESSION "Mesures terminées")

# The widget tests send mouse, key and drag events through QTest.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(test_projects_views PRIVATE Qt6::Test)

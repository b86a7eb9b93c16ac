orvalie_selfcheck(selfcheck_data --test-data)
orvalie_selfcheck(selfcheck_import --test-import)

# The cell parsers once more in a zone with clock changes.
add_test(NAME import_parse_clock_changes COMMAND test_import --gtest_filter=ImportParse.*)
orvalie_test_environment(import_parse_clock_changes)
set_property(TEST import_parse_clock_changes APPEND PROPERTY ENVIRONMENT_MODIFICATION "TZ=set:Europe/Paris")

# The import sheet with its sample Toggl Track export, 760 points wide, natural height.
foreach(appearance light dark)
  add_test(NAME render_page_import_${appearance}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orvalie> -DCHECKER=$<TARGET_FILE:png_check>
            -DPAGE=import -DAPPEARANCE=${appearance} -DWIDTH=760 -DHEIGHT=0
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/render-page -P ${CMAKE_SOURCE_DIR}/tests/app/CheckRenderPage.cmake)
  orvalie_test_environment(render_page_import_${appearance})
endforeach()

# Benchmark of the import (not a test): build/tests/bench_import [rows]
add_executable(bench_import ${CMAKE_CURRENT_LIST_DIR}/bench/BenchImport.cpp)
target_link_libraries(bench_import PRIVATE orvalie_core)

# Small files in the shapes that were once read wrong.
target_compile_definitions(test_import PRIVATE ORVALIE_IMPORT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
target_compile_definitions(test_import_views PRIVATE ORVALIE_IMPORT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")

# The import sheet on a 1366 × 768 X screen with openbox and a tint2 panel.
orvalie_laptop_screen_test(import_sheet_on_screen test_import_views ImportSheetOnScreen.*)

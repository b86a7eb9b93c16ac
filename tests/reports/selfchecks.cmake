# The reports' self-checks: every line must be an OK line.
orvalie_selfcheck(selfcheck_invoicing --test-invoicing)
orvalie_selfcheck(selfcheck_reports --test-reports)
set_tests_properties(selfcheck_invoicing selfcheck_reports PROPERTIES FAIL_REGULAR_EXPRESSION "ÉCHEC|XML invalide")

# The first statement page of the current month, light and dark: 595 × 842 and drawn.
foreach(appearance light dark)
  set(name render_page_reports-pdf_${appearance})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orvalie> -DCHECKER=$<TARGET_FILE:png_check>
            -DPAGE=reports-pdf -DAPPEARANCE=${appearance} -DWIDTH=595 -DHEIGHT=842
            -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/render-page -P ${CMAKE_SOURCE_DIR}/tests/app/CheckRenderPage.cmake)
  orvalie_test_environment(${name})
endforeach()

# The page on each template, light and dark: 1240 wide, at least 1480 high, and drawn.
foreach(template statement timesheet detail notes)
  foreach(appearance light dark)
    set(name render_page_reports-${template}_${appearance})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orvalie> -DCHECKER=$<TARGET_FILE:png_check>
              -DPAGE=reports-${template} -DAPPEARANCE=${appearance} -DWIDTH=1240 -DHEIGHT=1480+
              -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/render-page -P ${CMAKE_SOURCE_DIR}/tests/app/CheckRenderPage.cmake)
    orvalie_test_environment(${name})
  endforeach()
endforeach()

# Golden files of the writers' tests.
target_compile_definitions(test_reports PRIVATE ORVALIE_REPORTS_GOLDEN="${CMAKE_CURRENT_LIST_DIR}/golden")

# Outside programs read the exports of a fixture report with awkward texts back.
add_executable(export_fixture ${CMAKE_CURRENT_LIST_DIR}/tools/ExportFixture.cpp)
target_link_libraries(export_fixture PRIVATE orvalie_ui)
target_include_directories(export_fixture PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../support)
foreach(lines 4 30)
  foreach(check csv json zip html pdf)
    set(name report_exports_${check}_${lines})
    add_test(NAME ${name}
      COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/consumers.py $<TARGET_FILE:export_fixture>
              ${CMAKE_CURRENT_BINARY_DIR}/exports-${check}-${lines} ${lines} ${check})
    orvalie_test_environment(${name})
  endforeach()
endforeach()

# LibreOffice opens the workbook and the CSV files (one headless run, 5-20 s on an idle machine; a
# busy one, every core taken several times over, stretches it many times over).
add_test(NAME report_exports_libreoffice
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/libreoffice.py $<TARGET_FILE:export_fixture>
          ${CMAKE_CURRENT_BINARY_DIR}/exports-libreoffice)
orvalie_test_environment(report_exports_libreoffice)
set_tests_properties(report_exports_libreoffice PROPERTIES TIMEOUT 900)

# The reports benchmark; here on two weeks of history only, to prove it runs.
add_executable(bench_reports ${CMAKE_CURRENT_LIST_DIR}/bench/BenchReports.cpp)
target_link_libraries(bench_reports PRIVATE orvalie_ui)
add_test(NAME bench_reports_small COMMAND bench_reports 0.04 7)
orvalie_test_environment(bench_reports_small)

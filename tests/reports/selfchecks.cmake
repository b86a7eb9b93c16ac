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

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

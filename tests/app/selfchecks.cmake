# "--render-page": every page of the shell, light and dark, at its size and drawn
# (the main window at least as tall as its frame: a taller page is drawn whole).
add_executable(png_check ${CMAKE_CURRENT_LIST_DIR}/tools/PngCheck.cpp)
target_link_libraries(png_check PRIVATE Qt6::Gui)

# Optional LEFT TOP after the size: the page must be drawn right of and below
# that point, under its header (a page showing its header alone fails).
function(orvalie_render_page page width height)
  set(region)
  if(ARGC EQUAL 5)
    set(region -DLEFT=${ARGV3} -DTOP=${ARGV4})
  endif()
  foreach(appearance light dark)
    set(name render_page_${page}_${appearance})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orvalie> -DCHECKER=$<TARGET_FILE:png_check>
              -DPAGE=${page} -DAPPEARANCE=${appearance} -DWIDTH=${width} -DHEIGHT=${height} ${region}
              -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/render-page -P ${CMAKE_CURRENT_LIST_DIR}/CheckRenderPage.cmake)
    orvalie_test_environment(${name})
  endforeach()
endfunction()

orvalie_render_page(icon 760 592)
orvalie_render_page(menu 280 0)
orvalie_render_page(menu-focus 280 0)
orvalie_render_page(dashboard 1240 1250+ 240 220)
orvalie_render_page(timeline 1240 1250+ 310 200)
orvalie_render_page(search 1240 900+)
orvalie_render_page(projects 1240 1000+)
orvalie_render_page(reports 1240 1500+)
orvalie_render_page(settings 1240 2600+)
orvalie_render_page(settings-data 1240 1800+)
orvalie_render_page(settings-notifications 1240 600+)
orvalie_render_page(settings-foo 1240 900+)
orvalie_render_page(unknown-page 1240 900+)

add_test(NAME render_page_unwritable
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orvalie> -DPAGE=menu -DAPPEARANCE=light -DUNWRITABLE=1
          -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/render-page -P ${CMAKE_CURRENT_LIST_DIR}/CheckRenderPage.cmake)
orvalie_test_environment(render_page_unwritable)

orvalie_render_page(onboarding 680 560)
orvalie_render_page(onboarding-1 680 560)
orvalie_render_page(onboarding-2 680 560)
orvalie_render_page(onboarding-3 680 560)
orvalie_render_page(break 380 0)
orvalie_render_page(away 420 0)

# Start without a tray under a bare X server, hand-over from a second launch, clean end on SIGTERM.
add_test(NAME app_lifecycle
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/app_lifecycle.sh $<TARGET_FILE:orvalie> ${CMAKE_CURRENT_BINARY_DIR}/app-lifecycle)
orvalie_test_environment(app_lifecycle)
set_tests_properties(app_lifecycle PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# Tools print only their own lines; the renderer prints nothing.
add_test(NAME quiet_tools COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/quiet_tools.sh $<TARGET_FILE:orvalie>)
orvalie_test_environment(quiet_tools)

# French typography of every interface text and translation key.
add_test(NAME french_typography COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/typography.py ${CMAKE_SOURCE_DIR})

# The tray on openbox with a tint2 panel: the menu-bar window stays inside the available area.
add_test(NAME tray_desktop
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tray_desktop.sh $<TARGET_FILE:orvalie> ${CMAKE_CURRENT_BINARY_DIR}/tray-desktop)
orvalie_test_environment(tray_desktop)
set_tests_properties(tray_desktop PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
# A panel started after the program: the alert saying there is no tray shows
# while there is none and closes by itself once the icon is placed in one.
add_test(NAME tray_comes_later
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tray_comes_later.sh $<TARGET_FILE:orvalie> ${CMAKE_CURRENT_BINARY_DIR}/tray-comes-later)
orvalie_test_environment(tray_comes_later)
set_tests_properties(tray_comes_later PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
# Texts drawn whole on a 1366 × 768 X screen with openbox and a tint2 panel: the
# strip's hour labels, the date and time entries, the budget figure, and long
# names in the switcher's pie and the timeline's block rows.
orvalie_laptop_screen_test(texts_on_screen test_app_views TextsOnScreen.*)
set_tests_properties(texts_on_screen PROPERTIES TIMEOUT 600)
# The main and first-run windows on laptop screens with openbox and a tint2 panel:
# whole inside the work area at first, and from a kept frame that no longer fits.
foreach(size 1366x768 1280x800 1024x600)
  add_test(NAME window_on_screen_${size}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_on_screen.sh $<TARGET_FILE:orvalie>
            ${CMAKE_CURRENT_BINARY_DIR}/window-on-screen-${size} ${size})
  orvalie_test_environment(window_on_screen_${size})
  set_tests_properties(window_on_screen_${size} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400)
endforeach()
# Sheets over the main window on a 1366 × 768 X screen with openbox and a tint2 panel.
orvalie_laptop_screen_test(sheets_on_screen test_app_views SheetsOnScreen.*)
set_tests_properties(sheets_on_screen PROPERTIES TIMEOUT 300)
# Every way out on a desktop with a window manager and a tray host ends the
# process and closes the last activity.
add_test(NAME app_quit
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/app_quit.sh $<TARGET_FILE:orvalie> ${CMAKE_CURRENT_BINARY_DIR}/app-quit)
orvalie_test_environment(app_quit)
set_tests_properties(app_quit PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400)

# One recorder per database: a stopped first copy is never doubled, and
# simultaneous launches leave one copy.
add_test(NAME app_single_instance
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/app_single.sh $<TARGET_FILE:orvalie> ${CMAKE_CURRENT_BINARY_DIR}/app-single)
orvalie_test_environment(app_single_instance)
set_tests_properties(app_single_instance PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400)

# Quitting while writes are refused: the held writes reach the database at the next start.
add_test(NAME app_quit_writes_refused
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/quit_writes_refused.sh $<TARGET_FILE:orvalie> ${CMAKE_CURRENT_BINARY_DIR}/app-quit-refused)
orvalie_test_environment(app_quit_writes_refused)
set_tests_properties(app_quit_writes_refused PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 200)

# The break panel on openbox: in the middle of the screen, on every workspace,
# moved by a drag of its background.
add_test(NAME break_panel_desktop
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/break_panel_desktop.sh $<TARGET_FILE:orvalie> ${CMAKE_CURRENT_BINARY_DIR}/break-panel-desktop)
orvalie_test_environment(break_panel_desktop)
set_tests_properties(break_panel_desktop PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# The program idling on its dashboard over an empty history, one year and ten
# years, and the agent's widest calls (figures, not a test): build/tests/bench_idle.
# CTest runs it over two days for a second only, to prove that it works.
add_executable(bench_idle ${CMAKE_CURRENT_LIST_DIR}/bench/BenchIdle.cpp)
target_link_libraries(bench_idle PRIVATE orvalie_ui)
add_test(NAME bench_idle_tiny
  COMMAND bench_idle --days 0,2 --seconds 1 --settle 2 --dir ${CMAKE_CURRENT_BINARY_DIR}/bench-idle-tiny)
orvalie_test_environment(bench_idle_tiny)
set_tests_properties(bench_idle_tiny PROPERTIES PASS_REGULAR_EXPRESSION "Mesures terminées")
# The first launch over a file an older version left (ten years by hand:
# bench_idle --first-launch --days 3653).
add_test(NAME bench_idle_first_launch_tiny
  COMMAND bench_idle --first-launch --days 2 --limit 120 --dir ${CMAKE_CURRENT_BINARY_DIR}/bench-idle-first-tiny)
orvalie_test_environment(bench_idle_first_launch_tiny)
set_tests_properties(bench_idle_first_launch_tiny PROPERTIES PASS_REGULAR_EXPRESSION "Mesures terminées")

# No platform Qt would try can start: the reason and status 1, not Qt's abort.
add_test(NAME missing_display COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/missing_display.sh $<TARGET_FILE:orvalie>)

# Every page of the main window at 960 points wide (half of a 1920 screen) and at
# its opening size, with long names, on an X screen with openbox and a tint2 panel;
# the dashboard's category legend too.
add_test(NAME page_width_long_names
  COMMAND ${CMAKE_COMMAND} -E env X11_TEST_WM=openbox X11_TEST_SCREEN=1920x1080 X11_TEST_PANEL=tint2
          ${CMAKE_SOURCE_DIR}/tests/platform/x11_backend.sh
          ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=xcb
          $<TARGET_FILE:test_app_views> --gtest_filter=PageWidthOnScreen.*:PageWidth.categoryLegend*)
orvalie_test_environment(page_width_long_names)
set_tests_properties(page_width_long_names PROPERTIES TIMEOUT 600)

# A link that switches the page while a block is dragged from the timeline, on an
# X screen where the drag runs the window system's own loop: the drag ends
# cancelled, nothing is assigned, and the page goes only once the drag is over;
# under valgrind, nothing reads or writes the page or the drag once freed.
# Valgrind cannot run a binary built with the address sanitizer.
set(ORVALIE_DRAG_SWITCH_SCREEN ${CMAKE_COMMAND} -E env X11_TEST_WM=openbox ${CMAKE_SOURCE_DIR}/tests/platform/x11_backend.sh
    ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=xcb)
add_test(NAME drag_page_switch
  COMMAND ${ORVALIE_DRAG_SWITCH_SCREEN} $<TARGET_FILE:test_app_views> --gtest_filter=DragPageSwitch.*)
orvalie_test_environment(drag_page_switch)
set_tests_properties(drag_page_switch PROPERTIES TIMEOUT 300)
if(NOT ORVALIE_SANITIZE)
  add_test(NAME drag_page_switch_under_valgrind
    COMMAND ${ORVALIE_DRAG_SWITCH_SCREEN} bash ${CMAKE_CURRENT_LIST_DIR}/../support/under_valgrind.sh
            $<TARGET_FILE:test_app_views> --gtest_filter=DragPageSwitch.*)
  orvalie_test_environment(drag_page_switch_under_valgrind)
  set_tests_properties(drag_page_switch_under_valgrind PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()

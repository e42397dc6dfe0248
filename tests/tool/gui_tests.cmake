# Tests of the desktop program: headless Qt tests, and one run of the real
# program under an X server when one can be started.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)

set(gui_runtime_dir ${CMAKE_CURRENT_BINARY_DIR}/xdg-runtime)
# A screen of 1024 x 768, as the X server of the end-to-end test has, where
# the window's design position holds (the plugin's own is 800 x 800).
set(offscreen "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/offscreen-screen.json")
file(MAKE_DIRECTORY ${gui_runtime_dir})
file(CHMOD ${gui_runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

file(GLOB gui_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_qtest.cpp)
foreach(source ${gui_test_sources})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE mainwindow Qt6::Test)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Settings live in a home of the test's own (Qt's test mode keeps them
  # under it), so that tests running side by side do not share them.
  set(home ${CMAKE_CURRENT_BINARY_DIR}/home/${name})
  file(MAKE_DIRECTORY ${home})
  set(environment "${offscreen};XDG_RUNTIME_DIR=${gui_runtime_dir};HOME=${home}")
  add_test(NAME tool.${name} COMMAND ${name})
  set_tests_properties(tool.${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 60)
endforeach()
# The window's layout once more on a screen that doubles every size.
add_test(NAME tool.form_fonts_qtest.scale2 COMMAND form_fonts_qtest)
set_tests_properties(tool.form_fonts_qtest.scale2 PROPERTIES
  ENVIRONMENT "${offscreen};XDG_RUNTIME_DIR=${gui_runtime_dir};HOME=${CMAKE_CURRENT_BINARY_DIR}/home/form_fonts_qtest;QT_SCALE_FACTOR=2"
  TIMEOUT 60)

# The usage and the version where no display is.
add_test(NAME tool.usage_without_display
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/usage_without_display_test.sh $<TARGET_FILE:import_images>)
set_tests_properties(tool.usage_without_display PROPERTIES
  ENVIRONMENT "XDG_RUNTIME_DIR=${gui_runtime_dir};HOME=${CMAKE_CURRENT_BINARY_DIR}/home" TIMEOUT 30)

find_program(XVFB_PROGRAM Xvfb)
find_program(XDOTOOL_PROGRAM xdotool)
if(XVFB_PROGRAM AND XDOTOOL_PROGRAM)
  # A catalog large enough that Stop can be pressed while it converts.
  add_executable(large_catalog large_catalog.cpp)
  target_include_directories(large_catalog PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(large_catalog PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  add_test(NAME tool.e2e_window
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/e2e-window-test.sh $<TARGET_FILE:import_images> $<TARGET_FILE:large_catalog>)
  set_tests_properties(tool.e2e_window PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endif()

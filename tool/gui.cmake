# The desktop program: the window (a library, so the tests can build it)
# and the executable around it.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_library(mainwindow STATIC
  application_identity.cpp
  browse_file.cpp
  busy_guard.cpp
  dropped_catalog.cpp
  field_file_name.cpp
  file_dialog.cpp
  folder_glyph.cpp
  form_anchors.cpp
  form_scale.cpp
  form_settings.cpp
  conversion_thread.cpp
  interval_throttle.cpp
  log_file.cpp
  main_form.cpp
  main_form.ui
  message_boxes.cpp
  progress_display.cpp
  run_log_lines.cpp
  running_controls.cpp
  save_target_check.cpp
  target_suggestion.cpp
  window_placement.cpp
  wrapped_label.cpp
  resources/glyphs.qrc
)
set_target_properties(mainwindow PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
# main_form.h includes the header uic makes from main_form.ui.
target_include_directories(mainwindow PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/mainwindow_autogen/include)
target_link_libraries(mainwindow PUBLIC conversion controls Qt6::Widgets)

add_executable(import_images import_images_main.cpp)
target_link_libraries(import_images PRIVATE mainwindow commandline)

include(GNUInstallDirs)
install(TARGETS import_images RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES import_images.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES icons/import_images.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES icons/import_images-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME import_images.png)
endforeach()
# File managers offer the program for catalogs by this type.
install(FILES catalog-mime-type.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME images-import.xml)

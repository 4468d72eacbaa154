# The command table and the command-state rule of the main window: plain
# data and a pure function, without widgets.
add_library(zv_commandstate STATIC
  ${CMAKE_CURRENT_LIST_DIR}/zp_actions.cpp ${CMAKE_CURRENT_LIST_DIR}/zp_actions.h
  ${CMAKE_CURRENT_LIST_DIR}/zp_updateitems.cpp ${CMAKE_CURRENT_LIST_DIR}/zp_updateitems.h)
target_include_directories(zv_commandstate PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zv_commandstate PUBLIC Qt6::Core)

# The main window is defined after this file is read; it needs the command
# table, the window-position helpers of the settings and the highlighter
# registry that fills its selector.
cmake_language(DEFER CALL target_link_libraries zv_mainwindow PUBLIC zv_commandstate zv_settings_widgets
  zv_highlighters)

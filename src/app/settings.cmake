# The settings file (Core only) and its helpers for widgets.
add_library(zv_settings STATIC
  ${CMAKE_CURRENT_LIST_DIR}/zl_ini.cpp ${CMAKE_CURRENT_LIST_DIR}/zl_ini.h)
target_include_directories(zv_settings PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zv_settings PUBLIC Qt6::Core zv_platform)

add_library(zv_settings_widgets STATIC
  ${CMAKE_CURRENT_LIST_DIR}/zl_winpos.cpp ${CMAKE_CURRENT_LIST_DIR}/zl_winpos.h)
target_link_libraries(zv_settings_widgets PUBLIC zv_settings Qt6::Widgets)

zv_add_test(test_settings GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/zl_ini_test.cpp ${CMAKE_CURRENT_LIST_DIR}/zl_winpos_test.cpp
  LIBS zv_settings zv_settings_widgets)

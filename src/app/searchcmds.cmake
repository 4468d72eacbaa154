# Search, replace, text conversions and line sorting, attached to the window
# by the program body.
add_library(zv_textcmds STATIC
  zp_searchcmds.cpp zp_searchcmds.h
  zp_textcmds.cpp zp_textcmds.h
  zp_editselection.h
  ${CMAKE_CURRENT_SOURCE_DIR}/../editing/zl_frdlg.cpp ${CMAKE_CURRENT_SOURCE_DIR}/../editing/zl_frdlg.h
  ${CMAKE_CURRENT_SOURCE_DIR}/../editing/zp_sort.cpp ${CMAKE_CURRENT_SOURCE_DIR}/../editing/zp_sort.h)
target_include_directories(zv_textcmds PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/../editing)
target_link_libraries(zv_textcmds PUBLIC zv_filecmds zv_textlogic zv_tabs zv_dialogs)

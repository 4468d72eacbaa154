zv_add_fuzzer(fuzz_desktop_file
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_desktop_file.cpp
  LIBS zv_textlogic
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/desktop.dict)

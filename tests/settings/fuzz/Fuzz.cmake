zv_add_fuzzer(fuzz_ini_file
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_ini_file.cpp
  LIBS zv_settings
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/ini.dict)

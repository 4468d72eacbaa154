zv_add_fuzzer(fuzz_dbf_reader
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_dbf_reader.cpp
  LIBS zv_dbase
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/dbf.dict
  ARGS -malloc_limit_mb=256)

zv_add_fuzzer(fuzz_syn_file
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_syn_file.cpp
  LIBS zv_syn_file
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/syn.dict)

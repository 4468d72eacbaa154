zv_add_fuzzer(fuzz_handover_line
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_handover_line.cpp
  LIBS zv_appcore
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/handover.dict)

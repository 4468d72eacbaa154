zv_add_fuzzer(fuzz_name_mask
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_name_mask.cpp
  LIBS zv_findfiles
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus_masks
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/masks.dict)
zv_add_fuzzer(fuzz_content_scanner
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_content_scanner.cpp
  LIBS zv_findfiles
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus_content
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/content.dict)

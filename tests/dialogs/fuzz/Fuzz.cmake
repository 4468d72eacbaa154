zv_add_fuzzer(fuzz_url_decoding
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_url_decoding.cpp
  LIBS zv_url_core
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/url.dict)

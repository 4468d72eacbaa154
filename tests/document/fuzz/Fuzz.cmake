zv_add_fuzzer(fuzz_text_codec
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_text_codec.cpp
  LIBS zv_document
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/codec.dict)

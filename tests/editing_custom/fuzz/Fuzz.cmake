zv_add_fuzzer(fuzz_custom_lexer
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_custom_lexer.cpp
  LIBS zv_customlexer_engine
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/lexer.dict)

zv_add_fuzzer(fuzz_pascal_parser
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_pascal_parser.cpp
  LIBS zv_pascal
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/pascal.dict)
# The same entry that also runs every script that compiles, within limits.
zv_add_fuzzer(fuzz_pascal_run
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_pascal_parser.cpp
  LIBS zv_pascal
  DEFINITIONS ZV_FUZZ_RUN
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/pascal.dict)

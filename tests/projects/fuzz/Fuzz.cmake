zv_add_fuzzer(fuzz_tool_command_line
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_tool_command_line.cpp
  LIBS zv_projects
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/tool.dict)

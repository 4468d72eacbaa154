zv_add_fuzzer(fuzz_xml_properties
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_xml_properties.cpp
  LIBS zv_favourites zv_projects
  SEEDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus
  DICT ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/xml.dict)

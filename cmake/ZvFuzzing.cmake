# zv_add_fuzzer(<name> SOURCES <files...> LIBS <targets...> SEEDS <folder>
#               [DICT <file>] [DEFINITIONS <defs...>] [ARGS <libFuzzer options...>])
# A libFuzzer target for a reader of outside bytes. Fuzzers exist only in the
# sanitizer tree of scripts/sanitize.sh (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, ZV_FUZZ=ON); the normal build knows none.
# Every library of that tree carries the fuzzer's coverage counters, so a
# target simply links the engine libraries it reads with. Each target is
# listed in <build>/fuzz/fuzzers.txt, which scripts/fuzz.sh runs.
option(ZV_FUZZ "Build the libFuzzer targets (needs clang and ZV_SANITIZE)" OFF)

set(ZV_FUZZ_LIST ${CMAKE_BINARY_DIR}/fuzz/fuzzers.txt)
if(ZV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT ZV_SANITIZE)
    message(FATAL_ERROR "ZV_FUZZ needs clang and ZV_SANITIZE=ON: use scripts/fuzz.sh")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  file(WRITE ${ZV_FUZZ_LIST} "")
endif()

function(zv_add_fuzzer name)
  if(NOT ZV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SEEDS;DICT" "SOURCES;LIBS;DEFINITIONS;ARGS" ${ARGN})
  if(NOT ARG_SOURCES OR NOT ARG_SEEDS)
    message(FATAL_ERROR "zv_add_fuzzer(${name}): SOURCES and SEEDS are required")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz
    AUTOMOC OFF)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/fuzz)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Core)
  target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
  add_dependencies(zv_fuzzers ${name})

  # One line per target: name, seed folder, dictionary (or "-"), options.
  get_filename_component(_seeds ${ARG_SEEDS} ABSOLUTE)
  set(_dict -)
  if(ARG_DICT)
    get_filename_component(_dict ${ARG_DICT} ABSOLUTE)
  endif()
  string(JOIN " " _args ${ARG_ARGS})
  file(APPEND ${ZV_FUZZ_LIST} "${name}\t${_seeds}\t${_dict}\t${_args}\n")
endfunction()

if(ZV_FUZZ)
  add_custom_target(zv_fuzzers)
endif()

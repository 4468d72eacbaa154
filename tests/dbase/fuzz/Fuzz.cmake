# The dBase reader's fuzz target, compiled by clang++ directly from the
# reader's sources (the project builds with g++). Without clang++ the smoke
# test is reported as skipped.
find_program(ZV_CLANGXX clang++)
set(_fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
set(_fuzzer ${_fuzz_dir}/fuzz_dbf_reader)
set(_seeds ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
set(_sources ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_dbf_reader.cpp ${ZV_DBASE_READER_PATHS}
             ${CMAKE_SOURCE_DIR}/src/platform/codepage.cpp)

if(ZV_CLANGXX)
  add_custom_command(
    OUTPUT ${_fuzzer}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_fuzz_dir}
    COMMAND ${ZV_CLANGXX} -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR}/src/dbase -I${CMAKE_SOURCE_DIR}/src/platform
            "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
            "-D$<JOIN:$<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_DEFINITIONS>,;-D>"
            ${_sources}
            $<TARGET_FILE:Qt6::Core>
            -o ${_fuzzer}
    DEPENDS ${_sources}
    COMMAND_EXPAND_LISTS
    VERBATIM
    COMMENT "Building the dBase reader fuzzer with clang++")
  add_custom_target(fuzz_dbf_reader ALL DEPENDS ${_fuzzer})

  # New inputs go to the first corpus folder, in the build tree; the seeds in
  # the source tree are only read. A fixed seed keeps the smoke run repeatable.
  set(_fuzz_args -rss_limit_mb=2048 -malloc_limit_mb=256 -timeout=10 -artifact_prefix=${_fuzz_dir}/)
  file(MAKE_DIRECTORY ${_fuzz_dir}/smoke_corpus ${_fuzz_dir}/corpus)
  add_test(NAME test_dbase_fuzz_smoke
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
            ${_fuzzer} ${_fuzz_args} -seed=1 -max_total_time=5 -print_final_stats=0 ${_fuzz_dir}/smoke_corpus ${_seeds})
  set_tests_properties(test_dbase_fuzz_smoke PROPERTIES TIMEOUT 120)

  # A longer run, not part of the tests: cmake --build <dir> --target fuzz_dbf_reader_long
  add_custom_target(fuzz_dbf_reader_long
    COMMAND ${_fuzzer} ${_fuzz_args} -max_total_time=600 ${_fuzz_dir}/corpus ${_seeds}
    DEPENDS ${_fuzzer}
    USES_TERMINAL
    VERBATIM)
else()
  add_test(NAME test_dbase_fuzz_smoke
    COMMAND ${CMAKE_COMMAND} -E echo "clang++ fehlt: Fuzz-Test übersprungen")
  set_tests_properties(test_dbase_fuzz_smoke PROPERTIES SKIP_REGULAR_EXPRESSION "übersprungen")
endif()

# libFuzzer needs clang while the project builds with g++: the fuzz target is
# compiled by clang++ directly from the engine's sources. Without clang++ the
# smoke test is reported as skipped.
find_program(ZV_CLANGXX clang++)
set(_fuzz_dir ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
set(_fuzzer ${_fuzz_dir}/fuzz_pascal_parser)
set(_seeds ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
# The engine shares the text library's collation and case conversion: its
# archives (built by g++, linked as they are) come after the engine's sources.
set(_fuzz_includes
  "-I$<JOIN:$<TARGET_PROPERTY:zv_pascal,INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>"
  "-I$<JOIN:$<TARGET_PROPERTY:zv_textlogic,INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>")
set(_fuzz_libs
  $<TARGET_FILE:zv_textlogic> $<TARGET_FILE:zv_settings> $<TARGET_FILE:zv_platform>
  $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Core>)

if(ZV_CLANGXX)
  add_custom_command(
    OUTPUT ${_fuzzer}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_fuzz_dir}
    COMMAND ${ZV_CLANGXX} -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined
            ${_fuzz_includes}
            "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
            "-D$<JOIN:$<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_DEFINITIONS>,;-D>"
            ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_pascal_parser.cpp
            ${ZV_PASCAL_SOURCE_PATHS}
            ${_fuzz_libs}
            -o ${_fuzzer}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_pascal_parser.cpp ${ZV_PASCAL_SOURCE_PATHS} zv_textlogic zv_settings zv_platform
    COMMAND_EXPAND_LISTS
    VERBATIM
    COMMENT "Building the script parser fuzzer with clang++")
  add_custom_target(fuzz_pascal_parser ALL DEPENDS ${_fuzzer})

  # New inputs go to the first corpus folder, in the build tree; the seeds in
  # the source tree are only read.
  set(_fuzz_args -rss_limit_mb=2048 -timeout=10 -artifact_prefix=${_fuzz_dir}/)
  file(MAKE_DIRECTORY ${_fuzz_dir}/smoke_corpus ${_fuzz_dir}/corpus)
  add_test(NAME test_scripting_fuzz_smoke
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
            ${_fuzzer} ${_fuzz_args} -seed=20261215 -runs=20000 -max_total_time=30 -print_final_stats=0 ${_fuzz_dir}/smoke_corpus ${_seeds})
  set_tests_properties(test_scripting_fuzz_smoke PROPERTIES TIMEOUT 120)

  # The same entry point that also runs every script that compiles: built
  # and run on demand only (cmake --build <dir> --target fuzz_pascal_run_long).
  add_custom_command(
    OUTPUT ${_fuzz_dir}/fuzz_pascal_run
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_fuzz_dir}
    COMMAND ${ZV_CLANGXX} -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined -DZV_FUZZ_RUN
            ${_fuzz_includes}
            "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>,;-I>"
            "-D$<JOIN:$<TARGET_PROPERTY:Qt6::Core,INTERFACE_COMPILE_DEFINITIONS>,;-D>"
            ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_pascal_parser.cpp
            ${ZV_PASCAL_SOURCE_PATHS}
            ${_fuzz_libs}
            -o ${_fuzz_dir}/fuzz_pascal_run
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_pascal_parser.cpp ${ZV_PASCAL_SOURCE_PATHS} zv_textlogic zv_settings zv_platform
    COMMAND_EXPAND_LISTS
    VERBATIM
    COMMENT "Building the script run fuzzer with clang++")
  add_custom_target(fuzz_pascal_run DEPENDS ${_fuzz_dir}/fuzz_pascal_run)
  add_custom_target(fuzz_pascal_run_long
    COMMAND ${_fuzz_dir}/fuzz_pascal_run ${_fuzz_args} -max_total_time=600 ${_fuzz_dir}/corpus ${_seeds}
    DEPENDS ${_fuzz_dir}/fuzz_pascal_run
    USES_TERMINAL
    VERBATIM)

  # A longer run, not part of the tests: cmake --build <dir> --target fuzz_pascal_parser_long
  add_custom_target(fuzz_pascal_parser_long
    COMMAND ${_fuzzer} ${_fuzz_args} -max_total_time=600 ${_fuzz_dir}/corpus ${_seeds}
    DEPENDS ${_fuzzer}
    USES_TERMINAL
    VERBATIM)
else()
  add_test(NAME test_scripting_fuzz_smoke
    COMMAND ${CMAKE_COMMAND} -E echo "clang++ fehlt: Fuzz-Test übersprungen")
  set_tests_properties(test_scripting_fuzz_smoke PROPERTIES SKIP_REGULAR_EXPRESSION "übersprungen")
endif()

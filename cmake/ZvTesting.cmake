# zv_add_test(<name> [GUI] SOURCES <files...> LIBS <targets...> [TIMEOUT <s>])
# One executable per area of tests; GoogleTest cases inside, run by CTest.
# GUI tests get a QApplication on the offscreen platform, the others a
# QCoreApplication. Every test runs with its own empty HOME and config folder
# so the user's real settings are never touched. Tests without widgets carry
# the label "engine" (scripts/sanitize.sh runs those), the others "gui".
function(zv_add_test name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE zv_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE zv_test_main_core)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    ZV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    ZV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(_home ${CMAKE_BINARY_DIR}/testhome/${name})
  add_test(NAME ${name} COMMAND ${name})
  if(ARG_GUI)
    set(_label gui)
  else()
    set(_label engine)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS ${_label}
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${_home};XDG_CONFIG_HOME=${_home}/.config;XDG_DATA_HOME=${_home}/.local/share;XDG_RUNTIME_DIR=${_home}/run;LC_ALL=C.UTF-8")
  file(MAKE_DIRECTORY ${_home}/.config ${_home}/run)
  # Qt ignores a runtime folder that others may read.
  file(CHMOD ${_home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

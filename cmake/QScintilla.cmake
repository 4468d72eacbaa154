# The editor component: QScintilla from Debian's own source package with our
# patch (scripts/qscintilla/), prepared by scripts/setup.sh and built here as
# a static library. Linked into the program, it can never lose to the
# system's shared copy at run time; the objects stay in the build folder, so
# a second build does not compile it again.
set(ZV_QSCINTILLA_DIR "${PROJECT_SOURCE_DIR}/.deps/qscintilla2/source" CACHE PATH
  "QScintilla source prepared by scripts/qscintilla/fetch_source.sh")
set(_qsci ${ZV_QSCINTILLA_DIR})
if(NOT EXISTS "${_qsci}/.zv-patched")
  message(FATAL_ERROR "The patched QScintilla source is missing in ${_qsci}: run scripts/setup.sh")
endif()
file(READ "${_qsci}/.zv-debian-version" ZV_QSCINTILLA_SOURCE_VERSION)
string(STRIP "${ZV_QSCINTILLA_SOURCE_VERSION}" ZV_QSCINTILLA_SOURCE_VERSION)
# A patch applied again changes the stamp: configure again, the sources with it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_qsci}/.zv-patched")

file(GLOB _qsci_sources CONFIGURE_DEPENDS
  "${_qsci}/src/*.cpp" "${_qsci}/scintilla/src/*.cpp" "${_qsci}/scintilla/lexlib/*.cpp"
  "${_qsci}/scintilla/lexers/*.cpp")
# Only for macOS, and the Lua-based lexer that the distribution leaves out too.
list(FILTER _qsci_sources EXCLUDE REGEX "/(MacPasteboardMime|LexLPeg)\\.cpp$")
# AUTOMOC finds the Q_OBJECT headers only among the target's own files.
file(GLOB _qsci_headers "${_qsci}/src/Qsci/*.h" "${_qsci}/src/*.h")

add_library(zv_qscintilla STATIC ${_qsci_sources} ${_qsci_headers})
set_target_properties(zv_qscintilla PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
target_include_directories(zv_qscintilla
  PUBLIC "${_qsci}/src"
  PRIVATE "${_qsci}/scintilla/include" "${_qsci}/scintilla/lexlib" "${_qsci}/scintilla/src")
target_compile_definitions(zv_qscintilla PRIVATE SCINTILLA_QT SCI_LEXER INCLUDE_DEPRECATED_FEATURES
  ZV_QSCINTILLA_SOURCE_VERSION="${ZV_QSCINTILLA_SOURCE_VERSION}")
# Their code, their warnings: our -Wall -Wextra stays for our own code.
target_compile_options(zv_qscintilla PRIVATE -w)
target_link_libraries(zv_qscintilla PUBLIC Qt6::Widgets Qt6::PrintSupport)
add_library(QScintilla::QScintilla ALIAS zv_qscintilla)

# Installs the desktop component into a fresh folder and validates the entry
# and the AppStream metadata with the distribution's own checkers. A missing
# checker is a failure: scripts/setup.sh installs both.
# Arguments: BUILD_DIR, INSTALL_DIR.
file(REMOVE_RECURSE ${INSTALL_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${INSTALL_DIR} --component desktop
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}")
endif()

set(share ${INSTALL_DIR}/share)
set(entry ${share}/applications/example.zevrin.zevrinPad3.desktop)
set(metainfo ${share}/metainfo/example.zevrin.zevrinPad3.metainfo.xml)
set(expected ${entry} ${metainfo} ${share}/icons/hicolor/scalable/apps/zevrinpad3.svg)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected ${share}/icons/hicolor/${size}x${size}/apps/zevrinpad3.png)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(STRINGS ${entry} exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=zvpad3 %F")
  message(FATAL_ERROR "the entry must open every file it is given: ${exec}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  message(FATAL_ERROR "desktop-file-validate or appstreamcli is missing: run scripts/setup.sh")
endif()

# Hints are advice; errors and warnings fail.
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${entry} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "(error|warning):")
  message(FATAL_ERROR "desktop-file-validate:\n${out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfo} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate:\n${out}")
endif()

# The Windows build made on Linux (cmake/toolchain-mingw-w64.cmake): its tests
# run under Wine, each Windows program started by tools/windows/wine_run.sh
# in a Wine prefix of the build's own, set up on first use.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX))
  set(ORBELIN_WINE_DRIVE "")
  return()
endif()

# Wine shows the Linux root as drive Z:, so a build path becomes Z:/... for
# the programs that run under it.
set(ORBELIN_WINE_DRIVE "Z:")
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(ORBELIN_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  if(ORBELIN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/windows/wine_run.sh ${ORBELIN_WINE}
                                      ${CMAKE_BINARY_DIR}/wine-prefix)
  else()
    message(STATUS "Wine not found: the Windows tests are built but not registered")
  endif()
endif()

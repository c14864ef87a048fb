# Cross-compiles the cores, the command-line tools and their tests for 64-bit
# Windows with Debian's MinGW-w64 (packages g++-mingw-w64-x86-64-posix and
# mingw-w64-x86-64-dev). The posix thread model gives the C++ library its
# std::mutex; everything is linked statically, so each .exe runs on its own
# (and under Wine) without the compiler's DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORBELIN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORBELIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORBELIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ORBELIN_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ORBELIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, g++-mingw-w64-x86-64-posix). Programs built with it run under wine64
# through scripts/wine, which keeps a Wine prefix of its own in the build
# tree. Used by scripts/test-windows-core, and by scripts/build-windows for
# Qt and the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# GoogleTest for Windows is found through GTest_DIR; Qt for Windows through
# the qt.toolchain.cmake of its prefix, which chain-loads this file.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine)

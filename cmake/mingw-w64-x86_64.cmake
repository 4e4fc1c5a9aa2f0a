# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model,
# which std::mutex and std::thread need). Programs link statically so that
# they run under Wine, or on a bare Windows, without the MinGW DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest runs the cross-built tests through Wine when it is installed. Debian
# keeps the wine64 loader beside its libraries rather than on PATH.
find_program(CADENZOR_WINE64 NAMES wine64
  PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine NO_CMAKE_FIND_ROOT_PATH)
if(CADENZOR_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CADENZOR_WINE64})
endif()

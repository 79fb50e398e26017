# Cross-compiling the 32-bit Windows DLL with mingw-w64 (Debian package
# g++-mingw-w64-i686):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(KORVU_MINGW_PREFIX i686-w64-mingw32)
# Debian ships a -win32 and a -posix threading variant; either will do, as
# the engine starts no threads.
find_program(CMAKE_CXX_COMPILER NAMES ${KORVU_MINGW_PREFIX}-g++-win32 ${KORVU_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${KORVU_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVU_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# GCC 12 reports false array-bounds, overflow and overlap warnings inside its
# own standard library headers for 32-bit targets; keep them as warnings.
set(CMAKE_CXX_FLAGS_INIT "-Wno-error=array-bounds -Wno-error=stringop-overflow -Wno-error=restrict")

# Cross-compiles the Windows programs on Debian with mingw-w64 (the -posix
# compilers: std::thread and std::mutex need their thread model) and runs the
# built tests through Wine. Every program is linked statically, so it imports
# only the system's own DLLs.
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELVA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELVA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELVA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VELVA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELVA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Built tests (gtest discovery included) run under Wine. scripts/test-windows
# gives it a prefix and a server of its own before it builds; a build by hand
# needs the same (see there), or the discovery waits for Wine's server. Debian's loader for 64-bit programs sits
# outside PATH; the `wine` script in PATH reaches it too, with a warning about
# 32-bit support on every start.
find_program(VELVA_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELVA_WINE})

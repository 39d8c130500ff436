# The Windows tree (cross-built with mingw-w64): only what exists for it here.
# GoogleTest is built from the sources of Debian's googletest package; FLTK,
# FreeType, fontconfig, libpng, PAM and Google Benchmark have no mingw build on
# Debian, so the targets that need them are left out of this tree (each folder
# says which and why).
set(VELVA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the Windows tree")
if(NOT EXISTS ${VELVA_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${VELVA_GTEST_SOURCE}: install the package googletest")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its own CMake file also names the targets GTest::gtest and GTest::gtest_main.
add_subdirectory(${VELVA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# The benchmarks need Google Benchmark.
set(VELVA_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)

# Every outside library comes from a Debian package installed by scripts/install-deps.
find_package(Threads REQUIRED)
if(WIN32)
  include(VelvaWindowsDeps)
else()
  find_package(PkgConfig REQUIRED)
  find_package(GTest REQUIRED)
  find_package(ZLIB REQUIRED)
  find_package(PNG REQUIRED)
  find_package(Freetype REQUIRED)
  find_package(Fontconfig REQUIRED)
  include(VelvaFltk)   # targets fltk, fltk_images
  pkg_check_modules(PAM REQUIRED IMPORTED_TARGET pam)
  if(VELVA_BENCH)
    find_package(benchmark REQUIRED)
  endif()
endif()
include(GoogleTest)
# The JavaScript engine of the installation scripts, compiled into the
# programs from the sources duktape-dev ships (no libduktape.so at run time).
add_library(velva_duktape STATIC /usr/share/duktape/duktape.c)
target_include_directories(velva_duktape SYSTEM PUBLIC /usr/share/duktape)
# Compiled for size: installation scripts are a few lines, the programs a download.
target_compile_options(velva_duktape PRIVATE -w -Os)
if(NOT WIN32)
  target_link_libraries(velva_duktape PUBLIC m)
endif()

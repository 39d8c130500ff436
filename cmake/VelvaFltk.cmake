# FLTK from the Debian development package, found by its headers and static
# libraries. FLTK's own CMake package file is not used: it refers to the
# `fluid` program, which Debian ships only as a recommended package, so a
# machine without it could not configure. Linking FLTK statically also keeps
# the installed programs free of a dependency that desktops do not carry.
find_path(FLTK_INCLUDE_DIR FL/Fl.H REQUIRED)
find_library(FLTK_LIBRARY NAMES libfltk.a REQUIRED)
find_library(FLTK_IMAGES_LIBRARY NAMES libfltk_images.a REQUIRED)
find_library(VELVA_JPEG_STATIC NAMES libjpeg.a REQUIRED)
find_package(X11 REQUIRED COMPONENTS Xext Xft Xrender Xinerama Xfixes Xcursor)

if(NOT TARGET fltk)
  add_library(fltk STATIC IMPORTED GLOBAL)
  set_target_properties(fltk PROPERTIES
    IMPORTED_LOCATION ${FLTK_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${FLTK_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES
      "X11::Xrender;X11::Xcursor;X11::Xfixes;X11::Xext;X11::Xft;Fontconfig::Fontconfig;X11::Xinerama;X11::X11;Threads::Threads;m;${CMAKE_DL_LIBS}")

  # Pictures for the installer's windows: PNG and JPEG readers (JPEG linked
  # statically as well: it is not part of every desktop).
  add_library(fltk_images STATIC IMPORTED GLOBAL)
  set_target_properties(fltk_images PROPERTIES
    IMPORTED_LOCATION ${FLTK_IMAGES_LIBRARY}
    INTERFACE_LINK_LIBRARIES "fltk;PNG::PNG;ZLIB::ZLIB;${VELVA_JPEG_STATIC}")
endif()

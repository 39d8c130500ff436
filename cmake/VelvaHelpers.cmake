# Adds every direct sub-folder of DIR that has a CMakeLists.txt, in name order,
# so a new module only needs its own CMakeLists.txt. Folders named in
# VELVA_LEFT_OUT_FOLDERS (relative to the source root) are skipped.
function(velva_add_subdirs dir)
  if(dir IN_LIST VELVA_LEFT_OUT_FOLDERS)
    message(STATUS "Left out of this tree: ${dir}")
    return()
  endif()
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
    return()
  endif()
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child})
      velva_add_subdirs(${dir}/${child})
    endif()
  endforeach()
endfunction()

# velva_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [GUI])
# One GoogleTest executable registered with CTest; GUI tests need an X display
# (scripts/test runs everything under xvfb-run when there is none).
function(velva_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    VELVA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    VELVA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # GUI tests share one X server and its pointer: they run one at a time.
  set(labels unit)
  set(serial FALSE)
  if(T_GUI)
    set(labels gui)
    set(serial TRUE)
  endif()
  # In the fuzz tree (sanitizers) the tests are built, not run: their list is
  # read when CTest runs, not after every link.
  set(discovery POST_BUILD)
  if(VELVA_FUZZ)
    set(discovery PRE_TEST)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${discovery}
                       PROPERTIES TIMEOUT 300 LABELS "${labels}" RUN_SERIAL ${serial})
endfunction()

# velva_fuzz(NAME SOURCES a.cpp LIBS lib1): a libFuzzer executable (VELVA_FUZZ builds only).
function(velva_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()

# velva_add_line_table(TARGET)
# Writes $<TARGET_FILE:target>.lines after each link of `target`. In a cross
# build the tool runs through CMAKE_CROSSCOMPILING_EMULATOR (wine). Relative
# source names are taken from the build folder, where Ninja runs the compiler.
function(velva_add_line_table target)
  set(program $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJDUMP} --dwarf=decodedline ${program} > ${program}.decodedline
    COMMAND velva_line_table ${program} ${program}.decodedline ${program}.lines ${CMAKE_SOURCE_DIR}
            ${CMAKE_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${program}.decodedline
    COMMENT "Line table of ${target}")
  add_dependencies(${target} velva_line_table)
endfunction()

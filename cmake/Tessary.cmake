# tessary_library(NAME DIR <folder> [DEPS targets...] [PRIVATE_DEPS targets...])
# Builds every .cpp below <folder> into a library whose include root is the project root, so headers
# are included as "platform/base/Log.h", "kernel/app/App.h" and so on. Libraries are static unless
# TESSARY_SHARED_LIBS is on (the sanitizer build: each test program would otherwise carry its own
# copy of every instrumented layer, about a gigabyte apiece).
function(tessary_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
  if(srcs)
    add_library(${name} ${TESSARY_LIBRARY_KIND} ${srcs} ${hdrs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tessary_test(NAME [DIR folder] DEPS targets...)
# One GoogleTest executable from every .cpp below the folder, registered with CTest test by test.
function(tessary_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TESSARY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
function(tessary_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tessary_window_test(NAME TARGET <test executable> FILTER <gtest filter>)
# Runs the window tests of an executable once more on a virtual display (xvfb-run). They must run
# there: a missing xvfb-run, a test that skips itself or a filter that selects nothing fails the
# entry (scripts/setup installs xvfb and xauth). The X11 and D-Bus libraries that SDL's video
# start-up loads keep a few allocations to the end of the process, so leak checking is off for this
# run alone (the offscreen tests cover the same drawing code with leak checking on). The entries
# share a resource lock: two `xvfb-run -a` started together can race for a display number.
function(tessary_window_test name)
  cmake_parse_arguments(ARG "" "TARGET;FILTER" "" ${ARGN})
  find_program(TESSARY_XVFB_RUN xvfb-run)
  if(TESSARY_XVFB_RUN)
    add_test(NAME ${name}
             COMMAND ${TESSARY_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                     $<TARGET_FILE:${ARG_TARGET}> --gtest_filter=${ARG_FILTER})
    set_tests_properties(${name} PROPERTIES
      RESOURCE_LOCK xvfb TIMEOUT 120
      ENVIRONMENT "TESSARY_REQUIRE_DISPLAY=1;ASAN_OPTIONS=detect_leaks=0"
      FAIL_REGULAR_EXPRESSION "Running 0 tests;\\[  SKIPPED \\]")
  else()
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -E echo
                     "xvfb-run was not found: the window tests (${ARG_FILTER}) need a virtual display; scripts/setup installs xvfb and xauth")
    set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "xvfb-run was not found")
  endif()
endfunction()

# Build helpers shared by every folder.
#
#   velkaro_library(<target> [DIRS <folder>...] [FILES <file>...] [EXCLUDE <file>...]
#                   [LIBS <lib>...] [PRIVATE_LIBS <lib>...]
#                   [DESKTOP <file>...] [DESKTOP_LIBS <lib>...] [WEB_LIBS <lib>...])
#       A static library of every .cpp under the given folders and of the given files
#       (default: every .cpp under the current folder), less the EXCLUDE files.
#       LIBS are the libraries its headers need, handed on to whoever links it;
#       PRIVATE_LIBS only its sources use (outside libraries wrapped by a platform library).
#       A facility the browser does things its own way for has two sources: the DESKTOP
#       files (and DESKTOP_LIBS) only in the desktop build, every *Web.cpp file (and
#       WEB_LIBS) only in the web build.
#       Platform libraries are named platform_<lib>, game libraries game_<folder>.
#       Headers are included relative to platform/ or src/: "runtime/Clock.h", "core/logger/Log.h";
#       a library under platform/ sees platform/ only, one under src/ sees src/ and, through
#       what it links, platform/. scripts/check-floors keeps the floors of src/ apart.
#   velkaro_small_when_optimised(<target>)
#       An optimised desktop build compiles the target for size (-Os) rather
#       than speed: for code that runs on a player's taps and the server's
#       replies, never in every frame, where the bytes installed count more.
#   velkaro_test(<target> SOURCES <file>... [LIBS <lib>...])
#       A GoogleTest executable registered with ctest, run headless.
#       SOURCES may be GLOB to take every .cpp under the current folder.
#   velkaro_bench(<target> SOURCES <file>... [LIBS <lib>...])
#       A Google Benchmark program in bin/.

set(VELKARO_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# The dev preset turns warnings into errors on our own code, so a warning
# is fixed when it appears, not found later in a long log.
option(VELKARO_WERROR "Treat compiler warnings in our own code as errors" OFF)
if(VELKARO_WERROR)
  list(APPEND VELKARO_WARNINGS -Werror)
endif()

function(velkaro_apply_common target)
  target_compile_options(${target} PRIVATE ${VELKARO_WARNINGS})
  target_compile_features(${target} PUBLIC cxx_std_20)
  if(VELKARO_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

function(velkaro_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;FILES;EXCLUDE;LIBS;PRIVATE_LIBS;DESKTOP;DESKTOP_LIBS;WEB_LIBS" ${ARGN})
  if(NOT ARG_DIRS AND NOT ARG_FILES)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources)
  foreach(dir ${ARG_DIRS})
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file ${ARG_FILES})
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${file})
  endforeach()
  if(VELKARO_WEB)
    list(APPEND ARG_EXCLUDE ${ARG_DESKTOP})
    list(APPEND ARG_PRIVATE_LIBS ${ARG_WEB_LIBS})
  else()
    list(FILTER sources EXCLUDE REGEX "Web\\.cpp$")
    list(APPEND ARG_PRIVATE_LIBS ${ARG_DESKTOP_LIBS})
  endif()
  foreach(file ${ARG_EXCLUDE})
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    list(REMOVE_ITEM sources ${file})
  endforeach()
  file(RELATIVE_PATH where ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(where MATCHES "^platform(/|$)")
    set(root ${PROJECT_SOURCE_DIR}/platform)
  else()
    set(root ${PROJECT_SOURCE_DIR}/src)
  endif()
  if(NOT sources)
    # Headers only (or no sources at all): an interface target others can still link.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS} ${ARG_PRIVATE_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  velkaro_apply_common(${target})
endfunction()

# The environment of every test: no window system, no sound card.
set(VELKARO_TEST_ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")

function(velkaro_small_when_optimised target)
  if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT VELKARO_WEB)
    target_compile_options(${target} PRIVATE -Os)
  endif()
endfunction()

# Kinds of tests, as ctest labels beside the program's own name, so that a quick
# loop leaves out what is slow by nature: `ctest --preset fast` (or
# `-LE 'road|harness|render|generator'`).
#   road       the whole program driven through its window or its scripts
#   harness    a program killed at random instants, then its saves checked
#   render     pictures drawn with a GL context and looked at
#   generator  the content generator run whole
#   dormant    code that nothing in the game creates, kept working with its
#              tests (ARCHITECTURE.md lists it)
# A program's tests take the kind given as KIND; within any program a test
# named like "*Render*" is a render test, and KIND_TESTS <kind> <regex> ...
# gives further kinds by test name.
set(VELKARO_RENDER_TESTS "Render")

function(velkaro_test target)
  # TIMEOUT: seconds a test of the target may take (120 unless given).
  cmake_parse_arguments(ARG "" "TIMEOUT;KIND" "SOURCES;LIBS;KIND_TESTS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(ARG_SOURCES STREQUAL "GLOB")
    file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT ARG_SOURCES)
      return()
    endif()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE VELKARO_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                               VELKARO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  velkaro_apply_common(${target})
  # A test that skips itself (no GPU context, say) shows as skipped, not as passed.
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    TEST_LIST ${target}_TESTS
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} SKIP_REGULAR_EXPRESSION "[[]  SKIPPED ")
  # Every test runs without a window or a sound card. The discovery passes its
  # PROPERTIES on as loose words, which cuts a list such as the environment
  # after its first variable, so the environment is set by a file of our own
  # that ctest reads after the discovered tests, on the list they leave.
  # Each test is labelled with its program's name, so `ctest -L test_backend`
  # runs one program's tests (a build of only some programs runs just those),
  # and with its kinds (above).
  set(kind_rules "")
  set(rules render "${VELKARO_RENDER_TESTS}" ${ARG_KIND_TESTS})
  list(LENGTH rules count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET rules ${i} kind)
    list(GET rules ${j} pattern)
    string(APPEND kind_rules "    if(test MATCHES \"${pattern}\")\n      list(APPEND labels ${kind})\n    endif()\n")
  endforeach()
  set(environment_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
  file(WRITE "${environment_file}"
    "foreach(test IN LISTS ${target}_TESTS)\n"
    "    set(labels ${target} ${ARG_KIND})\n"
    "${kind_rules}"
    "    set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${VELKARO_TEST_ENVIRONMENT}\" LABELS \"\${labels}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${environment_file}")
endfunction()

function(velkaro_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  velkaro_apply_common(${target})
endfunction()

# Adds every direct subfolder of <parent> that has a CMakeLists.txt, in name order.
function(velkaro_add_subdirectories parent)
  file(GLOB children RELATIVE ${PROJECT_SOURCE_DIR}/${parent} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${parent}/${child}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${parent}/${child} ${PROJECT_BINARY_DIR}/${parent}/${child})
    endif()
  endforeach()
endfunction()

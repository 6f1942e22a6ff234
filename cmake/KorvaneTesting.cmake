# korvane_add_test(<name> SOURCES ... [LIBS ...] [LABELS unit|window|gl|vulkan|concurrency ...] [OPTIMIZED])
#
# One GoogleTest binary; each of its suites becomes a CTest test of its own, <name>/<suite>, so that
# the tests run in parallel.
# Labels say what a test needs: unit (nothing), window (a display), gl (an OpenGL driver),
# vulkan (a Vulkan device); concurrency marks binaries whose code is shared between threads, the
# only ones the ThreadSanitizer tree (KORVANE_SANITIZE_THREAD) builds and runs.
#
# Each binary is also run whole as the test Shuffled.<name>: every case in one process, in a random
# order drawn anew each run, so that a case depending on what another left behind fails. GoogleTest
# prints the seed; GTEST_RANDOM_SEED=<seed> repeats that order.
find_package(GTest REQUIRED)

# The exit status of a test binary whose cases were all skipped (tests/support/SkippedExitStatus.cpp).
set(KORVANE_TEST_SKIPPED_EXIT 77)

# What every test runs with. No session bus: with a display but no bus (Xvfb, CI) libdbus tries to
# autolaunch one for SDL's start-up and leaks its read buffer when that fails, and LeakSanitizer then
# symbolizes the whole process to match the suppression, seconds per test. Tests also have no
# business with the desktop's bus.
set(KORVANE_TEST_ENVIRONMENT "DBUS_SESSION_BUS_ADDRESS=disabled:")

# The tests' own code (test files, fixtures, the helpers in tests/support) compiles without
# optimisation in the sanitizer trees, the layers they test as the tree is configured. With the
# sanitizers' checks, -O1 took three to four times as long to compile a test source as -O0, most of
# the test tree's build, while the tests spend their time in the layers' code. For the same reason
# AddressSanitizer checks the tests' own memory accesses through calls into its runtime instead of
# inline code: the same checks, a sixth less compile time of a test source. The layers keep the
# inline checks: with calls there too, the tests took longer than the build saved.
set(_korvane_test_code_flags "")
if(KORVANE_SANITIZE OR KORVANE_SANITIZE_THREAD)
  set(_korvane_test_code_flags -O0)
endif()
if(KORVANE_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND _korvane_test_code_flags --param=asan-instrumentation-with-call-threshold=0)
endif()
set(KORVANE_TEST_CODE_FLAGS "${_korvane_test_code_flags}" CACHE STRING
  "Compile options of the tests' own code, after the tree's own (default in the sanitizer trees: -O0, and checks through calls under AddressSanitizer)")

# korvane_test_code(<target>): marks the target's sources as the tests' own code.
function(korvane_test_code target)
  target_compile_options(${target} PRIVATE ${KORVANE_TEST_CODE_FLAGS})
endfunction()

# The headers nearly every test source includes, GoogleTest's and the standard library's, parsed
# once per tree: a test binary's unity groups and single files take them from one precompiled header
# (they are a fifth of the compile time of a test source at -O0). Only headers from outside the
# project, so that a change to the project's own headers rebuilds no more than it did.
option(KORVANE_TEST_PCH "Precompile the headers most test sources include" ${KORVANE_UNITY_BUILD})
set(KORVANE_TEST_PCH_HEADERS
  <gtest/gtest.h> <algorithm> <array> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <optional> <stdexcept> <string> <thread> <utility>
  <vector>)
if(KORVANE_TEST_PCH)
  # The header's owner: built with exactly the options of a test binary, which is what GCC checks
  # before it takes a precompiled header.
  add_executable(korvane_test_pch ${PROJECT_SOURCE_DIR}/tests/support/PrecompiledHeaders.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/PrecompiledHeadersC.c)
  target_link_libraries(korvane_test_pch PRIVATE GTest::gtest_main)
  korvane_test_code(korvane_test_pch)
  # The C sources some test binaries have take a header of their own: the C library's, which they
  # include anyway.
  set(_headers "$<$<COMPILE_LANGUAGE:C>:<stddef.h$<ANGLE-R>;<stdint.h$<ANGLE-R>;<string.h$<ANGLE-R>>")
  foreach(_header ${KORVANE_TEST_PCH_HEADERS})
    string(REPLACE ">" "$<ANGLE-R>" _header "${_header}")
    list(APPEND _headers "$<$<COMPILE_LANGUAGE:CXX>:${_header}>")
  endforeach()
  target_precompile_headers(korvane_test_pch PRIVATE ${_headers})
endif()

# Everything the ThreadSanitizer run needs: scripts/test builds only this target in that tree.
add_custom_target(korvane_concurrency_tests)

function(korvane_add_test name)
  cmake_parse_arguments(T "OPTIMIZED" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  # The ThreadSanitizer tree defines every binary (a group may set more on its target) but builds
  # only the concurrency ones.
  if(KORVANE_SANITIZE_THREAD AND NOT "concurrency" IN_LIST T_LABELS)
    set(_exclude EXCLUDE_FROM_ALL)
  else()
    set(_exclude "")
  endif()
  add_executable(${name} ${_exclude} ${T_SOURCES})
  # Grouped for the unity build by korvane_share_test_sources, once every binary is known.
  set_property(GLOBAL APPEND PROPERTY KORVANE_TEST_TARGETS ${name})
  # OPTIMIZED: a binary whose tests do much of their work in their own code (the JSON library's
  # header code above all) keeps the tree's optimisation, and so compiles without the shared
  # precompiled header, which GCC takes only at the options it was made with.
  if(NOT T_OPTIMIZED)
    korvane_test_code(${name})
    if(KORVANE_TEST_PCH)
      target_precompile_headers(${name} REUSE_FROM korvane_test_pch)
    endif()
  endif()
  if("concurrency" IN_LIST T_LABELS)
    add_dependencies(korvane_concurrency_tests ${name})
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} korvane_test_support korvane_keep_modules korvane_skipped_exit_status GTest::gmock GTest::gtest_main korvane_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  # Every run of the binary, the listing of its cases, each suite's and the Shuffled one, passes only
  # if GoogleTest reached its end without a failure: a case that ended the process itself, with 0 or
  # the skipped status, would pass the cases after it unrun. The runner is the one around the binary
  # itself, so that each run of it, a run again below included, is judged on its own.
  set(_emulator ${PROJECT_SOURCE_DIR}/tests/support/run-to-the-end)
  if(KORVANE_SANITIZE)
    # LeakSanitizer's tracer can crash at the exit of a process that loaded a GPU driver, after its
    # tests passed; such a run is run again (a failure of the tests stands).
    list(PREPEND _emulator ${PROJECT_SOURCE_DIR}/tests/sanitizers/rerun-after-tracer-crash)
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${_emulator}")
  # Each suite of the binary is a test of its own, <name>/<suite>. The cases are listed when the
  # binary is linked, in parallel with the rest of the build; listed before the tests instead, CTest
  # lists every binary one after the other while the cores wait.
  # The properties are set when CTest reads the list (the include file below), so that a change of
  # them needs no new link.
  set(_properties "LABELS [==[${T_LABELS}]==] TIMEOUT 900 SKIP_RETURN_CODE ${KORVANE_TEST_SKIPPED_EXIT}")
  string(APPEND _properties " ENVIRONMENT [==[${KORVANE_TEST_ENVIRONMENT}]==]")
  if(KORVANE_SANITIZE)
    # Leaks are looked for once a binary, in its Shuffled run below, which runs every case: the
    # exit scan of all the sanitized libraries' data took half of a process's own start and end.
    string(APPEND _properties " ENVIRONMENT_MODIFICATION [==[ASAN_OPTIONS=string_append::detect_leaks=0]==]")
  endif()
  set(_ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
      -D TEST_BINARY=${name}
      -D TEST_EXECUTABLE=$<TARGET_FILE:${name}>
      "-DTEST_EMULATOR=${_emulator}"
      -D TEST_WORKING_DIR=${PROJECT_BINARY_DIR}/tests
      -D CTEST_FILE=${_ctest_file}
      -P ${PROJECT_SOURCE_DIR}/cmake/KorvaneSuiteTests.cmake
    BYPRODUCTS ${_ctest_file}
    VERBATIM)
  # A binary not built (the ThreadSanitizer tree builds only the concurrency ones) has a test that
  # says so, without labels, so that a run by label leaves it out.
  set(_include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${_include_file}
    "if(EXISTS [==[${_ctest_file}]==])\n  include([==[${_ctest_file}]==])\n"
    "  if(${name}_SUITES)\n    set_tests_properties(\${${name}_SUITES} PROPERTIES ${_properties})\n  endif()\n"
    "else()\n  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include_file})

  if(NOT KORVANE_SANITIZE_THREAD)
    set(_shuffled_labels ${T_LABELS})
    list(REMOVE_ITEM _shuffled_labels concurrency)
    add_test(NAME Shuffled.${name} COMMAND ${name} --gtest_shuffle
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    # Each runs a whole binary, the longest tests of the suite: a high cost starts them first,
    # so that on a fresh tree (no timings from an earlier run yet) none of them is left to run alone
    # at the end.
    set_tests_properties(Shuffled.${name} PROPERTIES LABELS "${_shuffled_labels};shuffled" TIMEOUT 900
      ENVIRONMENT "${KORVANE_TEST_ENVIRONMENT}" COST 1000 SKIP_RETURN_CODE ${KORVANE_TEST_SKIPPED_EXIT})
  endif()
endfunction()

# korvane_share_test_sources(): called once every test binary is defined. A source that several
# binaries compile with the same options (the shared fixtures: the game's fixture alone was compiled
# in 166 binaries) is compiled once into an object library whose objects those binaries link; then
# each binary's own sources are grouped for the unity build.
function(korvane_share_test_sources)
  get_property(_targets GLOBAL PROPERTY KORVANE_TEST_TARGETS)
  set(_keys "")
  foreach(_target ${_targets})
    get_target_property(_dir ${_target} SOURCE_DIR)
    get_target_property(_sources ${_target} SOURCES)
    # The options a source is compiled with in this binary; only binaries that agree on all of them
    # share its object.
    set(_signature "")
    foreach(_property COMPILE_OPTIONS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES PRECOMPILE_HEADERS_REUSE_FROM)
      get_target_property(_value ${_target} ${_property})
      string(APPEND _signature "${_property}=${_value};")
    endforeach()
    string(MD5 _signature "${_signature}")
    foreach(_source ${_sources})
      if(NOT _source MATCHES "\\.(cpp|cc|cxx)$")
        continue()
      endif()
      get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${_dir})
      # A source with properties of its own is compiled as its binary says.
      get_source_file_property(_options ${_path} TARGET_DIRECTORY ${_target} COMPILE_OPTIONS)
      get_source_file_property(_definitions ${_path} TARGET_DIRECTORY ${_target} COMPILE_DEFINITIONS)
      if(_options OR _definitions)
        continue()
      endif()
      string(MD5 _key "${_path}|${_signature}")
      set_property(GLOBAL APPEND PROPERTY KORVANE_SHARED_${_key}_USERS "${_target}|${_source}")
      set_property(GLOBAL PROPERTY KORVANE_SHARED_${_key}_PATH ${_path})
      list(APPEND _keys ${_key})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES _keys)
  foreach(_key ${_keys})
    get_property(_users GLOBAL PROPERTY KORVANE_SHARED_${_key}_USERS)
    list(LENGTH _users _count)
    if(_count LESS 2)
      continue()
    endif()
    get_property(_path GLOBAL PROPERTY KORVANE_SHARED_${_key}_PATH)
    get_filename_component(_stem ${_path} NAME_WE)
    string(SUBSTRING ${_key} 0 8 _short)
    set(_library korvane_shared_${_stem}_${_short})
    # Built only for a binary that links it (the ThreadSanitizer tree builds a few).
    add_library(${_library} OBJECT EXCLUDE_FROM_ALL ${_path})
    list(GET _users 0 _first)
    string(REGEX REPLACE "\\|.*$" "" _first ${_first})
    foreach(_property COMPILE_OPTIONS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES)
      get_target_property(_value ${_first} ${_property})
      if(_value)
        set_property(TARGET ${_library} PROPERTY ${_property} "${_value}")
      else()
        set_property(TARGET ${_library} PROPERTY ${_property} "")
      endif()
    endforeach()
    # Position-independent as an executable's code, not a library's: the objects go into
    # executables, and the shared precompiled header was made for an executable.
    if(CMAKE_POSITION_INDEPENDENT_CODE)
      set_property(TARGET ${_library} PROPERTY POSITION_INDEPENDENT_CODE OFF)
      target_compile_options(${_library} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    endif()
    # The first binary's libraries: it compiled this source with their headers.
    get_target_property(_libraries ${_first} LINK_LIBRARIES)
    target_link_libraries(${_library} PRIVATE ${_libraries})
    get_target_property(_pch ${_first} PRECOMPILE_HEADERS_REUSE_FROM)
    if(_pch)
      target_precompile_headers(${_library} REUSE_FROM ${_pch})
    endif()
    korvane_standalone_syntax(${_library})
    foreach(_user ${_users})
      string(REGEX REPLACE "\\|.*$" "" _target "${_user}")
      string(REGEX REPLACE "^[^|]*\\|" "" _source "${_user}")
      get_target_property(_sources ${_target} SOURCES)
      list(REMOVE_ITEM _sources "${_source}")
      list(APPEND _sources "$<TARGET_OBJECTS:${_library}>")
      set_property(TARGET ${_target} PROPERTY SOURCES "${_sources}")
    endforeach()
  endforeach()
  foreach(_target ${_targets})
    korvane_unity_build(${_target})
    korvane_standalone_syntax(${_target})
  endforeach()
endfunction()

# Run as a script (cmake -P) after a test binary is linked: lists its cases and writes the CTest file
# that makes each of its suites one test, <binary>/<suite>, run as --gtest_filter=<suite>.*.
#
#   TEST_BINARY      the binary's target name, the first part of each test's name
#   TEST_EXECUTABLE  the binary
#   TEST_EMULATOR    the programs the binary runs under, a list (may be empty)
#   TEST_WORKING_DIR the tests' working directory
#   CTEST_FILE       the file to write; it lists the tests in <binary>_SUITES, for the caller to set
#                    their properties
#
# One process per suite instead of one per case: starting a sanitized test binary (loading and
# relocating the layers' libraries, registering their globals) cost more than most cases take.

set(_command ${TEST_EMULATOR} ${TEST_EXECUTABLE})
execute_process(
  COMMAND ${_command} --gtest_list_tests
  WORKING_DIRECTORY ${TEST_WORKING_DIR}
  TIMEOUT 60
  OUTPUT_VARIABLE _listing
  ERROR_VARIABLE _errors
  RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  file(REMOVE ${CTEST_FILE})
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${_result}):\n${_listing}\n${_errors}")
endif()

# One list element a line. A semicolon or a square bracket (in a printed parameter value, say)
# would split or join the lines as CMake reads a list: each stands in as a control character.
string(ASCII 1 _semicolon)
string(ASCII 2 _open)
string(ASCII 3 _close)
string(REPLACE ";" "${_semicolon}" _listing "${_listing}")
string(REPLACE "[" "${_open}" _listing "${_listing}")
string(REPLACE "]" "${_close}" _listing "${_listing}")
string(REPLACE "\n" ";" _lines "${_listing}")
# A suite's line ends with its dot (for typed suites, then a comment naming the type); its cases
# follow indented by two spaces (parameterised ones with a comment naming the value). Every such line
# counts, whatever its name holds, so that no suite is left out unseen. GoogleTest's own check that
# every parameterised suite is instantiated is a case of its suite GoogleTestVerification, named
# UninstantiatedParameterizedTestSuite<Suite>.
set(_suites "")
set(_counts "")
set(_suite "")
foreach(_line IN LISTS _lines ITEMS "")
  if(_line MATCHES "^  [^ ]")
    if(NOT _suite STREQUAL "" AND NOT _line MATCHES "^  DISABLED_")
      math(EXPR _count "${_count} + 1")
    endif()
    continue()
  endif()
  # Any other line ends the suite before it (a line of the program's own output among them). A
  # suite whose every case is disabled runs nothing, and has no test.
  if(NOT _suite STREQUAL "" AND _count GREATER 0)
    list(APPEND _suites "${_suite}")
    list(APPEND _counts ${_count})
  endif()
  set(_suite "")
  set(_count 0)
  string(FIND "${_line}" ".  # TypeParam = " _end)
  if(_end EQUAL -1 AND _line MATCHES "[^ ]\\.$")
    string(LENGTH "${_line}" _end)
    math(EXPR _end "${_end} - 1")
  endif()
  if(_end GREATER 0)
    string(SUBSTRING "${_line}" 0 ${_end} _suite)
    if(_suite MATCHES "^DISABLED_|/DISABLED_")
      set(_suite "")
    endif()
  endif()
endforeach()

# A suite test runs its suite as --gtest_filter=<suite>.*, which holds only a name without the
# filter's own characters (':' between patterns, '-' before the excluded ones, the wildcards '*' and
# '?', the '.' before a case's name), and CTest's list of them only one without a semicolon or a
# square bracket. A suite with another name (a typed suite's type names as its name generator gives
# them, "std::int32_t") would run only in the Shuffled run: the listing fails instead.
set(_unfit "")
foreach(_suite IN LISTS _suites)
  if(_suite MATCHES "[-:*?.${_semicolon}${_open}${_close}]")
    string(REPLACE "${_semicolon}" ";" _suite "${_suite}")
    string(REPLACE "${_open}" "[" _suite "${_suite}")
    string(REPLACE "${_close}" "]" _suite "${_suite}")
    string(APPEND _unfit "\n  \"${_suite}\"")
  endif()
endforeach()
if(_unfit)
  file(REMOVE ${CTEST_FILE})
  message(FATAL_ERROR "${TEST_EXECUTABLE}: a --gtest_filter cannot hold the names of these suites, so "
    "they cannot run as suite tests (a suite's name holds none of : - * ? . ; [ ]; give a typed "
    "suite's name generator names without them):${_unfit}")
endif()

set(_out "")
foreach(_suite _count IN ZIP_LISTS _suites _counts)
  set(_name "${TEST_BINARY}/${_suite}")
  set(_args "")
  foreach(_part IN LISTS _command)
    string(APPEND _args " [==[${_part}]==]")
  endforeach()
  string(APPEND _out "add_test([==[${_name}]==]${_args} [==[--gtest_filter=${_suite}.*]==])\n")
  # Suites with more cases start first on a tree without the timings of an earlier run.
  string(APPEND _out "set_tests_properties([==[${_name}]==] PROPERTIES WORKING_DIRECTORY "
    "[==[${TEST_WORKING_DIR}]==] COST ${_count})\n")
  string(APPEND _out "list(APPEND ${TEST_BINARY}_SUITES [==[${_name}]==])\n")
endforeach()
file(WRITE ${CTEST_FILE} "${_out}")

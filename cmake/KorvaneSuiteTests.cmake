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

string(REPLACE ";" "\\;" _listing "${_listing}")
string(REPLACE "\n" ";" _lines "${_listing}")
set(_suites "")
set(_suite "")
foreach(_line IN LISTS _lines)
  # A suite's line ends with its dot (and, for typed suites, a comment naming the type); its cases
  # follow indented by two spaces (parameterised ones with a comment naming the value). GoogleTest's
  # own check that every parameterised suite is instantiated is a case of its suite
  # GoogleTestVerification, named UninstantiatedParameterizedTestSuite<Suite>.
  if(_line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    set(_suite "${CMAKE_MATCH_1}")
    if(NOT _suite MATCHES "^DISABLED_|/DISABLED_")
      list(APPEND _suites "${_suite}")
      set(_cases_${_suite} 0)
    endif()
  elseif(_line MATCHES "^  ([A-Za-z_0-9/<>]+)( +#.*)?$" AND DEFINED _cases_${_suite})
    if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      math(EXPR _cases_${_suite} "${_cases_${_suite}} + 1")
    endif()
  endif()
endforeach()

set(_out "")
foreach(_suite IN LISTS _suites)
  # A suite whose every case is disabled runs nothing.
  if(_cases_${_suite} EQUAL 0)
    continue()
  endif()
  set(_name "${TEST_BINARY}/${_suite}")
  set(_args "")
  foreach(_part IN LISTS _command)
    string(APPEND _args " [==[${_part}]==]")
  endforeach()
  string(APPEND _out "add_test([==[${_name}]==]${_args} [==[--gtest_filter=${_suite}.*]==])\n")
  # Suites with more cases start first on a tree without the timings of an earlier run.
  string(APPEND _out "set_tests_properties([==[${_name}]==] PROPERTIES WORKING_DIRECTORY "
    "[==[${TEST_WORKING_DIR}]==] COST ${_cases_${_suite}})\n")
  string(APPEND _out "list(APPEND ${TEST_BINARY}_SUITES [==[${_name}]==])\n")
endforeach()
file(WRITE ${CTEST_FILE} "${_out}")

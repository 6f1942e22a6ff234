# korvane_add_test(<name> SOURCES ... [LIBS ...] [LABELS unit|window|gl|vulkan ...])
#
# One GoogleTest binary; every test case becomes its own CTest test so the suite runs in parallel.
# Labels say what a test needs: unit (nothing), window (a display), gl (an OpenGL driver),
# vulkan (a Vulkan device).
find_package(GTest REQUIRED)
include(GoogleTest)

function(korvane_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} korvane_test_support korvane_keep_modules GTest::gmock GTest::gtest_main korvane_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/tests
    TEST_LIST ${name}_TESTS
    PROPERTIES TIMEOUT 300)
  # Labels are set by a script of our own that CTest runs after discovery: discovery flattens a
  # list-valued property, so a second label would turn into a property name.
  set(_labels_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${_labels_script}
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_labels_script})
endfunction()

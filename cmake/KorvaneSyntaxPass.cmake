# Syntax-only passes over sources, beside the build: each source is parsed on its own
# by the compiler given, with the include folders and definitions its target compiles it with
# (its libraries' too), and parsed again only when it or one of the headers it includes changes.
# A source in several targets is parsed once a pass, with the first target's folders. The parses go
# through the tree's compiler launcher, when it has one: the compiler cache keeps a clean parse as it
# keeps an object, so a fresh clone parses again only what differs from the last build of any clone.
#
# korvane_syntax_pass(<pass> <target> [BY_REQUEST] COMPILER <command...> SOURCES <source...>
# [DEPENDS <file...>] [HEADER_COMPILER <command...>]): adds the sources' parses to the custom target
# <pass>, which the first call makes (built by default, unless BY_REQUEST: then only when asked for,
# the whole target or a source's stamp, syntax/<pass>/<source>.ok); DEPENDS are files the command
# reads besides the source and its headers. HEADER_COMPILER: the headers under tests/ and bench/
# that a source includes before its own include of GoogleTest or GoogleMock are parsed each on its
# own with that command, once a pass (syntax/<pass>/<header>.ok), before the source's parse.
# korvane_syntax_headers_before_framework(<variable> <source>): the headers under tests/ and bench/
# that the source includes, in quotes, before its own include of GoogleTest or GoogleMock: found
# beside the source, in tests/support or in bench/, as its binary's include folders do. Read when
# the tree is configured: a source that comes to include another such header first gains that
# header's parse at the tree's next configure (a fresh clone's, CI's, is one).
function(korvane_syntax_headers_before_framework variable source)
  file(READ ${source} _text)
  string(REGEX MATCH "(^|\n)[ \t]*#[ \t]*include[ \t]*<g(test/gtest|mock/gmock)\\.h>" _framework "${_text}")
  set(_found "")
  if(_framework)
    string(FIND "${_text}" "${_framework}" _at)
    string(SUBSTRING "${_text}" 0 ${_at} _text)
    string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]+\"" _includes "${_text}")
    get_filename_component(_source_dir ${source} DIRECTORY)
    foreach(_include ${_includes})
      string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([^\"]+)\"$" "\\1" _name "${_include}")
      foreach(_base ${_source_dir} ${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_SOURCE_DIR}/bench)
        get_filename_component(_header ${_name} ABSOLUTE BASE_DIR ${_base})
        if(EXISTS ${_header})
          if(_header MATCHES "^${PROJECT_SOURCE_DIR}/(tests|bench)/")
            list(APPEND _found ${_header})
          endif()
          break()
        endif()
      endforeach()
    endforeach()
  endif()
  set(${variable} "${_found}" PARENT_SCOPE)
endfunction()

function(korvane_syntax_pass pass target)
  cmake_parse_arguments(P "BY_REQUEST" "" "COMPILER;SOURCES;DEPENDS;HEADER_COMPILER" ${ARGN})
  if(NOT TARGET ${pass})
    if(P_BY_REQUEST)
      add_custom_target(${pass})
    else()
      add_custom_target(${pass} ALL)
    endif()
  endif()
  # Less the system's own folder, which as -I would come before the standard library's wrappers.
  set(_includes "$<REMOVE_DUPLICATES:$<FILTER:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,EXCLUDE,^/usr/include/?$>>")
  set(_definitions $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  get_target_property(_dir ${target} SOURCE_DIR)
  get_property(_parsed GLOBAL PROPERTY KORVANE_SYNTAX_PASS_${pass}_SOURCES)
  set(_stamps "")
  foreach(_source ${P_SOURCES})
    get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${_dir})
    if(_path IN_LIST _parsed)
      continue()
    endif()
    list(APPEND _parsed ${_path})
    file(RELATIVE_PATH _relative ${PROJECT_SOURCE_DIR} ${_path})
    # Named relative to the folder the command runs in, where the depfile's paths are read from, so
    # that the command reads the same in every clone.
    file(RELATIVE_PATH _stamp ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_BINARY_DIR}/syntax/${pass}/${_relative}.ok)
    set(_header_stamps "")
    if(P_HEADER_COMPILER)
      korvane_syntax_headers_before_framework(_headers ${_path})
      get_property(_known GLOBAL PROPERTY KORVANE_SYNTAX_PASS_${pass}_HEADERS)
      foreach(_header ${_headers})
        file(RELATIVE_PATH _header_relative ${PROJECT_SOURCE_DIR} ${_header})
        set(_header_stamp ${PROJECT_BINARY_DIR}/syntax/${pass}/${_header_relative}.ok)
        list(APPEND _header_stamps ${_header_stamp})
        if(_header IN_LIST _known)
          continue()
        endif()
        list(APPEND _known ${_header})
        file(RELATIVE_PATH _header_stamp_here ${CMAKE_CURRENT_BINARY_DIR} ${_header_stamp})
        add_custom_command(OUTPUT ${_header_stamp}
          COMMAND ${P_HEADER_COMPILER} -fsyntax-only -w -x c++
            "$<$<BOOL:${_includes}>:-I$<JOIN:${_includes},;-I>>"
            "$<$<BOOL:${_definitions}>:-D$<JOIN:${_definitions},;-D>>"
            -MD -MF ${_header_stamp_here}.d -MT ${_header_stamp_here} ${_header}
          COMMAND ${CMAKE_COMMAND} -E touch ${_header_stamp_here}
          DEPENDS ${_header}
          DEPFILE ${_header_stamp}.d
          WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
          COMMENT "${pass}: ${_header_relative} on its own"
          COMMAND_EXPAND_LISTS VERBATIM)
        list(APPEND _stamps ${_header_stamp})
      endforeach()
      set_property(GLOBAL PROPERTY KORVANE_SYNTAX_PASS_${pass}_HEADERS "${_known}")
    endif()
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/syntax/${pass}/${_relative}.ok
      COMMAND ${P_COMPILER} -fsyntax-only -w
        "$<$<BOOL:${_includes}>:-I$<JOIN:${_includes},;-I>>"
        "$<$<BOOL:${_definitions}>:-D$<JOIN:${_definitions},;-D>>"
        -MD -MF ${_stamp}.d -MT ${_stamp} ${_path}
      COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
      DEPENDS ${_path} ${P_DEPENDS} ${_header_stamps}
      DEPFILE ${PROJECT_BINARY_DIR}/syntax/${pass}/${_relative}.ok.d
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      COMMENT "${pass}: ${_relative}"
      COMMAND_EXPAND_LISTS VERBATIM)
    list(APPEND _stamps ${PROJECT_BINARY_DIR}/syntax/${pass}/${_relative}.ok)
  endforeach()
  set_property(GLOBAL PROPERTY KORVANE_SYNTAX_PASS_${pass}_SOURCES "${_parsed}")
  if(_stamps)
    # A target may take part in a pass more than once (its C and its C++ sources, say).
    set(_name ${pass}_${target})
    set(_n 1)
    while(TARGET ${_name})
      math(EXPR _n "${_n} + 1")
      set(_name ${pass}_${target}_${_n})
    endwhile()
    add_custom_target(${_name} DEPENDS ${_stamps})
    add_dependencies(${pass} ${_name})
  endif()
endfunction()

# The release tree compiles every source on its own and without the tests' precompiled header, the
# test trees a few at a time (cmake/KorvaneUnity.cmake) and the tests with that header: a source
# that uses a name only a unity neighbour's headers or the precompiled header give it builds there
# and stops the release tree. The standalone pass of the AddressSanitizer tree parses each such
# source on its own, with the tree's compiler and without the tests' precompiled header, as the
# release tree compiles it; a source the test tree compiles alone and without the header needs no
# pass, its own compile is one.
#
# A parse costs about what the source's compile does (GoogleTest's and the JSON library's templates
# are instantiated either way): all of them would add a third to a cold build of the tree. So the pass
# is built only when asked for: scripts/test parses the sources that its last commits and the working
# tree changed, which is where such a source comes from; the whole target parses every one.
#
# GoogleTest and GoogleMock are half the parse of a test source, so a source that includes one of
# them itself takes that one from a precompiled header of the pass's own, placed before its first
# line: what the framework brings with it the source has anyway, from its own include on. A header
# of the tests' own that the source includes before the framework (its own header, first) could use
# one of those names unseen, so each such header is parsed on its own too, without it, once however
# many sources include it first.
set(_korvane_standalone_default OFF)
if(KORVANE_SANITIZE)
  set(_korvane_standalone_default ON)
endif()
option(KORVANE_STANDALONE_SYNTAX_CHECK
  "Parse each test and benchmark source on its own, as the release tree compiles it" ${_korvane_standalone_default})

if(KORVANE_STANDALONE_SYNTAX_CHECK)
  set(_pch_dir ${PROJECT_BINARY_DIR}/syntax/korvane_standalone_syntax/pch)
  set(KORVANE_STANDALONE_PCH "")
  foreach(_framework gtest gmock)
    set(_header ${_pch_dir}/${_framework}/${_framework}.h)
    if(_framework STREQUAL "gtest")
      file(CONFIGURE OUTPUT ${_header} CONTENT "#include <gtest/gtest.h>\n")
    else()
      file(CONFIGURE OUTPUT ${_header} CONTENT "#include <gmock/gmock.h>\n")
    endif()
    # The pass's own options: GCC takes a precompiled header only at the options it was made with.
    add_custom_command(OUTPUT ${_header}.gch
      COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} ${CMAKE_CXX_COMPILER} -std=c++20 -w -x c++-header ${_header} -o ${_header}.gch
      DEPENDS ${_header}
      COMMENT "korvane_standalone_syntax: the precompiled ${_framework} header"
      VERBATIM)
    list(APPEND KORVANE_STANDALONE_PCH ${_header}.gch)
  endforeach()
  # The target that holds the headers' rules; each parse that takes one depends on its file.
  add_custom_target(korvane_standalone_syntax_pch DEPENDS ${KORVANE_STANDALONE_PCH})
endif()

# korvane_standalone_syntax(<target>): the target's sources that this tree compiles with others or
# with the precompiled header, into the pass korvane_standalone_syntax.
function(korvane_standalone_syntax target)
  if(NOT KORVANE_STANDALONE_SYNTAX_CHECK)
    return()
  endif()
  get_target_property(_pch ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  get_target_property(_unity ${target} UNITY_BUILD)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  # How many files each unity group holds: a group of one is a file compiled alone.
  set(_groups "")
  if(_unity)
    foreach(_source ${_sources})
      get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${_dir})
      get_source_file_property(_group ${_path} TARGET_DIRECTORY ${target} UNITY_GROUP)
      if(_group)
        list(APPEND _groups ${_group})
      endif()
    endforeach()
  endif()
  set(_plain "")
  set(_gtest "")
  set(_gmock "")
  set(_c "")
  foreach(_source ${_sources})
    if(NOT _source MATCHES "\\.(c|cpp|cc|cxx)$")
      continue()
    endif()
    get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${_dir})
    set(_with_others FALSE)
    if(_unity)
      get_source_file_property(_group ${_path} TARGET_DIRECTORY ${target} UNITY_GROUP)
      if(_group)
        set(_members ${_groups})
        list(FILTER _members INCLUDE REGEX "^${_group}$")
        list(LENGTH _members _count)
        if(_count GREATER 1)
          set(_with_others TRUE)
        endif()
      endif()
    endif()
    if(NOT _pch AND NOT _with_others)
      continue()
    endif()
    if(_source MATCHES "\\.c$")
      list(APPEND _c ${_path})
      continue()
    endif()
    file(STRINGS ${_path} _frameworks REGEX "^[ \t]*#[ \t]*include[ \t]*<g(test/gtest|mock/gmock)\\.h>")
    if(_frameworks MATCHES "gmock/gmock")
      list(APPEND _gmock ${_path})
    elseif(_frameworks MATCHES "gtest/gtest")
      list(APPEND _gtest ${_path})
    else()
      list(APPEND _plain ${_path})
    endif()
  endforeach()
  set(_cxx ${CMAKE_CXX_COMPILER_LAUNCHER} ${CMAKE_CXX_COMPILER} -std=c++20)
  if(_plain)
    korvane_syntax_pass(korvane_standalone_syntax ${target} BY_REQUEST COMPILER ${_cxx} SOURCES ${_plain})
  endif()
  foreach(_framework gtest gmock)
    if(_${_framework})
      set(_header ${PROJECT_BINARY_DIR}/syntax/korvane_standalone_syntax/pch/${_framework}/${_framework}.h)
      korvane_syntax_pass(korvane_standalone_syntax ${target} BY_REQUEST COMPILER ${_cxx} -include ${_header}
        SOURCES ${_${_framework}} DEPENDS ${_header}.gch HEADER_COMPILER ${_cxx})
    endif()
  endforeach()
  if(_c)
    korvane_syntax_pass(korvane_standalone_syntax ${target} BY_REQUEST COMPILER ${CMAKE_C_COMPILER_LAUNCHER} ${CMAKE_C_COMPILER} -std=gnu11
      SOURCES ${_c})
  endif()
endfunction()

# Unity builds of the layers and the test binaries: each target's sources are compiled a few at a
# time in one translation unit, so the heavy headers (the standard library, spdlog and fmt, the JSON
# library, GoogleTest) are parsed, and their inline code compiled, once per group instead of once
# per file. On by default in the sanitizer trees, which scripts/test and CI build cold; a release
# tree compiles file by file. -DKORVANE_UNITY_BUILD=OFF in a tree of one's own for the shortest
# rebuild of a single file.
#
# A file's group comes from a hash of its path, not from its place in the list, so that adding or
# removing a file regroups no other file and the compiler cache keeps every other group. The number
# of groups only changes when a target's file count doubles.
#
# Files of one group share a translation unit: two files must not give a file-scope name (in an
# anonymous namespace, or static) two meanings. Such a clash is a compile error, never a silent
# change: name the file's helpers after what they do in it. Files with source properties of their
# own (compile options or definitions) are always compiled alone.
set(_korvane_unity_default OFF)
if(KORVANE_SANITIZE OR KORVANE_SANITIZE_THREAD OR KORVANE_FUZZ)
  set(_korvane_unity_default ON)
endif()
option(KORVANE_UNITY_BUILD "Compile the layers and test binaries a few files at a time" ${_korvane_unity_default})
set(KORVANE_UNITY_GROUP_SIZE 8 CACHE STRING "Files per unity group, on average")

# korvane_unity_build(<target>): groups the target's C++ sources.
function(korvane_unity_build target)
  if(NOT KORVANE_UNITY_BUILD)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_cxx "")
  foreach(_source ${_sources})
    if(_source MATCHES "\\.(cpp|cc|cxx)$")
      list(APPEND _cxx ${_source})
    endif()
  endforeach()
  list(LENGTH _cxx _count)
  if(_count LESS 2)
    return()
  endif()
  # The smallest power of two that keeps groups at about the group size.
  set(_groups 1)
  math(EXPR _wanted "(${_count} + ${KORVANE_UNITY_GROUP_SIZE} - 1) / ${KORVANE_UNITY_GROUP_SIZE}")
  while(_groups LESS _wanted)
    math(EXPR _groups "${_groups} * 2")
  endwhile()
  foreach(_source ${_cxx})
    get_filename_component(_path ${_source} ABSOLUTE BASE_DIR ${_dir})
    file(RELATIVE_PATH _relative ${PROJECT_SOURCE_DIR} ${_path})
    string(MD5 _hash "${_relative}")
    string(SUBSTRING "${_hash}" 0 6 _hash)
    math(EXPR _group "0x${_hash} % ${_groups}")
    set_property(SOURCE ${_path} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP "${target}_${_group}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # GCC takes every file but the group's own as a header, and warns of a test fixture in an
  # anonymous namespace as it would of one in a header.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
endfunction()

# korvane_add_layer(<target> [FOLDERS dirs...] [INCLUDES dirs...] [LIBS targets...])
#
# A layer is a static library of every .c/.cpp file below its FOLDERS (relative to the calling
# folder; the calling folder itself when none are given), so adding a file needs no edit here. A
# file belongs to the first layer that takes it: a layer whose folders hold another layer's folder
# (the application around the host runtime) leaves that layer's files out. LIBS are linked
# publicly: the layers below and the libraries it builds on.
#
# Sanitizer trees build the layers as shared libraries (KORVANE_SHARED_LAYERS): some ninety test
# binaries, each with its own copy of every layer, glslang and ImGui, made a tree of 14 GB.
set(_korvane_shared_default OFF)
if(KORVANE_SANITIZE OR KORVANE_SANITIZE_THREAD)
  set(_korvane_shared_default ON)
endif()
option(KORVANE_SHARED_LAYERS "Build the layers as shared libraries" ${_korvane_shared_default})

function(korvane_add_layer name)
  cmake_parse_arguments(L "" "" "FOLDERS;INCLUDES;LIBS" ${ARGN})
  if(NOT L_FOLDERS)
    set(L_FOLDERS .)
  endif()
  set(_sources "")
  foreach(folder ${L_FOLDERS})
    get_filename_component(_dir ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.c)
    list(APPEND _sources ${_found})
  endforeach()
  get_property(_taken GLOBAL PROPERTY KORVANE_LAYER_SOURCES)
  if(_taken AND _sources)
    list(REMOVE_ITEM _sources ${_taken})
  endif()
  if(NOT _sources)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY KORVANE_LAYER_SOURCES ${_sources})
  if(KORVANE_SHARED_LAYERS)
    add_library(${name} SHARED ${_sources})
  else()
    add_library(${name} STATIC ${_sources})
  endif()
  target_include_directories(${name} PUBLIC ${L_INCLUDES})
  target_link_libraries(${name} PUBLIC ${L_LIBS} PRIVATE korvane_warnings)
  korvane_unity_build(${name})
endfunction()

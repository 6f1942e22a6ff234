# korvane_add_layer(<target> [INCLUDES dirs...] [LIBS targets...])
#
# A layer is a static library of every .c/.cpp file below the calling folder, so adding a file
# needs no edit here. LIBS are linked publicly: the layers below and the libraries it builds on.
function(korvane_add_layer name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT _sources)
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${L_INCLUDES})
  target_link_libraries(${name} PUBLIC ${L_LIBS} PRIVATE korvane_warnings)
endfunction()

# Finds the libraries Korvane builds with. scripts/setup installs them; SDL3 comes from the system
# when it packages one, otherwise from the prefix scripts/setup built it into. Dear ImGui is compiled
# here from its unpacked source.

if(NOT KORVANE_DEPS_DIR)
  if(DEFINED ENV{KORVANE_DEPS_DIR})
    set(KORVANE_DEPS_DIR "$ENV{KORVANE_DEPS_DIR}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(KORVANE_DEPS_DIR "$ENV{XDG_CACHE_HOME}/korvane/deps")
  else()
    set(KORVANE_DEPS_DIR "$ENV{HOME}/.cache/korvane/deps")
  endif()
endif()
set(KORVANE_DEPS_DIR "${KORVANE_DEPS_DIR}" CACHE PATH "Where scripts/setup puts SDL3 and Dear ImGui")

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# System SDL3 first; the prefix is only a fallback.
find_package(SDL3 3.2 CONFIG QUIET)
if(NOT SDL3_FOUND)
  find_package(SDL3 3.2 CONFIG REQUIRED PATHS "${KORVANE_DEPS_DIR}/sdl3" NO_DEFAULT_PATH)
endif()
message(STATUS "SDL3 ${SDL3_VERSION} from ${SDL3_DIR}")

find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_package(Vulkan REQUIRED)
find_package(glslang CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(tinyxml2 CONFIG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(BZip2 REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
message(STATUS "spdlog ${spdlog_VERSION}, fmt ${fmt_VERSION}, libzip ${LIBZIP_VERSION}, glslang ${glslang_VERSION}, Vulkan headers ${Vulkan_VERSION}")

# volk ships as one source file beside its header.
find_path(VOLK_INCLUDE_DIR volk.h REQUIRED)
if(NOT TARGET volk)
  add_library(volk STATIC ${VOLK_INCLUDE_DIR}/volk.c)
  target_include_directories(volk SYSTEM PUBLIC ${VOLK_INCLUDE_DIR})
  target_compile_definitions(volk PUBLIC VK_NO_PROTOTYPES)
  target_link_libraries(volk PUBLIC Vulkan::Headers ${CMAKE_DL_LIBS})
endif()

# Dear ImGui: core, the SDL3 platform backend and the OpenGL 3 and Vulkan (through volk) renderers.
# The folder scripts/setup names in its stamp comes first; a folder it unpacked before writing
# stamps is found by name.
set(_imgui_stamp "${KORVANE_DEPS_DIR}/stamps/imgui")
set(_imgui_stamp_path "")
if(EXISTS "${_imgui_stamp}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_imgui_stamp}")
  file(STRINGS "${_imgui_stamp}" _imgui_stamp_path REGEX "^path=")
  string(REGEX REPLACE "^path=" "" _imgui_stamp_path "${_imgui_stamp_path}")
endif()
if(_imgui_stamp_path AND EXISTS "${_imgui_stamp_path}/imgui.cpp")
  set(KORVANE_IMGUI_DIR "${_imgui_stamp_path}" CACHE PATH "Dear ImGui source folder" FORCE)
else()
  file(GLOB _imgui_candidates LIST_DIRECTORIES true "${KORVANE_DEPS_DIR}/src/imgui-1.92*")
  list(SORT _imgui_candidates)
  list(REVERSE _imgui_candidates)
  find_path(KORVANE_IMGUI_DIR imgui.cpp PATHS ${_imgui_candidates} NO_DEFAULT_PATH)
endif()
if(NOT KORVANE_IMGUI_DIR)
  message(FATAL_ERROR "Dear ImGui source not found under ${KORVANE_DEPS_DIR}/src; run scripts/setup")
endif()
file(STRINGS "${KORVANE_IMGUI_DIR}/imgui.h" _imgui_version_line REGEX "^#define IMGUI_VERSION ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" KORVANE_IMGUI_VERSION "${_imgui_version_line}")
message(STATUS "Dear ImGui ${KORVANE_IMGUI_VERSION} from ${KORVANE_IMGUI_DIR}")

if(NOT TARGET imgui)
  set(_i ${KORVANE_IMGUI_DIR})
  # Without imgui_demo.cpp: nothing shows ImGui's demo or style windows, and it was one of the
  # longest compiles of every tree.
  add_library(imgui STATIC
    ${_i}/imgui.cpp ${_i}/imgui_draw.cpp ${_i}/imgui_tables.cpp ${_i}/imgui_widgets.cpp
    ${_i}/misc/cpp/imgui_stdlib.cpp
    ${_i}/backends/imgui_impl_sdl3.cpp ${_i}/backends/imgui_impl_opengl3.cpp ${_i}/backends/imgui_impl_vulkan.cpp)
  target_include_directories(imgui SYSTEM PUBLIC ${_i} ${_i}/backends ${_i}/misc/cpp)
  target_compile_definitions(imgui PUBLIC IMGUI_IMPL_VULKAN_USE_VOLK IMGUI_DISABLE_OBSOLETE_FUNCTIONS)
  target_link_libraries(imgui PUBLIC SDL3::SDL3 volk ${CMAKE_DL_LIBS})
endif()

# Everything the kit and the layers above it build against.
add_library(korvane_deps INTERFACE)
target_link_libraries(korvane_deps INTERFACE
  imgui SDL3::SDL3 OpenGL::OpenGL OpenGL::EGL volk
  spdlog::spdlog fmt::fmt nlohmann_json::nlohmann_json tinyxml2::tinyxml2
  PkgConfig::LIBZIP PkgConfig::STB ZLIB::ZLIB BZip2::BZip2 Threads::Threads)

# glslang is built without RTTI, so code calling it cannot carry UBSan's vptr checks.
add_library(korvane_glslang INTERFACE)
target_link_libraries(korvane_glslang INTERFACE glslang::glslang glslang::SPIRV glslang::glslang-default-resource-limits)
if(KORVANE_SANITIZE OR KORVANE_FUZZ)
  target_compile_options(korvane_glslang INTERFACE -fno-sanitize=vptr)
endif()

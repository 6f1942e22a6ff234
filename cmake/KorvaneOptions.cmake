# Compiler settings shared by every target of the project.

# Warnings apply to the project's own code only: link korvane_warnings privately.
add_library(korvane_warnings INTERFACE)
target_compile_options(korvane_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual>
  $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wshadow=local>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)

# clang 14, which builds the fuzz tree, declares the sized ::operator delete only when asked
# (-fsized-deallocation); GCC declares it by default. The GCC trees go without it too, so that a call
# of the sized form stops them as it stops the fuzz tree, and not first scripts/fuzz. Nothing is
# lost: the sized form only hands its size on to the unsized one.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-sized-deallocation>)
endif()

if(KORVANE_SANITIZE AND KORVANE_SANITIZE_THREAD)
  message(FATAL_ERROR "KORVANE_SANITIZE and KORVANE_SANITIZE_THREAD cannot be combined: "
    "ThreadSanitizer runs without AddressSanitizer (scripts/test builds them in build/test and build/tsan)")
endif()
if((KORVANE_SANITIZE OR KORVANE_SANITIZE_THREAD) AND KORVANE_FUZZ)
  message(FATAL_ERROR "KORVANE_FUZZ brings its own sanitizers: configure it in a tree of its own (build/fuzz)")
endif()
if(KORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KORVANE_FUZZ needs clang and its libFuzzer runtime: configure with "
      "-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 (scripts/fuzz does)")
  endif()
  # Every layer carries the coverage counters and the sanitizers; only the fuzz targets link the
  # fuzzer's own main (korvane_add_fuzzer).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(KORVANE_SANITIZE)
  # Applied to everything built here (ImGui too) so that container overflow checks stay consistent.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(KORVANE_SANITIZE_THREAD)
  # Everything built here is instrumented, so that a race through ImGui or a test's own code is seen.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Line tables only (-g1, the trees scripts/test builds) describe no local variable, yet GCC still
# tracks where each one lives through its optimisations: up to a tenth of a module's compile, for
# debug information it then leaves out.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Debug" AND " ${CMAKE_CXX_FLAGS_DEBUG} " MATCHES " -g1 ")
  add_compile_options(-fno-var-tracking -fno-var-tracking-assignments)
endif()

# The sanitizer trees link with lld, or gold where lld is missing: lld links a sanitized library or
# test binary in half the time gold does, and gold in under half the time of the default linker, and
# those trees link some four hundred binaries from a cold start on every CI run. A release tree keeps
# the default.
set(_korvane_linker_default "")
if((KORVANE_SANITIZE OR KORVANE_SANITIZE_THREAD) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  find_program(KORVANE_LLD ld.lld)
  find_program(KORVANE_GOLD ld.gold)
  if(KORVANE_LLD)
    set(_korvane_linker_default lld)
  elseif(KORVANE_GOLD)
    set(_korvane_linker_default gold)
  endif()
endif()
set(KORVANE_LINKER "${_korvane_linker_default}" CACHE STRING
  "The linker GCC is told to use (-fuse-ld=<name>: lld, gold); empty for the default (default in the GCC sanitizer trees: lld, else gold)")
if(KORVANE_LINKER)
  add_link_options(-fuse-ld=${KORVANE_LINKER})
endif()

# Debug trees with full debug information compress it: a sanitizer tree links some ninety test
# binaries and takes a third less disk this way. The trees scripts/test builds carry line tables only
# (-g1), already small, and leave them uncompressed: a sanitizer report, or LeakSanitizer matching a
# suppression, symbolizes through every loaded library, and inflating their compressed sections
# added seconds to each such process.
option(KORVANE_COMPRESS_DEBUG "Compress the debug sections of a Debug tree" ON)
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND KORVANE_COMPRESS_DEBUG)
  add_compile_options(-gz=zlib)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

# A tree whose objects a compiler cache shares with other clones (scripts/test's trees: the cache
# hashes paths relative to the clone and not the build folder) names its build folder "." in the
# debug information, so that an object made in one clone reads the same in any other.
option(KORVANE_RELATIVE_BUILD_DIR "Name the build folder \".\" in the debug information" OFF)
if(KORVANE_RELATIVE_BUILD_DIR)
  add_compile_options(-fdebug-prefix-map=${CMAKE_BINARY_DIR}=.)
endif()

# Source locations in log lines and diagnostics read relative to the project (src/kit/...), not as
# paths of the machine that built them. A compiler cache with a base folder hands the compiler
# source paths relative to the build tree (../../src/...), so that form is mapped too.
file(RELATIVE_PATH _korvane_source_from_build ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/+$" "" _korvane_source_from_build "${_korvane_source_from_build}")
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(_korvane_source_from_build)
  add_compile_options(-fmacro-prefix-map=${_korvane_source_from_build}/=)
endif()

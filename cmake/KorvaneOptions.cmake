# Compiler settings shared by every target of the project.

# Warnings apply to the project's own code only: link korvane_warnings privately.
add_library(korvane_warnings INTERFACE)
target_compile_options(korvane_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)

if(KORVANE_SANITIZE)
  # Applied to everything built here (ImGui too) so that container overflow checks stay consistent.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Source locations in log lines and diagnostics read relative to the project (src/kit/...), not as
# paths of the machine that built them.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
# ccache with a base folder hands the compiler the sources by relative path; map that form too.
file(RELATIVE_PATH _korvane_source_from_build ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
string(REGEX REPLACE "/+$" "" _korvane_source_from_build "${_korvane_source_from_build}")
if(_korvane_source_from_build)
  add_compile_options(-fmacro-prefix-map=${_korvane_source_from_build}/=)
endif()

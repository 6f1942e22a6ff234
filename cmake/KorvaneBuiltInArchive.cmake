# The built-in archive: every file below assets/ (hidden files aside) and the fonts of Debian's font
# packages, packed into korvane.vek by korvane_pack_archive (buildtools/) and placed in a target's
# read-only data by a generated assembler file, followed by its 64-bit length.
#
# korvane_embed_builtin_archive(<target>) adds it to the target. Call it from the folder that
# defines the target, so that the object depends on the archive file.

# These entries lead the archive in this order; the other files of assets/ follow in name order.
set(KORVANE_BUILTIN_ARCHIVE_ORDER
  portVersion
  shaders/directx/default.shader.hlsl
  shaders/metal/default.shader.metal
  shaders/opengl/default.shader.glsl
  shaders/vulkan/default.shader.glsl
  port/shader_warmup.txt
  port/vulkan_pipeline_warmup.txt
  textures/launcher/korvane.png
  textures/launcher/korvane_badge.png
  textures/launcher/vantix.png
  translation/port.csv
  translation/en.csv
  fonts/unifont_subset.otf
  fonts/unifont_subset.hex
  fonts/pop_subset.ttf
  fonts/LICENSE-unifont.txt
  fonts/LICENSE-pop.txt)

# Font entries and the installed files they are made of, joined with '|'; the packages are in
# scripts/setup. The .hex entry is made at configure time from the glyph file (see below).
set(KORVANE_FONT_PACKAGES fonts-unifont unifont fonts-droid-fallback)
set(_korvane_hex_source /usr/share/unifont/unifont_jp.hex)
set(_korvane_hex_entry ${CMAKE_BINARY_DIR}/builtin-archive/unifont_subset.hex)
set(KORVANE_BUILTIN_ARCHIVE_FONTS
  "fonts/unifont_subset.otf=/usr/share/fonts/opentype/unifont/unifont_jp.otf"
  "fonts/unifont_subset.hex=${_korvane_hex_entry}"
  "fonts/pop_subset.ttf=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"
  "fonts/LICENSE-unifont.txt=/usr/share/doc/fonts-unifont/copyright|/usr/share/common-licenses/GPL-2"
  "fonts/LICENSE-pop.txt=/usr/share/doc/fonts-droid-fallback/copyright|/usr/share/common-licenses/Apache-2.0")

function(korvane_embed_builtin_archive target)
  set(out ${CMAKE_BINARY_DIR}/builtin-archive)
  set(assets ${PROJECT_SOURCE_DIR}/assets)
  # Two comment lines, then the glyphs of the Basic Multilingual Plane: readers expect four-digit
  # code points, and the Japanese variant also carries a few hundred glyphs beyond it.
  if(NOT EXISTS ${_korvane_hex_source})
    message(FATAL_ERROR "${_korvane_hex_source} is missing for the built-in archive: install the Debian "
      "packages ${KORVANE_FONT_PACKAGES} (scripts/setup does)")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_korvane_hex_source})
  file(STRINGS ${_korvane_hex_source} glyphs REGEX "^[0-9A-F][0-9A-F][0-9A-F][0-9A-F]:")
  list(JOIN glyphs "\n" glyphs)
  set(header "# GNU Unifont glyphs, Japanese variant, as packaged by Debian (package unifont)\n")
  string(APPEND header "# Licence: fonts/LICENSE-unifont.txt\n")
  file(CONFIGURE OUTPUT ${_korvane_hex_entry} @ONLY CONTENT "${header}${glyphs}\n")

  # entry name -> its sources, as "name<TAB>source<TAB>source..." lines.
  file(GLOB_RECURSE asset_files LIST_DIRECTORIES false CONFIGURE_DEPENDS RELATIVE ${assets} ${assets}/*)
  list(FILTER asset_files EXCLUDE REGEX "(^|/)\\.")
  list(SORT asset_files)
  foreach(font ${KORVANE_BUILTIN_ARCHIVE_FONTS})
    string(REGEX MATCH "^[^=]+" name "${font}")
    string(REGEX REPLACE "^[^=]+=" "" files "${font}")
    string(REPLACE "|" ";" files "${files}")
    foreach(file ${files})
      if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} is missing for the built-in archive's ${name}: install the Debian "
          "packages ${KORVANE_FONT_PACKAGES} (scripts/setup does)")
      endif()
    endforeach()
    if(name IN_LIST asset_files)
      message(FATAL_ERROR "assets/${name} clashes with the font entry of that name")
    endif()
    string(MAKE_C_IDENTIFIER "${name}" key)
    set(font_${key} "${files}")
  endforeach()

  set(ordered "")
  foreach(name ${KORVANE_BUILTIN_ARCHIVE_ORDER})
    string(MAKE_C_IDENTIFIER "${name}" key)
    if(name IN_LIST asset_files OR DEFINED font_${key})
      list(APPEND ordered ${name})
    endif()
  endforeach()
  foreach(name ${asset_files})
    if(NOT name IN_LIST ordered)
      list(APPEND ordered ${name})
    endif()
  endforeach()

  set(lines "")
  set(depends "")
  foreach(name ${ordered})
    string(MAKE_C_IDENTIFIER "${name}" key)
    if(DEFINED font_${key})
      set(files ${font_${key}})
    else()
      set(files ${assets}/${name})
    endif()
    list(APPEND depends ${files})
    list(JOIN files "\t" joined)
    string(APPEND lines "${name}\t${joined}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${out}/entries.txt CONTENT "${lines}")

  if(NOT TARGET korvane_pack_archive)
    add_executable(korvane_pack_archive ${PROJECT_SOURCE_DIR}/buildtools/PackArchive.cpp)
    target_link_libraries(korvane_pack_archive PRIVATE PkgConfig::LIBZIP korvane_warnings)
  endif()
  add_custom_command(OUTPUT ${out}/korvane.vek
    COMMAND korvane_pack_archive ${out}/entries.txt ${out}/korvane.vek
    DEPENDS korvane_pack_archive ${out}/entries.txt ${depends}
    COMMENT "Packing the built-in archive"
    VERBATIM)

  file(CONFIGURE OUTPUT ${out}/BuiltInArchiveData.S @ONLY CONTENT [=[
// Generated: the bytes of the built-in archive, then their count as a 64-bit value.
    .section .rodata.korvane_builtin_archive, "a", @progbits
    .balign 16
    .globl korvane_builtin_archive_data
    .hidden korvane_builtin_archive_data
    .type korvane_builtin_archive_data, @object
korvane_builtin_archive_data:
    .incbin "@out@/korvane.vek"
korvane_builtin_archive_end:
    .size korvane_builtin_archive_data, korvane_builtin_archive_end - korvane_builtin_archive_data
    .globl korvane_builtin_archive_size
    .hidden korvane_builtin_archive_size
    .type korvane_builtin_archive_size, @object
korvane_builtin_archive_size:
    .quad korvane_builtin_archive_end - korvane_builtin_archive_data
    .size korvane_builtin_archive_size, 8
    .section .note.GNU-stack, "", @progbits
]=])
  target_sources(${target} PRIVATE ${out}/BuiltInArchiveData.S)
  set_source_files_properties(${out}/BuiltInArchiveData.S PROPERTIES OBJECT_DEPENDS ${out}/korvane.vek)
endfunction()

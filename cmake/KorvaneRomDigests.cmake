# The builder's SHA-1 digests of the cartridge images, checked before they reach the program: a
# piece that is not 40 hexadecimal digits would otherwise be dropped without a word, and the image
# the user named called "not the original".
#
# korvane_check_rom_digests(<out> <option> <text>): <out> is the comma-separated list of lower-case
# digests in <text>, whose pieces are separated by commas (spaces around them are allowed). A line
# as `sha1sum` prints it for one file ("<digest>  <file>", or "<digest> *<file>" in binary mode)
# gives its digest, and the configure says so. Any other piece stops the configure, naming it: two
# digests in one piece, or the several lines of `sha1sum a b`, would otherwise give the first alone,
# and the image of the second be called "not the original".
#
# korvane_check_language_rom_digests(<out> <option> <text>): the same for code=digest pairs, the
# code one of es, fr, de, it and jp.
#
# Run as a script (cmake -DKORVANE_ROM_SHA1=... [-DKORVANE_LANGUAGE_ROM_SHA1=...] -P this file), it
# prints the checked lists, one a line, or stops as the configure would.

function(_korvane_check_digest out option piece)
  string(STRIP "${piece}" piece)
  set(digits "")
  if(piece MATCHES "^([0-9a-fA-F]+)")
    set(digits "${CMAKE_MATCH_1}")
  endif()
  string(LENGTH "${digits}" length)
  string(LENGTH "${piece}" whole)
  set(advice "Give the digests as 40 hexadecimal digits each, separated by commas.")
  if(whole EQUAL 0)
    message(FATAL_ERROR "${option}: an empty piece between commas is no SHA-1 digest. ${advice}")
  endif()
  if(length EQUAL whole AND NOT length EQUAL 40)
    message(FATAL_ERROR "${option}: \"${piece}\" is ${length} hexadecimal digits, not the 40 of a SHA-1 "
      "digest. ${advice}")
  endif()
  if(piece MATCHES "[\r\n]")
    message(FATAL_ERROR "${option}: \"${piece}\" holds a line break, as sha1sum's output for several "
      "files does: give each digest once, separated by commas.")
  endif()
  if(NOT length EQUAL 40)
    message(FATAL_ERROR "${option}: \"${piece}\" is not a SHA-1 digest (40 hexadecimal digits). ${advice}")
  endif()
  # Past the digits only sha1sum's own line is taken: the digest, two spaces or a space and a star,
  # the file's name; a name that is itself a digest is the second of two.
  if(NOT whole EQUAL 40)
    string(SUBSTRING "${piece}" 40 -1 rest)
    string(REGEX REPLACE "^[ \t]+\\*?" "" name "${rest}")
    string(REGEX MATCH "^[0-9a-fA-F]+" name_digits "${name}")
    string(LENGTH "${name_digits}" name_length)
    string(SUBSTRING "${name}" ${name_length} 1 after)
    if(name_length EQUAL 40 AND (after STREQUAL "" OR after MATCHES "[ \t]"))
      message(FATAL_ERROR "${option}: \"${piece}\" holds two digests: separate them by a comma.")
    endif()
    if(NOT rest MATCHES "^(  | \\*).")
      message(FATAL_ERROR "${option}: \"${piece}\" is not a SHA-1 digest (40 hexadecimal digits), nor a line "
        "as sha1sum prints it (\"<digest>  <file>\"). ${advice}")
    endif()
    message(STATUS "${option}: took the digest ${digits} from \"${piece}\", a line as sha1sum prints it")
  endif()
  string(TOLOWER "${digits}" digits)
  set(${out} "${digits}" PARENT_SCOPE)
endfunction()

# The pieces of a comma-separated text, none for a blank one: CMake's own list separator, the
# semicolon, is kept out of the way first.
function(_korvane_split_digest_text out option text)
  string(STRIP "${text}" stripped)
  if(stripped STREQUAL "")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  if(text MATCHES ";")
    message(FATAL_ERROR "${option}: \"${text}\" holds a semicolon; separate the digests by commas.")
  endif()
  string(REPLACE "," ";" pieces "${text}")
  set(${out} "${pieces}" PARENT_SCOPE)
endfunction()

function(korvane_check_rom_digests out option text)
  set(checked "")
  _korvane_split_digest_text(pieces "${option}" "${text}")
  foreach(piece IN LISTS pieces)
    _korvane_check_digest(digest "${option}" "${piece}")
    list(APPEND checked "${digest}")
  endforeach()
  list(JOIN checked "," joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

function(korvane_check_language_rom_digests out option text)
  set(checked "")
  _korvane_split_digest_text(pieces "${option}" "${text}")
  foreach(piece IN LISTS pieces)
    string(STRIP "${piece}" piece)
    if(NOT piece MATCHES "^(es|fr|de|it|jp)[ \t]*=(.*)$")
      message(FATAL_ERROR "${option}: \"${piece}\" is not <code>=<digest> with a code of es, fr, de, it or jp. "
        "Give the pairs as es=<40 hexadecimal digits>, separated by commas.")
    endif()
    set(code "${CMAKE_MATCH_1}")
    _korvane_check_digest(digest "${option} (${code})" "${CMAKE_MATCH_2}")
    list(APPEND checked "${code}=${digest}")
  endforeach()
  list(JOIN checked "," joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  korvane_check_rom_digests(_digests KORVANE_ROM_SHA1 "${KORVANE_ROM_SHA1}")
  korvane_check_language_rom_digests(_languages KORVANE_LANGUAGE_ROM_SHA1 "${KORVANE_LANGUAGE_ROM_SHA1}")
  message("${_digests}")
  message("${_languages}")
endif()

# Shared by the scripts: paths and messages.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The user's cache folder, empty when neither XDG_CACHE_HOME nor HOME names one: then only a
# KORVANE_DEPS_DIR of the caller's gives the dependencies a folder (check_deps_dir says so).
cache_folder=${XDG_CACHE_HOME:-${HOME:+$HOME/.cache}}
: "${KORVANE_DEPS_DIR:=${cache_folder:+$cache_folder/korvane/deps}}"
export KORVANE_DEPS_DIR

log() { printf '[setup] %s\n' "$*" >&2; }
die() { printf '[setup] error: %s\n' "$*" >&2; exit 1; }

# print_usage <script>: the script's usage, its comment block below the first line.
print_usage() {
  sed -n '2,/^[^#]/{/^#/s/^# \{0,1\}//p}' "$1"
}

# check_deps_dir: status 1, and the line that says what to set, when the dependencies have no folder.
check_deps_dir() {
  if [ -z "$KORVANE_DEPS_DIR" ]; then
    printf '[setup] error: neither HOME nor XDG_CACHE_HOME is set: set KORVANE_DEPS_DIR to the folder for SDL3 and Dear ImGui.\n' >&2
    return 1
  fi
}

ncpu() { nproc 2>/dev/null || echo 4; }

# The statuses the sanitizers end a process with at a report, each its own and none a test or the
# program gives for anything else: their default, 1, reads as the exit(1) of a case.
# tests/support/run-to-the-end names the sanitizer by it. A clang build (the fuzz tree) takes the
# common options of UBSAN_OPTIONS for AddressSanitizer too, so both its reports end with 68.
asan_exit_code=67 ubsan_exit_code=68 tsan_exit_code=66

# The test, ThreadSanitizer and fuzz trees: optimised a little, with line tables (inlined frames
# included), which is all a sanitizer report or a fuzzer's crash stack reads. Full debug information
# made every compile a sixth slower and every library several times larger. A tree for a debugger:
# KORVANE_DEBUG_FLAGS="-g -O1" before its first configure.
debug_flags=${KORVANE_DEBUG_FLAGS:--g1 -O1}

# The compiler cache, when there is one, is shared by every clone on the machine: paths are hashed
# relative to the clone and the build folder is not hashed, so a fresh clone (CI's) compiles only
# what differs from the last build of any clone.
# The test binaries' precompiled header is cached too, and the sources that take it, only with the
# sloppiness that lets the cache trust a precompiled header.
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros
fi

# configure_tree <dir> <cmake args...>: configures once; later runs let Ninja re-run CMake itself.
# Builds through ccache when it is there and no other compiler launcher is asked for.
configure_tree() {
  local dir=$1 launcher=(); shift
  if [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] && command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  if [ ${#launcher[@]} -gt 0 ] || [ -n "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ]; then
    launcher+=(-DKORVANE_RELATIVE_BUILD_DIR=ON)
  fi
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja -DKORVANE_DEPS_DIR="$KORVANE_DEPS_DIR" "${launcher[@]}" "$@"
  fi
}

# configure_fuzz_tree <dir>: the fuzz tree, with clang and its libFuzzer runtime.
configure_fuzz_tree() {
  local dir=$1
  configure_tree "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="$debug_flags" -DCMAKE_C_FLAGS_DEBUG="$debug_flags" -DKORVANE_COMPRESS_DEBUG=OFF \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DKORVANE_FUZZ=ON
}

# The fuzz targets tests/fuzz/CMakeLists.txt declares, one korvane_add_fuzzer call each.
fuzz_targets() {
  sed -n 's/^korvane_add_fuzzer(\([a-z0-9_]*\)\([ )].*\)\{0,1\}$/\1/p' "$root/tests/fuzz/CMakeLists.txt"
}
# fuzz_max_len <target>: libFuzzer's -max_len for the target when its call gives a MAX_LEN; the
# call may go on over several lines, to its closing parenthesis.
fuzz_max_len() {
  awk -v target="$1" '
    $0 ~ "^korvane_add_fuzzer\\(" target "([ )]|$)" { call = "" ; inside = 1 }
    inside {
      call = call " " $0
      if (index($0, ")")) {
        inside = 0
        if (match(call, /[ \t]MAX_LEN[ \t]+[0-9]+/)) {
          cap = substr(call, RSTART, RLENGTH)
          sub(/[ \t]MAX_LEN[ \t]+/, "", cap)
          print "-max_len=" cap
        }
      }
    }' "$root/tests/fuzz/CMakeLists.txt"
}

# The data folder scripts/run gives the program when KIT_HOME is not set: outside the clone, so that
# removing a build tree never removes the saves.
default_data_folder() {
  if [ -n "${XDG_DATA_HOME:-}" ]; then
    printf '%s/korvane\n' "$XDG_DATA_HOME"
  elif [ -n "${HOME:-}" ]; then
    printf '%s/.local/share/korvane\n' "$HOME"
  else
    printf '[run] error: neither HOME nor XDG_DATA_HOME is set: set KIT_HOME to the folder for the settings and saves.\n' >&2
    return 1
  fi
}

# check_rom_digests <text>: the comma-separated digests of <text>, lower case, on standard output, by
# the configure's rule (cmake/KorvaneRomDigests.cmake): each piece is 40 hexadecimal digits, spaces
# around it allowed, or a line as sha1sum prints it for one file ("<digest>  <file>" or
# "<digest> *<file>"), whose digest is taken (and that is said). Any other piece is named on standard
# error, two digests in one piece or a line break asking for commas, and the status is 1.
check_rom_digests() {
  local text=$1 piece digits rest name name_digits out=() advice='give the digests as 40 hexadecimal digits each, separated by commas.'
  if [[ $text =~ ^[[:space:]]*$ ]]; then
    return 0
  fi
  if [[ $text == *';'* ]]; then
    printf '[run] error: KORVANE_ROM_SHA1 "%s" holds a semicolon; separate the digests by commas.\n' "$text" >&2
    return 1
  fi
  local IFS=,
  # With a comma added, read keeps an empty last piece ("a," gives "a" and ""), as the configure does.
  local pieces=()
  read -r -d '' -a pieces < <(printf '%s,\0' "$text") || true
  unset IFS
  for piece in "${pieces[@]}"; do
    piece=${piece#"${piece%%[![:space:]]*}"}
    piece=${piece%"${piece##*[![:space:]]}"}
    digits=${piece%%[![:xdigit:]]*}
    rest=${piece:${#digits}}
    if [ -z "$piece" ]; then
      printf '[run] error: KORVANE_ROM_SHA1: an empty piece between commas is no SHA-1 digest; %s\n' "$advice" >&2
      return 1
    elif [ -z "$rest" ] && [ ${#digits} -ne 40 ]; then
      printf '[run] error: KORVANE_ROM_SHA1: "%s" is %d hexadecimal digits, not the 40 of a SHA-1 digest; %s\n' \
        "$piece" ${#digits} "$advice" >&2
      return 1
    elif [[ $piece == *[$'\r\n']* ]]; then
      printf '[run] error: KORVANE_ROM_SHA1: "%s" holds a line break, as sha1sum'"'"'s output for several files does: give each digest once, separated by commas.\n' \
        "$piece" >&2
      return 1
    elif [ ${#digits} -ne 40 ]; then
      printf '[run] error: KORVANE_ROM_SHA1: "%s" is not a SHA-1 digest (40 hexadecimal digits); %s\n' \
        "$piece" "$advice" >&2
      return 1
    elif [ -n "$rest" ]; then
      # Past the digits only sha1sum's own line is taken: the digest, two spaces or a space and a
      # star, the file's name; a name that is itself a digest is the second of two.
      name=${rest#"${rest%%[![:blank:]]*}"}
      name=${name#\*}
      name_digits=${name%%[![:xdigit:]]*}
      if [ ${#name_digits} -eq 40 ] && [[ ${name:40} == '' || ${name:40} == [[:blank:]]* ]]; then
        printf '[run] error: KORVANE_ROM_SHA1: "%s" holds two digests: separate them by a comma.\n' "$piece" >&2
        return 1
      elif [[ ! $rest =~ ^(\ \ |\ \*). ]]; then
        printf '[run] error: KORVANE_ROM_SHA1: "%s" is not a SHA-1 digest (40 hexadecimal digits), nor a line as sha1sum prints it ("<digest>  <file>"); %s\n' \
          "$piece" "$advice" >&2
        return 1
      fi
      printf '[run] KORVANE_ROM_SHA1: took the digest %s from "%s", a line as sha1sum prints it.\n' "$digits" "$piece" >&2
    fi
    out+=("${digits,,}")
  done
  local IFS=,
  printf '%s\n' "${out[*]}"
}

# What an earlier run kept in the build tree's data folder and the player would miss: the saves,
# the settings and the files the player brought in or exported.
carried_entries=(saves default.sav imported exports korvane.cfg.json korvane.cfg.json.bak cvars.cfg imgui.ini gamecontrollerdb.txt)

# carry_over_data_folder <old folder> <data folder>: when the data folder holds no saves and the old
# one does, copies the entries above that the data folder lacks, once, keeping their times, and says
# so; the originals stay. Each entry is copied whole under a temporary folder and then renamed into
# place, so that a run stopped midway leaves no half save to be taken for a whole one.
carry_over_data_folder() {
  local from=$1 to=$2 entry temp moved=()
  if ! mkdir -p "$to" 2>/dev/null; then
    return 0 # the program says why the folder cannot be made
  fi
  if [ -e "$to/.korvane-carried-over" ] || [ -n "$(find "$to/saves" -type f -print -quit 2>/dev/null)" ] ||
     [ -z "$(find "$from/saves" -type f -print -quit 2>/dev/null)" ]; then
    return 0
  fi
  # A saves folder without a file in it (the launcher makes the folder at every start) is no saves
  # of the player's: it gives way to the old ones.
  if [ -d "$to/saves" ] && [ ! -L "$to/saves" ]; then
    find "$to/saves" -depth -type d -empty -delete 2>/dev/null || true
  fi
  rm -rf "$to"/.korvane-carry-over.*
  temp=$(mktemp -d "$to/.korvane-carry-over.XXXXXX")
  for entry in "${carried_entries[@]}"; do
    if [ -e "$from/$entry" ] && [ ! -e "$to/$entry" ] && [ ! -L "$to/$entry" ]; then
      if ! cp -a "$from/$entry" "$temp/$entry"; then
        printf '[run] error: could not copy %s into %s; the originals stay in %s.\n' "$from/$entry" "$to" "$from" >&2
        rm -rf "$temp"
        return 1
      fi
    fi
  done
  sync -f "$temp"
  # The saves come last: a stop before them leaves the data folder without saves, so the next run
  # copies again what is still missing.
  for entry in "${carried_entries[@]:1}" saves; do
    if [ -e "$temp/$entry" ] && mv -T -n "$temp/$entry" "$to/$entry" && [ ! -e "$temp/$entry" ]; then
      moved+=("$entry")
    fi
  done
  rm -rf "$temp"
  printf '%s\n' "$from" >"$to/.korvane-carried-over"
  sync -f "$to"
  [ ${#moved[@]} -gt 0 ] || return 0
  local IFS=' '
  printf '[run] Copied %s from %s, where an earlier run kept them, into the data folder %s; the originals stay where they were (removing the build tree removes them).\n' \
    "${moved[*]}" "$from" "$to" >&2
}

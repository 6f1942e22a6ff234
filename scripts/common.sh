# Shared by the scripts: paths and messages.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
: "${KORVANE_DEPS_DIR:=${XDG_CACHE_HOME:-$HOME/.cache}/korvane/deps}"
export KORVANE_DEPS_DIR

log() { printf '[setup] %s\n' "$*" >&2; }
die() { printf '[setup] error: %s\n' "$*" >&2; exit 1; }

ncpu() { nproc 2>/dev/null || echo 4; }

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

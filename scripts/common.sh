# Shared by the scripts: paths and messages.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
: "${KORVANE_DEPS_DIR:=${XDG_CACHE_HOME:-$HOME/.cache}/korvane/deps}"
export KORVANE_DEPS_DIR

log() { printf '[setup] %s\n' "$*" >&2; }
die() { printf '[setup] error: %s\n' "$*" >&2; exit 1; }

ncpu() { nproc 2>/dev/null || echo 4; }

# configure_tree <dir> <cmake args...>: configures once; later runs let Ninja re-run CMake itself.
configure_tree() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja -DKORVANE_DEPS_DIR="$KORVANE_DEPS_DIR" "$@"
  fi
}

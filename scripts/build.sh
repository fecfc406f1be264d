#!/usr/bin/env bash
# Configures and builds Lorvane and its tests (after scripts/setup.sh) with
# Ninja: the 32-bit program in build/; with LORVANE_BUILD_ARCH=x86_64 the same
# sources for 64-bit Windows in build/x86_64/ (see arch.sh). The tests are
# configured only for the architecture they run as. Further arguments go to
# the build (e.g. --target Lorvane). The terminal shows the progress; compiler
# errors and warnings come whole.
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
. "$HERE/scripts/arch.sh"
. "$HERE/scripts/progress.sh"
ARCH="${LORVANE_BUILD_ARCH:-i686}"
BUILD=$(lorvane_build_dir "$ARCH")
DEPS="$(lorvane_deps_cache "$ARCH")/current"
TESTING=ON
[ "$ARCH" = "$(lorvane_run_arch)" ] || TESTING=OFF
# A build folder that an older script configured for another generator is
# configured anew.
if [ -f "$BUILD/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$BUILD/CMakeCache.txt"; then
  say "build [$ARCH]: the build folder was made for another generator; configuring it anew"
  rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles"
fi
say "build [$ARCH]: configuring"
mkdir -p "$BUILD"
cmake -S "$HERE" -B "$BUILD" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$HERE/cmake/toolchain-$ARCH-mingw.cmake" \
  -DLORVANE_DEPS="$(readlink -f "$DEPS")" -DBUILD_TESTING=$TESTING >"$BUILD/configure.log" 2>&1 ||
  { cat "$BUILD/configure.log" >&2; exit 1; }
say "build [$ARCH]: compiling and linking"
cmake --build "$BUILD" -j "${LORVANE_JOBS:-$(nproc)}" "$@" 2>&1 | progress_filter "build [$ARCH]"
say "build [$ARCH]: done"

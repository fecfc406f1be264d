#!/usr/bin/env bash
# Builds every test program (and the program the end-to-end test drives) with
# GCC's undefined-behaviour checks into a folder of its own, build/ubsan, and
# runs them all under Wine, each on a private display with a fresh Wine prefix.
# MinGW has no sanitizer runtime: each check is a trap, so a finding ends its
# program with an illegal-instruction crash whose backtrace names the line.
# The normal build's flags are untouched; this is not part of the test command.
#   scripts/ubsan.sh                 build and run everything
#   scripts/ubsan.sh --build-only    only build
#   scripts/ubsan.sh -R shapes_tests further arguments go to ctest
# Run it after scripts/setup.sh (or the test command) has set the machine up.
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
. "$HERE/scripts/arch.sh"
. "$HERE/scripts/progress.sh"
ARCH=$(lorvane_run_arch)
BUILD="${LORVANE_BUILD:-$HERE/build}/ubsan"
DEPS="$(lorvane_deps_cache "$ARCH")/current"
FLAGS="-fsanitize=undefined -fsanitize-undefined-trap-on-error"
BUILD_ONLY=0
if [ "${1:-}" = --build-only ]; then
  BUILD_ONLY=1
  shift
fi

say "ubsan [$ARCH]: configuring $BUILD"
mkdir -p "$BUILD"
cmake -S "$HERE" -B "$BUILD" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$HERE/cmake/toolchain-$ARCH-mingw.cmake" \
  -DLORVANE_DEPS="$(readlink -f "$DEPS")" -DBUILD_TESTING=ON \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" >"$BUILD/configure.log" 2>&1 ||
  { cat "$BUILD/configure.log" >&2; exit 1; }
say "ubsan [$ARCH]: compiling and linking"
cmake --build "$BUILD" -j "${LORVANE_JOBS:-$(nproc)}" 2>&1 | progress_filter "ubsan build"
say "ubsan [$ARCH]: built"
[ "$BUILD_ONLY" = 1 ] && exit 0

. "$HERE/scripts/wine-session.sh"
wine_tests_prepare "$BUILD" "$ARCH"
say "ubsan: running the tests"
progress_logged "ubsan test" "$BUILD/ctest-output.log" \
  ctest --test-dir "$BUILD" --output-on-failure -j "${LORVANE_JOBS:-$(nproc)}" "$@"
say "ubsan: done"

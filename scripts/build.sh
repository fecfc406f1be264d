#!/usr/bin/env bash
# Configures and builds Lorvane and its tests (after scripts/setup.sh): the
# 32-bit program in build/; with LORVANE_BUILD_ARCH=x86_64 the same sources for
# 64-bit Windows in build/x86_64/ (see arch.sh).
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
. "$HERE/scripts/arch.sh"
ARCH="${LORVANE_BUILD_ARCH:-i686}"
BUILD=$(lorvane_build_dir "$ARCH")
DEPS="$(lorvane_deps_cache "$ARCH")/current"
cmake -S "$HERE" -B "$BUILD" -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE="$HERE/cmake/toolchain-$ARCH-mingw.cmake" \
  -DLORVANE_DEPS="$(readlink -f "$DEPS")" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" "$@"

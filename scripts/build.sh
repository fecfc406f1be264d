#!/usr/bin/env bash
# Configures and builds Lorvane and its tests in build/ (after scripts/setup.sh).
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${LORVANE_BUILD:-$HERE/build}"
DEPS="${LORVANE_DEPS_CACHE:-$HOME/.cache/lorvane-deps}/current"
cmake -S "$HERE" -B "$BUILD" -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE="$HERE/cmake/toolchain-i686-mingw.cmake" \
  -DLORVANE_DEPS="$(readlink -f "$DEPS")" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" "$@"

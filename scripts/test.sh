#!/usr/bin/env bash
# The test command: sets up, builds everything and runs every test under Wine
# on a private 24-bit X display, with a fresh Wine prefix.
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${LORVANE_BUILD:-$HERE/build}"
"$HERE/scripts/setup.sh" >/dev/null
"$HERE/scripts/build.sh" >/dev/null
. "$HERE/scripts/wine-session.sh"
unset DISPLAY
wine_session_start "$BUILD/wineprefix" fresh
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" "$@"

#!/usr/bin/env bash
# Runs a Windows program of the build while building (the default libraries'
# writer): in a Wine session of its own, with its own prefix in the build
# folder, stopped again when the program ends.
# Usage: run-build-tool.sh <build folder> <i686|x86_64> <program> [arguments...]
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
. "$HERE/scripts/arch.sh"
. "$HERE/scripts/progress.sh"
. "$HERE/scripts/wine-session.sh"
BUILD=$1 ARCH=$2
shift 2
if [ "$ARCH" = i686 ] && [ "$(lorvane_run_arch)" != i686 ]; then
  # Nothing of this build runs here; the build that runs writes its own.
  say "build: this host runs no 32-bit code; $(basename "$1") is not run"
  exit 0
fi
wine_session_start "$BUILD/wineprefix-tools" "" "$ARCH"
lorvane_wine "$@"

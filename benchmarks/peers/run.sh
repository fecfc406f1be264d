#!/usr/bin/env bash
# The side-by-side export benchmark: the scale drawing of N components
# (boxes joined by connectors) exported to PNG by Lorvane (its diagram file
# opened and the Export command run, in a fresh process), by Dia (the same
# drawing as a .dia file) and by Inkscape (as SVG), alternating, pinned to
# two cores. Lorvane runs as the tests do: 32-bit, or the x86_64 build where
# the host cannot run 32-bit code (scripts/arch.sh). Installs Dia and
# Inkscape (scripts/setup.sh --peers) and builds the benchmark program
# first; the files go to build/peers.
#   benchmarks/peers/run.sh [N...]        N = 10000 100000 by default
#   PEER_CORES=4,5 PEER_ROUNDS=5 benchmarks/peers/run.sh 10000
set -euo pipefail
HERE=$(cd "$(dirname "$0")/../.." && pwd)
. "$HERE/scripts/arch.sh"
. "$HERE/scripts/progress.sh"
"$HERE/scripts/setup.sh" --peers
ARCH=$(lorvane_run_arch)
LORVANE_BUILD_ARCH=$ARCH "$HERE/scripts/build.sh" --target export_route_bench
BUILD=$(lorvane_build_dir "$ARCH")
mkdir -p "$BUILD/peers"
. "$HERE/scripts/wine-session.sh"
wine_session_start "$BUILD/wineprefix-peers" "" "$ARCH"
cd "$BUILD/peers"
[ $# -gt 0 ] || set -- 10000 100000
say "peers: exporting side by side"
LORVANE_WINE=$(lorvane_wine_loader) /usr/bin/python3 "$HERE/benchmarks/peers/peers.py" "$BUILD/tests/bench/export_route_bench.exe" \
  "${PEER_CORES:-0,1}" "${PEER_ROUNDS:-3}" "$@"

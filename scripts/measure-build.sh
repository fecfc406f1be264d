#!/usr/bin/env bash
# Measures the README's test command as a fresh machine meets it: removes the
# build folder, the cross-built libraries and the compiler cache (the Debian
# packages stay installed), runs ./scripts/test.sh on the given cores, runs it
# once more with nothing changed, and reports both times and the size of
# build/ afterwards. The build folder and the caches are made anew by the run.
#   scripts/measure-build.sh [CPU list for taskset, default 0,1]
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
CPUS=${1:-0,1}
LOG=${LORVANE_MEASURE_LOG:-$(mktemp -d)}
mkdir -p "$LOG"

rm -rf "$HERE/build" "$HOME/.cache/ccache" "$HOME"/.cache/lorvane-deps*
ccache -C >/dev/null 2>&1 || true

run() { # name
  local t0=$EPOCHSECONDS
  (cd "$HERE" && taskset -c "$CPUS" ./scripts/test.sh) >"$LOG/$1.log" 2>&1 ||
    { echo "$1: the test command failed; see $LOG/$1.log" >&2; exit 1; }
  local s=$((EPOCHSECONDS - t0))
  printf '%s: %d min %02d s on cores %s\n' "$1" $((s / 60)) $((s % 60)) "$CPUS"
}
run first
run second
echo "build/: $(du -sh "$HERE/build" | cut -f1)"
echo "logs: $LOG"

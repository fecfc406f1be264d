#!/usr/bin/env bash
# Measures the README's test command as a fresh machine meets it: removes the
# build folder, the cross-built libraries and the compiler cache (the Debian
# packages stay installed), runs ./scripts/test.sh on the given cores, runs it
# once more with nothing changed, and reports both times (with the machine's
# load and the longest time the command printed nothing) and the size of
# build/ afterwards. The build folder and the caches are made anew by the run.
#   scripts/measure-build.sh [CPU list for taskset, default 0,1]
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
CPUS=${1:-0,1}
LOG=${LORVANE_MEASURE_LOG:-$(mktemp -d)}
mkdir -p "$LOG"

# The caches named by the environment (as the scripts read them), the user's
# own by default.
rm -rf "$HERE/build" "${CCACHE_DIR:-$HOME/.cache/ccache}" "${LORVANE_DEPS_CACHE:-$HOME/.cache/lorvane-deps}"*
ccache -C >/dev/null 2>&1 || true

run() { # name
  local t0=$EPOCHSECONDS load0 rc=0
  load0=$(cut -d' ' -f1-3 /proc/loadavg)
  # Each line of the output with the time it came, for the longest silence.
  (cd "$HERE" && taskset -c "$CPUS" ./scripts/test.sh </dev/null 2>&1) |
    while IFS= read -r line; do printf '%s %s\n' "$EPOCHSECONDS" "$line"; done >"$LOG/$1.log" ||
    rc=$?
  [ "$rc" -eq 0 ] && grep -q ' test: done$' "$LOG/$1.log" ||
    { echo "$1: the test command failed; see $LOG/$1.log" >&2; exit 1; }
  local s=$((EPOCHSECONDS - t0)) silence
  silence=$(awk -v t="$t0" '{ if ($1 - t > m) m = $1 - t; t = $1 } END { print m + 0 }' "$LOG/$1.log")
  printf '%s: %d min %02d s on cores %s; load average %s before, %s after; longest silence %d s\n' \
    "$1" $((s / 60)) $((s % 60)) "$CPUS" "$load0" "$(cut -d' ' -f1-3 /proc/loadavg)" "$silence"
}
run first
run second
echo "build/: $(du -sh "$HERE/build" | cut -f1)"
echo "logs: $LOG"

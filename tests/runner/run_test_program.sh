#!/usr/bin/env bash
# Runs one GoogleTest program (the command line follows, emulator first) and
# fails unless the program exits with 0 *and* printed GoogleTest's closing
# summary without a failure. Under Wine a program that crashes in certain
# states ends with exit status 0 and no summary: the exit status alone would
# count that as a pass.
#
# A program that Wine failed to start (no output at all, ended within half a
# second) runs once more, and the retry is printed here and appended to
# LORVANE_RETRY_LOG when that is set (the test command lists it at its end).
# Nothing else is retried: a test that failed fails its program.
set -uo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
exe=""
for arg in "$@"; do [[ $arg == *.exe ]] && exe=$arg; done
for attempt in 1 2; do
  t0=$EPOCHREALTIME
  "$@" 2>&1 | tee "$out"
  rc=$?
  took=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
  if [ "$attempt" -eq 2 ] || [ -s "$out" ] || ! awk -v t="$took" 'BEGIN { exit !(t < 0.5) }'; then
    break
  fi
  note="retry: $(basename "${exe:-$1}") printed nothing and ended after $took s with status $rc (Wine did not start it); running it once more"
  echo "$note"
  [ -z "${LORVANE_RETRY_LOG:-}" ] || echo "$note" >>"$LORVANE_RETRY_LOG"
done
# A crash report (common/CrashReport.h) names code as module+offset: the
# frames in the test program are shown as functions and lines.
if [ -n "$exe" ] && grep -q '^\[crash\]   #' "$out" && command -v x86_64-w64-mingw32-addr2line >/dev/null; then
  base=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '$1 == "ImageBase" { print $2 }')
  name=$(basename "$exe")
  echo "crash report, the frames in $name:"
  sed -n "s/^\[crash\]   #\([0-9]*\) $name+0x\([0-9a-f]*\)\$/\1 \2/p" "$out" |
    while read -r n offset; do
      printf '  #%s %s\n' "$n" "$(x86_64-w64-mingw32-addr2line -e "$exe" -f -C -i -p \
        "$(printf '0x%x' $((0x$base + 0x$offset)))" | tr '\n' ' ')"
    done
fi
if [ "$rc" -ne 0 ]; then
  echo "test program failed with exit status $rc"
  exit 1
fi
if ! grep -Eq '^\[  PASSED  \] [0-9]+ tests?\.' "$out"; then
  echo "test program ended without GoogleTest's summary (it crashed or exited early)"
  exit 1
fi
if grep -Eq '^\[  FAILED  \] ' "$out"; then
  echo "test program reported failures but exited with 0"
  exit 1
fi

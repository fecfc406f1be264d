#!/usr/bin/env bash
# Runs one GoogleTest program (the command line follows, emulator first) and
# fails unless the program exits with 0 *and* printed GoogleTest's closing
# summary without a failure. Under Wine a program that crashes in certain
# states ends with exit status 0 and no summary: the exit status alone would
# count that as a pass.
set -uo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" 2>&1 | tee "$out"
rc=$?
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

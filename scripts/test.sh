#!/usr/bin/env bash
# The test command: sets up, builds everything and runs every test under Wine,
# each test program on a private 24-bit X display with a fresh Wine prefix of
# its own, several side by side. The 32-bit program
# is always built; on a host that cannot run 32-bit code the tests are built
# and run from the x86_64 build of the same sources (see arch.sh). Each phase
# says what it does at least every 25 seconds.
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
. "$HERE/scripts/arch.sh"
. "$HERE/scripts/progress.sh"
"$HERE/scripts/setup.sh"
ARCH=$(lorvane_run_arch)
if [ "$ARCH" = i686 ]; then
  "$HERE/scripts/build.sh"
else
  # The 32-bit program is still built; its tests could not run here.
  say "test: this host runs no 32-bit code; the tests run as $ARCH"
  "$HERE/scripts/build.sh" --target Lorvane
  LORVANE_BUILD_ARCH=$ARCH "$HERE/scripts/build.sh"
fi
BUILD=$(lorvane_build_dir "$ARCH")
. "$HERE/scripts/wine-session.sh"
# Each test program runs in a session of its own (a private display and a
# copy of the build's Wine prefix, tests/runner/in_session.sh).
wine_tests_prepare "$BUILD" "$ARCH"
# Most of a test program's time is spent waiting on Wine and on the windows
# it drives: twice as many as there are cores keep the cores busy.
JOBS=${LORVANE_JOBS:-$(($(nproc) * 2))}
say "test: running the tests, up to $JOBS side by side"
# Only a test program that Wine failed to start runs again (see
# tests/runner/run_test_program.sh); each such retry is listed here. A test
# that fails, fails the run. A test without a time limit of its own has ten
# minutes.
export LORVANE_RETRY_LOG="$BUILD/test-retries.log"
: >"$LORVANE_RETRY_LOG"
rc=0
progress_logged "test" "$BUILD/ctest-output.log" \
  ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 600 "$@" || rc=$?
if [ -s "$LORVANE_RETRY_LOG" ]; then
  say "test: $(wc -l <"$LORVANE_RETRY_LOG") test program(s) that Wine did not start ran again:"
  cat "$LORVANE_RETRY_LOG"
fi
if [ "$rc" -ne 0 ]; then
  # Last, so that a reader of the run's head and tail sees why it failed.
  say "test: what failed"
  python3 "$HERE/scripts/failure-digest.py" "$BUILD/ctest-output.log" || true
  exit "$rc"
fi
say "test: done"

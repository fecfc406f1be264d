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
say "test: running the tests, up to ${LORVANE_JOBS:-$(nproc)} side by side"
# A test program that Wine fails to start (seen once: an exit within 0.03 s
# and no output) runs once more; a test that fails twice fails the run. A test
# without a time limit of its own has ten minutes (the longest takes about
# three on two cores).
progress_logged "test" "$BUILD/ctest-output.log" \
  ctest --test-dir "$BUILD" --output-on-failure -j "${LORVANE_JOBS:-$(nproc)}" --repeat until-pass:2 \
  --timeout 600 "$@"
say "test: done"

#!/usr/bin/env bash
# The run command: sets up, builds and starts Lorvane under Wine. Without a
# display it starts a private one, waits for the main window, leaves a
# screenshot in build/screenshot.png and ends the program and the display.
# On a host that cannot run 32-bit code the x86_64 build runs (see arch.sh).
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
. "$HERE/scripts/arch.sh"
. "$HERE/scripts/progress.sh"
"$HERE/scripts/setup.sh"
ARCH=$(lorvane_run_arch)
LORVANE_BUILD_ARCH=$ARCH "$HERE/scripts/build.sh" --target Lorvane
say "run: starting Lorvane"
EXE="$(lorvane_build_dir "$ARCH")/Lorvane.exe"
SHOT="$(lorvane_build_dir i686)/screenshot.png"
. "$HERE/scripts/wine-session.sh"
if [ -n "${DISPLAY:-}" ]; then
  # The user's own display: its window manager frames and places Wine's
  # windows, as it does every other program's.
  wine_session_start "$(lorvane_build_dir "$ARCH")/wineprefix-run" "" "$ARCH" managed
  lorvane_wine "$EXE" "$@"
  exit 0
fi
wine_session_start "$(lorvane_build_dir "$ARCH")/wineprefix-run" "" "$ARCH"
lorvane_wine "$EXE" "$@" >/dev/null 2>&1 &
for _ in $(seq 1 300); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Lorvane' && break
  sleep 0.2
done
xwininfo -root -tree 2>/dev/null | grep -q '"Lorvane' || { echo "Lorvane did not come up" >&2; exit 1; }
# The first diagram opens just after the main window shows ("Lorvane - [...]").
for _ in $(seq 1 50); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Lorvane - ' && break
  sleep 0.2
done
sleep 2 # let it paint
import -display "$DISPLAY" -window root "$SHOT"
echo "screenshot: $SHOT"

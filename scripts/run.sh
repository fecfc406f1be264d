#!/usr/bin/env bash
# The run command: sets up, builds and starts Lorvane under Wine. Without a
# display it starts a private one, waits for what the program shows first (the
# chooser of diagram kinds, or the diagram given), leaves a screenshot in
# build/screenshot.png and ends the program and the display.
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
# Shown when ready: the chooser of diagram kinds over the main window on a
# plain start, the main window with the diagram when a file was given.
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
for _ in $(seq 1 300); do
  shown '^Choose a diagram type$' || shown '^Lorvane - ' && break
  sleep 0.2
done
shown '^Choose a diagram type$' || shown '^Lorvane - ' || { echo "Lorvane did not come up" >&2; exit 1; }
# The splash stands in front for its few seconds and goes by itself.
for _ in $(seq 1 100); do
  shown '^Splash$' || break
  sleep 0.2
done
# The screen is taken once it has stopped changing: two looks alike.
prev=""
for _ in $(seq 1 40); do
  now=$(import -display "$DISPLAY" -window root rgb:- | md5sum)
  [ "$now" = "$prev" ] && break
  prev=$now
  sleep 0.25
done
import -display "$DISPLAY" -window root "$SHOT"
echo "screenshot: $SHOT"

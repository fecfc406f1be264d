#!/usr/bin/env bash
# The run command: sets up, builds and starts Lorvane under Wine. Without a
# display it starts a private one, waits for the main window, leaves a
# screenshot in build/screenshot.png and ends the program and the display.
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
BUILD="${LORVANE_BUILD:-$HERE/build}"
"$HERE/scripts/setup.sh" >/dev/null
"$HERE/scripts/build.sh" --target Lorvane >/dev/null
. "$HERE/scripts/wine-session.sh"
if [ -n "${DISPLAY:-}" ]; then
  wine_session_start "$BUILD/wineprefix-run"
  wine "$BUILD/Lorvane.exe" "$@"
  exit 0
fi
wine_session_start "$BUILD/wineprefix-run"
wine "$BUILD/Lorvane.exe" "$@" >/dev/null 2>&1 &
for _ in $(seq 1 300); do
  xwininfo -root -tree 2>/dev/null | grep -q '"Lorvane"' && break
  sleep 0.2
done
xwininfo -root -tree 2>/dev/null | grep -q '"Lorvane"' || { echo "Lorvane did not come up" >&2; exit 1; }
sleep 2 # let it paint
import -display "$DISPLAY" -window root "$BUILD/screenshot.png"
echo "screenshot: $BUILD/screenshot.png"

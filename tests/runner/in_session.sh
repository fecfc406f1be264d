#!/usr/bin/env bash
# Runs one test program in a session of its own: a private X display and a
# Wine prefix copied from the build's template, with its own server, all
# ended again when the program ends. So no test program shares a display,
# a registry or a printer's output file with another, and they run side by
# side. "managed" puts openbox on the display and leaves Wine's windows to it,
# as on a user's desktop (the end-to-end tests); "unmanaged" has no window
# manager and Wine draws the frames (the GoogleTest programs, which place
# and read their windows themselves).
#   in_session.sh BUILD ARCH managed|unmanaged COMMAND...
# The prefix lives in BUILD/sessions/ while the program runs; it is kept there
# when the program fails.
set -uo pipefail
HERE=$(cd "$(dirname "$0")/../.." && pwd)
build=$1 arch=$2 mode=$3
shift 3
. "$HERE/scripts/progress.sh"
. "$HERE/scripts/wine-session.sh"

name=$(basename "$1")
for arg in "$@"; do
  case $arg in *.exe | *.py) name=$(basename "$arg"); name=${name%.*}; break ;; esac
done
mkdir -p "$build/sessions"
prefix=$(mktemp -d "$build/sessions/$name.XXXXXX")
export LORVANE_PREFIX_TEMPLATE="$build/wineprefix-template"
unset DISPLAY WINEPREFIX
t0=$EPOCHREALTIME
[ "$mode" = managed ] || mode=""
wine_session_start "$prefix" fresh "$arch" "$mode"
echo "session: display $DISPLAY${WM_PID:+ with openbox}, prefix $prefix, ready in" \
  "$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }') s"
rc=0
"$@" || rc=$?
if [ "$rc" -eq 0 ]; then
  wine_session_stop
  rm -rf "$prefix"
fi
exit "$rc"

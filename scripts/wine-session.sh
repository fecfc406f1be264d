# Sourced by the run and test commands: a private X display when there is none,
# a Wine prefix of the build and a persistent wineserver, all stopped again by
# their own process ids when the calling script ends (also on failure).

# Wine of the session's architecture.
lorvane_wine_loader() {
  if [ "${LORVANE_SESSION_ARCH:-i686}" = i686 ]; then
    echo wine
  else
    echo "$HERE/scripts/wine64"
  fi
}

lorvane_wine() {
  "$(lorvane_wine_loader)" "$@"
}

# Wine's own programs can hang while a prefix starts (setting up a fresh one
# once ran past an hour): each Wine step of setting up a session has a time
# limit, several times what it takes on a slow machine. The step's own output,
# both streams, goes to the standard output (a caller that silences it leaves
# Wine's services none of its pipes); a step that runs over ends with status
# 124, and the processes then running are reported on the standard error.
wine_step() { # seconds, Wine arguments...
  local limit=$1 rc=0
  shift
  timeout -k 5 "$limit" "$(lorvane_wine_loader)" "$@" 2>&1 || rc=$?
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    echo "wine: '$*' ran over ${limit} s in ${WINEPREFIX:-}; Wine's processes:" >&2
    ps -eo pid,etime,stat,args 2>/dev/null | grep -E '[w]ine|[.]exe' >&2 || true
    return 124
  fi
  return "$rc"
}

# Waits until the prefix's server, started in the background as process
# $2, listens. Debian's Wine keeps a server's sockets in a folder of a random
# name that the first server of a prefix writes into the prefix; a program
# started before then starts a second server in a folder of its own, and
# what it writes (a fresh prefix's whole registry) is lost with that server.
# A server that ended at once found another one listening: that one serves.
wine_server_ready() { # prefix, the server's process id
  local prefix=$1 pid=$2 dir
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || return 0
    # (Wine as built elsewhere keeps them in /tmp/.wine-UID.)
    dir="/tmp/.wine-$(id -u)"
    [ ! -f "$prefix/wineserver" ] || dir="${TMPDIR:-/tmp}/$(cat "$prefix/wineserver")"
    dir="$dir/server-$(stat -c %D "$prefix")-$(printf %x "$(stat -c %i "$prefix")")"
    [ -S "$dir/socket" ] && return 0
    sleep 0.1
  done
  echo "wine: the server of $prefix did not start listening within 30 s" >&2
  return 1
}

# Stops a prefix's server and everything Wine runs under it; a server that
# does not answer is killed.
wine_server_stop() { # prefix, the server's process id (may be empty)
  WINEPREFIX=$1 timeout -k 5 20 wineserver -k >/dev/null 2>&1 || true
  if [ -n "${2:-}" ]; then
    kill "$2" 2>/dev/null || true
    local _
    for _ in $(seq 1 50); do kill -0 "$2" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$2" 2>/dev/null || true
    wait "$2" 2>/dev/null || true
  fi
}

# A private X display of its own (Xvfb): DISPLAY names it, XVFB_PID is its
# process. It keeps its state (the keyboard's map) while no client is
# connected, as between two programs of a session.
wine_display_start() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do [ -s "$fdfile" ] && break; sleep 0.1; done
  [ -s "$fdfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$fdfile")"
  rm -f "$fdfile"
  wine_display_keymap
}

# The private display's keyboard: the US layout with a key of its own for
# "é" (keycode 120, which the layout leaves free), as a user who types it
# has one. Without it xdotool types "é" through a spare key it binds for that
# moment only, and Wine, which reads the letter of a key when the program
# translates it, may find the key unbound by then and lose the letter. Wine
# gives a key outside its layout tables one of its few spare virtual keys, in
# the order of the keycodes, and the layout's multimedia keys use them all up
# long before keycode 248: a key there types nothing.
wine_display_keymap() {
  xkbcomp -w 0 - "$DISPLAY" >/dev/null 2>&1 <<'KEYMAP' || { echo "the display's keyboard map was not loaded" >&2; exit 1; }
xkb_keymap {
  xkb_keycodes { include "evdev+aliases(qwerty)" };
  xkb_types { include "complete" };
  xkb_compat { include "complete" };
  xkb_symbols { include "pc+us+inet(evdev)" key <I120> { [ eacute, Eacute ] }; };
  xkb_geometry { include "pc(pc105)" };
};
KEYMAP
}

# A window manager (openbox) on the display, as a user's desktop has one:
# started and waited for until it has taken the display.
wine_window_manager_start() {
  local log state="still starting after 10 s"
  log=$(mktemp)
  openbox --sm-disable >"$log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 1 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      rm -f "$log"
      return 0
    fi
    if ! kill -0 "$WM_PID" 2>/dev/null; then
      wait "$WM_PID" && state="ended with status 0" || state="ended with status $?"
      break
    fi
    sleep 0.1
  done
  echo "openbox did not start on $DISPLAY ($state); it said:" >&2
  sed 's/^/  /' "$log" >&2
  rm -f "$log"
  exit 1
}

# Whether Wine's windows in a prefix are left to the window manager ("Y") or
# drawn and placed by Wine itself ("N", for a display without one). Set in
# the registry file while no server of the prefix runs.
wine_prefix_managed() { # prefix, Y or N
  local reg=$1/user.reg tmp
  tmp=$(mktemp "$1/user.reg.XXXXXX")
  awk -v want="$2" '
    /^\[/ { if (inx && !done) { print "\"Managed\"=\"" want "\""; done = 1 }
            inx = ($0 ~ /^\[Software\\\\Wine\\\\X11 Driver\]/) }
    inx && /^"Managed"=/ { if (!done) print "\"Managed\"=\"" want "\""; done = 1; next }
    { print }
    END { if (!done) { if (!inx) print "\n[Software\\\\Wine\\\\X11 Driver]"; print "\"Managed\"=\"" want "\"" } }
  ' "$reg" >"$tmp" && mv "$tmp" "$reg" # a file of its own: never the template's
}

# The environment of a session of the architecture, which is ended with the
# script (see wine_session_stop).
wine_session_env() { # arch
  LORVANE_SESSION_ARCH=$1
  local winearch=win32
  [ "$LORVANE_SESSION_ARCH" = i686 ] || winearch=win64
  export WINEARCH=$winearch WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine derives the ANSI code page from the locale: en_US gives 1252.
  export LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
  XVFB_PID="" WINESERVER_PID="" WM_PID=""
  trap wine_session_stop EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
}

# Makes the template when it is missing or of another Wine, and copies it to
# the prefix (when one is given). Sessions that start side by side make it
# once and copy it while no one makes it anew.
wine_prefix_template_copy() { # template, prefix
  local lock
  mkdir -p "$(dirname "$1")"
  exec {lock}>"$1.lock"
  flock -x "$lock"
  wine_prefix_template "$1"
  flock -s "$lock"
  [ -z "${2:-}" ] || wine_prefix_copy "$1" "$2"
  exec {lock}>&-
}

# Readies a build folder's tests (tests/runner/in_session.sh): the template
# that each test program's prefix is copied from, made under a display of its
# own, and no prefix left from an earlier run.
wine_tests_prepare() { # build folder, arch
  (
    unset DISPLAY
    wine_session_env "$2"
    wine_display_start
    wine_prefix_template_copy "$1/wineprefix-template"
  )
  rm -rf "$1/sessions" "$1/wineprefix" # (the one shared prefix of earlier builds)
}

# Starts a session: a display (a private one when there is none or the
# prefix is fresh), the prefix (copied from the template when fresh or
# missing) and its server. With "managed" Wine's windows are left to the
# display's window manager, and a private display gets openbox; otherwise
# Wine draws its windows' frames itself. The template is
# LORVANE_PREFIX_TEMPLATE, by default wineprefix-template beside the prefix.
wine_session_start() { # prefix folder, "fresh" to start from an empty prefix, arch (i686), managed
  local prefix=$1 fresh=${2:-} managed=${4:-}
  wine_session_env "${3:-i686}"
  export WINEPREFIX=$prefix
  if [ -z "${DISPLAY:-}" ] || [ "$fresh" = fresh ]; then
    wine_display_start
    [ "$managed" != managed ] || wine_window_manager_start
  fi
  [ "$fresh" = fresh ] && rm -rf "$prefix"
  if [ ! -f "$prefix/system.reg" ]; then
    wine_prefix_template_copy "${LORVANE_PREFIX_TEMPLATE:-$(dirname "$prefix")/wineprefix-template}" "$prefix"
  fi
  if [ "$managed" = managed ]; then
    wine_prefix_managed "$prefix" Y
  else
    wine_prefix_managed "$prefix" N
  fi
  # Wine's own services start with the first program and live as long as the
  # server: started here, they hold none of the test runner's output pipes.
  local attempt rc
  for attempt in 1 2 3; do
    wineserver -f -p >/dev/null 2>&1 &
    WINESERVER_PID=$!
    rc=0
    wine_server_ready "$prefix" "$WINESERVER_PID" || rc=124
    [ "$rc" -ne 0 ] || wine_step 120 wineboot >/dev/null || rc=$?
    [ "$rc" -eq 124 ] || return 0 # wineboot's other failures never stopped a session
    wine_server_stop "$prefix" "$WINESERVER_PID"
    WINESERVER_PID=""
    echo "wine: the session's start ran over (attempt $attempt of 3)" >&2
  done
  echo "wine: the session did not start" >&2
  exit 1
}

# The prefix that every session of the build folder starts from, made once per
# Wine version: "wineboot" takes half a minute and the prefix 700 MB.
wine_prefix_template() { # folder
  local template=$1 version
  version="$(timeout 60 "$(lorvane_wine_loader)" --version 2>/dev/null) $LORVANE_SESSION_ARCH printer 2"
  if [ -f "$template/system.reg" ] && [ "$(cat "$template/.lorvane-wine" 2>/dev/null)" = "$version" ] &&
    grep -q ShowCrashDialog "$template/user.reg" 2>/dev/null; then
    return 0
  fi
  local attempt
  for attempt in 1 2 3; do
    if progress_quiet "wine: making the prefix that sessions start from" "$template.log" \
      wine_prefix_template_make "$template"; then
      break
    fi
    [ "$attempt" -lt 3 ] || { echo "wine: the prefix could not be made" >&2; exit 1; }
    say "wine: trying again ($((attempt + 1)) of 3)"
  done
  # Wine draws caption buttons and menu marks with Marlett; the Debian font
  # package has it, and the prefix's own font folder is always searched.
  if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ -d "$template/drive_c/windows/Fonts" ]; then
    cp /usr/share/wine/fonts/marlett.ttf "$template/drive_c/windows/Fonts/"
  fi
  echo "$version" >"$template/.lorvane-wine"
}

wine_prefix_template_make() { # folder
  local template=$1 server rc=0
  rm -rf "$template"
  mkdir -p "$template"
  export WINEPREFIX=$template
  wineserver -f -p >/dev/null 2>&1 &
  server=$!
  wine_server_ready "$template" "$server" || rc=124
  # Only a step that runs over or a printer that is not installed fails it.
  [ "$rc" -ne 0 ] || wine_step 240 wineboot -i || rc=$?
  if [ "$rc" -ne 124 ]; then
    # A crashing program prints its report and ends; no dialog waits for a click.
    rc=0
    wine_step 60 reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f || rc=$?
  fi
  if [ "$rc" -ne 124 ]; then
    # The test programs' private displays have no window manager: Wine draws
    # the frames (a session with one sets "Y", see wine_prefix_managed).
    rc=0
    wine_step 60 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f || rc=$?
  fi
  if [ "$rc" -ne 124 ]; then
    rc=0
    wine_file_printer "$template" || rc=$?
  fi
  wine_server_stop "$template" "$server"
  # The registry is written when the server ends: a prefix whose registry
  # lacks what was set above was set up by another server and is no prefix.
  if [ "$rc" -eq 0 ] && ! grep -q ShowCrashDialog "$template/user.reg" 2>/dev/null; then
    echo "wine: the prefix's registry was not saved" >&2
    rc=1
  fi
  return "$rc"
}

# The tests' printer "Lorvane File Printer": Wine's PostScript driver on the
# port "LORVANE:", which Wine's spooler maps to the file printout.ps in the
# session's own prefix (a test may map it elsewhere). It is not the default
# printer: a test that prints makes it so. Ghostscript reads what it printed.
wine_file_printer() { # prefix, with its wineserver running
  local cc=i686-w64-mingw32-gcc-posix
  [ "$LORVANE_SESSION_ARCH" = i686 ] || cc=x86_64-w64-mingw32-gcc-posix
  local rc=0
  "$cc" -O2 -o "$1/file-printer.exe" "$HERE/scripts/file-printer.c" -lwinspool &&
    wine_step 60 "$1/file-printer.exe" "Lorvane File Printer" "LORVANE:" &&
    wine_step 60 reg add 'HKCU\Software\Wine\Printing\Spooler' /v LORVANE: /d '|cat >"$WINEPREFIX/printout.ps"' /f ||
    rc=$?
  [ "$rc" -eq 0 ] || { echo "the file printer was not installed" >&2; return "$rc"; }
  rm -f "$1/file-printer.exe"
}

# A prefix of its own for a session: the program files that Wine never writes
# are links to the template's, everything else (registry, settings, the
# users' folders) is copied.
wine_prefix_copy() { # template, prefix
  local template=$1 prefix=$2 f
  rm -rf "$prefix"
  cp -al "$template" "$prefix"
  (cd "$template" && find . -type f ! \( -name '*.dll' -o -name '*.exe' -o -name '*.drv' -o -name '*.sys' \
     -o -name '*.nls' -o -name '*.ocx' -o -name '*.acm' -o -name '*.cpl' -o -name '*.tlb' -o -name '*.ds' \
     -o -name '*.msstyles' -o -name '*.ttf' -o -name '*.manifest' \) -print0) |
    while IFS= read -r -d '' f; do
      cp -p --remove-destination "$template/$f" "$prefix/$f"
    done
}

wine_session_stop() {
  local rc=$?
  if [ -n "${WINESERVER_PID:-}" ]; then
    wine_server_stop "$WINEPREFIX" "$WINESERVER_PID"
  fi
  if [ -n "${WM_PID:-}" ]; then
    kill "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
  fi
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  WINESERVER_PID="" XVFB_PID="" WM_PID=""
  return $rc
}

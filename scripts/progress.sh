# Sourced by the scripts: what the terminal shows of a long command. Each
# phase says what it is doing when it starts and at least every 25 seconds
# while it runs, with the time since the README command started; a failure
# shows the command's whole error.

: "${LORVANE_T0:=$EPOCHSECONDS}"
export LORVANE_T0

progress_clock() {
  local s=$((EPOCHSECONDS - LORVANE_T0))
  printf '%d:%02d' $((s / 60)) $((s % 60))
}

say() { echo "[$(progress_clock)] $*"; }

# Filters a build's or a test run's output from standard input: Ninja's
# "[n/m] ..." lines become one line of progress at most every 15 seconds,
# every other line (errors, warnings, test results) passes whole, and when
# nothing has been shown for 25 seconds the phase says it is still running.
progress_filter() { # label
  local label=$1 line pending="" status="" last=$EPOCHSECONDS rc
  while :; do
    if IFS= read -r -t 5 line; then
      line=$pending$line
      pending=""
      if [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]]; then
        status="${BASH_REMATCH[1]} of ${BASH_REMATCH[2]} steps, $((BASH_REMATCH[1] * 100 / BASH_REMATCH[2])) %"
        if ((EPOCHSECONDS - last >= 15)); then
          say "$label: $status"
          last=$EPOCHSECONDS
        fi
      else
        printf '%s\n' "$line"
        last=$EPOCHSECONDS
      fi
    else
      rc=$?
      if ((rc <= 128)); then # end of the output
        [ -z "$line$pending" ] || printf '%s\n' "$pending$line"
        break
      fi
      pending+=$line # a line cut by the time-out goes on with the next read
      if ((EPOCHSECONDS - last >= 25)); then
        say "$label: ${status:-still running}"
        last=$EPOCHSECONDS
      fi
    fi
  done
  [ -z "$status" ] || say "$label: $status"
}

# Runs a command whose own output is only worth seeing when it fails (package
# installation, configuring and building a library): the output goes to a log,
# the terminal gets a line at the start, one every 25 seconds and one at the
# end; on failure the log's last 150 lines follow (unless the caller sets
# PROGRESS_FAILURE_EXPECTED and deals with the failure itself).
progress_quiet() { # label, log file, command...
  local label=$1 log=$2 t=$EPOCHSECONDS last=$EPOCHSECONDS pid rc=0
  shift 2
  say "$label"
  "$@" >"$log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    if ((EPOCHSECONDS - last >= 25)); then
      say "$label: still running ($((EPOCHSECONDS - t)) s)"
      last=$EPOCHSECONDS
    fi
  done
  wait "$pid" || rc=$?
  if [ "$rc" -ne 0 ] && [ -z "${PROGRESS_FAILURE_EXPECTED:-}" ]; then
    echo "$label failed (exit status $rc); the end of $log:" >&2
    tail -n 150 "$log" >&2
  fi
  return "$rc"
}

# Runs a command whose output goes through progress_filter, but reads that
# output from a log file for as long as the command runs rather than from a
# pipe: a program that the command leaves behind (Wine starts helpers that
# can outlive a test) and that holds a copy of a pipe would keep the filter
# waiting for an end that never comes.
progress_logged() { # label, log file, command...
  local label=$1 log=$2 pid rc=0
  shift 2
  : >"$log"
  "$@" >"$log" 2>&1 &
  pid=$!
  tail -n +1 --pid="$pid" -f "$log" | progress_filter "$label"
  wait "$pid" || rc=$?
  return "$rc"
}

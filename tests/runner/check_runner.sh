#!/usr/bin/env bash
# Checks the test runner: run_test_program.sh passes a program that ran all
# its tests and fails one that crashed, exited early with status 0 or failed;
# and a crash ends a test program with a failing status.
#   check_runner.sh RUNNER EMULATOR PROGRAM
set -uo pipefail
runner=$1
# Its own deliberate retries are not retries of the test run.
unset LORVANE_RETRY_LOG
shift
program=("$@") # the emulator and the program
status=0
expect() { # pass|fail, the program's mode
  local want=$1 mode=$2 rc=0
  "$runner" "${program[@]}" "$mode" >/dev/null 2>&1 || rc=$?
  if { [ "$want" = pass ] && [ $rc -ne 0 ]; } || { [ "$want" = fail ] && [ $rc -eq 0 ]; }; then
    echo "FAILED: a run in mode $mode should $want (the runner's exit status: $rc)"
    status=1
  else
    echo "ok: a run in mode $mode ${want}s"
  fi
}
expect pass pass
expect fail exit0
expect fail fault
expect fail fail
expect fail threadfault
expect fail teardownfault
expect fail timerfault
# A program that printed nothing and ended at once (Wine did not start it)
# runs once more, and the retry is said.
out=$("$runner" /bin/true 2>&1)
if [ "$(grep -c '^retry: ' <<<"$out")" -ne 1 ]; then
  echo "FAILED: a program that Wine did not start should run once more, and say so:"
  echo "$out"
  status=1
else
  echo "ok: a program that Wine did not start runs once more, and says so"
fi
# A program that printed something and failed is not run again.
out=$("$runner" /bin/sh -c 'echo started; exit 1' 2>&1)
if grep -q '^retry: ' <<<"$out"; then
  echo "FAILED: a program that ran and failed should not run again"
  status=1
else
  echo "ok: a program that ran and failed does not run again"
fi
# The program itself, without the runner: a crash after a thread of the
# program has ended still ends it with a failing status and a report.
rc=0
report=$("${program[@]}" threadfault 2>&1) || rc=$?
if [ $rc -eq 0 ] || ! grep -q '^\[crash\] unhandled exception 0x' <<<"$report"; then
  echo "FAILED: a crash after a thread ended should end the program with a failing status and a report (status $rc)"
  echo "$report"
  status=1
else
  echo "ok: a crash after a thread ended exits with status $rc and a report"
fi
# The test command's closing digest names the failed program, its failed
# case with the failure's message, and its last words; a program that passed
# is left out.
digest=$(python3 "$(dirname "$0")/../../scripts/failure-digest.py" /dev/stdin <<'EOF'
      Start 3: shapes_tests
 1/3 Test #2: model_tests ......................   Passed    1.00 sec
 2/3 Test #3: shapes_tests .....................***Failed    2.00 sec
[ RUN      ] Shape.Keeps
[       OK ] Shape.Keeps (0 ms)
[ RUN      ] Shape.Grows
shapes.cpp:9: Failure
Expected: 2 wanted
[  FAILED  ] Shape.Grows (1 ms)
test program failed with exit status 1
 3/3 Test #1: app_e2e ..........................***Timeout 600.00 sec
[crash] unhandled exception
EOF
)
if ! grep -q '^== shapes_tests (Failed)' <<<"$digest" || ! grep -q 'Expected: 2 wanted' <<<"$digest" ||
  grep -q 'Shape.Keeps:' <<<"$digest" || grep -q model_tests <<<"$digest" ||
  ! grep -q '^== app_e2e (Timeout)' <<<"$digest" || ! grep -q 'unhandled exception' <<<"$digest"; then
  echo "FAILED: the digest of failed tests should name each failed program, case and message:"
  echo "$digest"
  status=1
else
  echo "ok: the digest of failed tests names each failed program, case and message"
fi
exit $status

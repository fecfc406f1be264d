#!/usr/bin/env python3
"""Prints, for each test program that failed in a ctest log, what failed:
the GoogleTest cases with their failure messages, and the program's last
lines (a crash report, a watchdog's word, the runner's verdict).

The test command prints this at its very end, so that whoever reads only the
head and tail of a long run still sees why it failed.

    failure-digest.py CTEST_LOG
"""
import re
import sys

RESULT = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.*\s*(\S.*?)\s+[\d.]+ sec$")
START = re.compile(r"^\s+Start\s+\d+: ")
CASE_FAILED = re.compile(r"^\[  FAILED  \] (\S+) \(\d+ ms\)$")
CASE_RUN = re.compile(r"^\[ RUN      \] (\S+)$")
MAX_FAILURE_LINES = 12  # of each failed case
MAX_CASES = 8  # per program
TAIL = 12  # last lines of each program


def blocks(lines):
    """Yields (test name, its output lines) for each test ctest calls failed."""
    name, body = None, []
    for line in lines:
        m = RESULT.match(line)
        if m or START.match(line):
            if name:
                yield name, body
            name, body = None, []
            if m and "Passed" not in m.group(2) and "Not Run" not in m.group(2):
                name = f"{m.group(1)} ({m.group(2).strip('*')})"
            continue
        if name is not None:
            body.append(line)
    if name:
        yield name, body


def failed_cases(body):
    """The failure messages of each failed GoogleTest case, in order."""
    cases, current, text = [], None, []
    for line in body:
        m = CASE_RUN.match(line)
        if m:
            current, text = m.group(1), []
            continue
        m = CASE_FAILED.match(line)
        if m and m.group(1) == current:
            cases.append((current, text))
            current = None
            continue
        if current is not None:
            text.append(line)
    return cases


def main():
    with open(sys.argv[1], errors="replace") as log:
        lines = log.read().splitlines()
    found = False
    for name, body in blocks(lines):
        found = True
        print(f"== {name}")
        cases = failed_cases(body)
        for case, text in cases[:MAX_CASES]:
            print(f"  {case}:")
            for line in text[:MAX_FAILURE_LINES]:
                print(f"    {line}")
            if len(text) > MAX_FAILURE_LINES:
                print(f"    ... {len(text) - MAX_FAILURE_LINES} more lines")
        if len(cases) > MAX_CASES:
            print(f"  ... {len(cases) - MAX_CASES} more failed cases")
        print("  its last lines:")
        for line in [l for l in body if l.strip()][-TAIL:]:
            print(f"    {line}")
    if not found:
        print("(no failed test program found in the log)")


if __name__ == "__main__":
    main()

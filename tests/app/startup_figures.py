#!/usr/bin/python3
"""Start-up figures of the real Lorvane.exe, whole process, as a user meets it:

- a plain start, from the process's start to the first painted blank diagram;
- a start with a diagram of 10,000 rectangles and 5,000 connectors on the
  command line (the scale drawing of tests/bench, written by open_bench.exe),
  to the first complete paint of that diagram;

each with the peak memory of the process (/usr/bin/time's maximum resident
set). The first paint is the main window's property that the diagram view
sets after its first paint; a probe waiting for it is started before the
program. Each start runs after a warm-up start, the median of the runs is
reported. Run it with a display and a Wine prefix in the environment, as
scripts/wine-session.sh sets them up:

  startup_figures.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe
                     --bench open_bench.exe --out FOLDER [--runs 3] [--boxes 10000]
"""
import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lorvane_session import Session, windows_path  # noqa: E402


def measure(s, args, label):
    """Seconds to the first paint (outside and inside), peak MiB."""
    timefile = os.path.join(s.out, "time.txt")
    process, seconds, inside_ms = s.start_and_wait_for_paint(
        *args, prefix=("/usr/bin/time", "-f", "%e %M", "-o", timefile))
    s.close(process, timeout=120)
    with open(timefile) as f:
        peak_kib = int(f.read().split()[-1])
    print("%s: first paint %.2f s (program's own count %.2f s), peak %.0f MiB" %
          (label, seconds, inside_ms / 1000.0, peak_kib / 1024.0), flush=True)
    return seconds, inside_ms / 1000.0, peak_kib / 1024.0


def main():
    parser = argparse.ArgumentParser()
    for name in ("wine", "exe", "probe", "bench", "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--boxes", type=int, default=10000)
    args = parser.parse_args()
    s = Session(args.wine, args.exe, args.probe, args.out)
    big = os.path.join(args.out, "open_%d.lvd" % args.boxes)
    if not os.path.exists(big):
        s.run([args.bench, "make", str(args.boxes)], timeout=600)

    measure(s, [], "warm-up")
    results = {}
    for label, cmd in (("blank", []), ("%d boxes" % args.boxes, [windows_path(big)])):
        runs = [measure(s, cmd, label) for _ in range(args.runs)]
        results[label] = [statistics.median(r[i] for r in runs) for i in range(3)]
    print("median of %d runs:" % args.runs)
    for label, (outside, inside, peak) in results.items():
        print("  %-12s first paint %.2f s (inside %.2f s), peak memory %.0f MiB" % (label, outside, inside, peak))
    return 0


if __name__ == "__main__":
    sys.exit(main())

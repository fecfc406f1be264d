#!/usr/bin/python3
"""Exports the same drawing with Lorvane, Dia and Inkscape, alternating, each
export a fresh process pinned to the same cores, and prints the raw times,
the ratios and the three files' sizes. Run through run.sh, which sets up the
peers, the build and a Wine session (its server and desktop already running,
as a user's are).

    peers.py BENCH_EXE CORES ROUNDS N...
"""
import os
import statistics
import subprocess
import sys
import struct
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(command):
    """Runs the command to its end; its whole time in seconds."""
    start = time.monotonic()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    seconds = time.monotonic() - start
    if done.returncode != 0:
        sys.stdout.write(done.stdout.decode(errors="replace"))
        raise SystemExit("failed (%d): %s" % (done.returncode, " ".join(command)))
    return seconds, done.stdout.decode(errors="replace")


def png_size(path):
    """The width and height in a PNG file's header."""
    with open(path, "rb") as f:
        header = f.read(24)
    return struct.unpack(">II", header[16:24])


def size_of(path):
    return os.path.getsize(path) if os.path.exists(path) else -1


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main(bench, cores, rounds, counts):
    pin = ["taskset", "-c", cores]
    wine = os.environ.get("LORVANE_WINE", "wine")
    print("cores %s, %d rounds, load average %s at the start" % (cores, rounds, load()))
    # Wine's desktop stays up for the whole benchmark, as a user's does: a
    # run that had to start it again would also wait for it to end, a second
    # after the run, since it holds the run's output.
    desktop = subprocess.Popen([wine, bench, "--desktop"], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for n in counts:
            export_side_by_side(bench, pin, wine, rounds, n)
    finally:
        desktop.terminate()
        desktop.wait()


def export_side_by_side(bench, pin, wine, rounds, n):
    # The drawing: Lorvane's diagram file, the SVG picture of it and the
    # Dia diagram made from that, outside the timing.
    run([wine, bench, "make", str(n)])
    svg, dia = "export_route_%d.svg" % n, "export_route_%d.dia" % n
    run([wine, bench, "--svg", str(n)])
    print(run(["/usr/bin/python3", os.path.join(HERE, "svg_to_dia.py"), svg, dia])[1].strip())
    outputs = {"Lorvane": "export_route_open_%d_all.png" % n, "Dia": "dia_%d.png" % n,
               "Inkscape": "inkscape_%d.png" % n}
    # Opens the .lvd and runs the program's Export command as PNG, of
    # every component (the page of a file opened without a printer is a
    # Letter page, not the drawing).
    commands = {"Lorvane": pin + [wine, bench, "open", str(n), "png-all"]}
    # One run of each, not counted: files and libraries in the cache. The
    # peers then draw their picture at the size of Lorvane's.
    run(commands["Lorvane"])
    width, height = png_size(outputs["Lorvane"])
    commands["Dia"] = pin + ["dia", "--nosplash", "--log-to-stderr", "--filter=png",
                             "--size=%dx%d" % (width, height), "--export=" + outputs["Dia"], dia]
    commands["Inkscape"] = pin + ["inkscape", "--export-type=png", "--export-png-color-mode=RGB_8",
                                  "--export-width=%d" % width, "--export-height=%d" % height,
                                  "--export-filename=" + outputs["Inkscape"], svg]
    names = list(commands)
    for name in names[1:]:
        run(commands[name])
    for name in names:
        if png_size(outputs[name]) != (width, height):
            print("  %s wrote %d x %d pixels" % ((name,) + png_size(outputs[name])))
    times = {name: [] for name in names}
    said = []
    for r in range(rounds):
        # Each round starts with the next program, so that none always
        # follows the same one.
        order = names[r % 3:] + names[:r % 3]
        for name in order:
            seconds, text = run(commands[name])
            times[name].append(seconds)
            if name == "Lorvane":
                said += [line.strip() for line in text.splitlines() if "ms" in line]
    # Untimed: the library alone packing the same pixels, beside the
    # Export command.
    said += [line.strip() for line in run(commands["Lorvane"] + ["library"])[1].splitlines()
             if "library" in line]
    print("\n%d components (%d x %d pixels), load average %s after" % (n, width, height, load()))
    for name in names:
        print("  %-9s raw s: %s  median %.2f s  PNG %d bytes" %
              (name, " ".join("%.2f" % t for t in times[name]), statistics.median(times[name]),
               size_of(outputs[name])))
    # Lorvane's own stages in each round: the open and the Export
    # command; then the library alone.
    for line in said:
        print("  Lorvane: " + line)
    for peer in ("Dia", "Inkscape"):
        pairs = [a / b for a, b in zip(times["Lorvane"], times[peer])]
        print("  Lorvane / %-8s per round: %s  median of pairs %.2f" %
              (peer, " ".join("%.2f" % p for p in pairs), statistics.median(pairs)))
    fastest = min(("Dia", "Inkscape"), key=lambda p: statistics.median(times[p]))
    smallest = min(("Dia", "Inkscape"), key=lambda p: size_of(outputs[p]))
    print("  fastest peer %s; Lorvane's PNG / the smaller peer's (%s): %.2f" %
          (fastest, smallest, size_of(outputs["Lorvane"]) / max(1, size_of(outputs[smallest]))))
    sys.stdout.flush()


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]), [int(a) for a in sys.argv[4:]])

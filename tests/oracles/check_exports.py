#!/usr/bin/python3
"""Reads, on the Linux side, the pictures the export tests saved under Wine
(listed in exports.txt and exports_*.txt as: name, format type, horizontal and vertical
resolution, grey flag, JPEG quality, colours of the GIF's chosen palette)
with PIL, identify, tiffinfo and giftext, and compares them with the pixels
the tests left beside them in <name>.rgb."""
import glob
import os
import subprocess
import sys
import warnings

from PIL import Image

warnings.simplefilter("ignore")

sys.dont_write_bytecode = True  # nothing is left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_pictures import dump  # noqa: E402

BMP, GIF, JPG, PNG, TIF, TGA = 0, 1, 2, 3, 6, 7
FORMATS = {BMP: "BMP", GIF: "GIF", JPG: "JPEG", PNG: "PNG", TIF: "TIFF", TGA: "TGA"}


def run(*args):
    done = subprocess.run(list(args), capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


def check(name, kind, dpi_x, dpi_y, grey, quality, colours):
    failures = []
    size, want = dump(name + ".rgb")
    lossy = kind == JPG or kind == GIF or (kind == TIF and not grey)
    with Image.open(name) as im:
        if im.format != FORMATS[kind]:
            failures.append(f"PIL reads {im.format}")
        if im.size != size:
            return failures + [f"PIL size {im.size}, written {size}"]
        got = im.convert("RGB").tobytes()
        diffs = [abs(a - b) for a, b in zip(got, want)]
        mean = sum(diffs) / max(len(diffs), 1)
        # Lossy files are held to their average: a wrong picture is far off.
        if (lossy and mean > 20) or (not lossy and max(diffs, default=0)):
            failures.append(f"pixels differ: worst {max(diffs)}, mean {mean:.1f}")
        if grey:
            if any(got[i] != got[i + 1] or got[i] != got[i + 2] for i in range(0, len(got), 3)):
                failures.append("grey picture has colours")
            if kind in (JPG, TIF) and im.mode != "L":
                failures.append(f"grey picture stored as {im.mode}")
        if kind in (BMP, TIF):
            dpi = im.info.get("dpi")
            if not dpi or abs(dpi[0] - dpi_x) > 0.5 or abs(dpi[1] - dpi_y) > 0.5:
                failures.append(f"PIL resolution {dpi}, exported {dpi_x} x {dpi_y}")
        if kind == GIF and colours:
            palette = im.getpalette() or []
            if len(palette) != 768:
                failures.append(f"GIF palette of {len(palette) // 3} entries")
            elif any(v != 255 for v in palette[3 * colours:]):
                failures.append(f"GIF palette entries from {colours} on are not white")
            elif all(v == 255 for v in palette[3 * colours - 3:3 * colours]):
                failures.append(f"GIF palette entry {colours - 1} is white filler")
    code, ident = run("identify", "-format", "%w %h %Q\n", name)
    fields = ident.split("\n")[0].split()
    if code or fields[:2] != [str(size[0]), str(size[1])]:
        failures.append(f"identify says {ident!r}")
    elif kind == JPG and fields[2] != str(quality):
        failures.append(f"identify estimates quality {fields[2]}, exported {quality}")
    if kind == TIF:
        code, info = run("tiffinfo", name)
        if code or f"Resolution: {dpi_x}, {dpi_y} pixels/inch" not in info:
            failures.append(f"tiffinfo says {info!r}")
    if kind == GIF:
        code, info = run("giftext", name)
        if code or "BitsPerPixel = 8" not in info or "terminated normally" not in info:
            failures.append(f"giftext says {info!r}")
    return [f"{name}: {f}" for f in failures]


def main(folder):
    os.chdir(folder)
    # exports.txt, and the lists of other tests beside it (exports_*.txt).
    entries = [line.split() for path in sorted(glob.glob("exports*.txt")) for line in open(path) if line.strip()]
    failures = []
    for name, *numbers in entries:
        failures += check(name, *map(int, numbers))
    for f in failures:
        print("FAIL", f)
    print("export oracle:", "failed" if failures else f"{len(entries)} exported pictures read as written")
    return 1 if failures or not entries else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

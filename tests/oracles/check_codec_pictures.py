#!/usr/bin/python3
"""Reads, on the Linux side, the JPEG, PNG and TIFF files the image tests
wrote under Wine (listed with their tolerance in codecs_written*.txt) with
PIL, identify and, for TIFF files, tiffinfo, and compares them with the
dumps the tests left beside them: <name>.rgb (pixels), <name>.alpha (alpha
values, when the picture has them), <name>.tiffinfo (texts tiffinfo must
print, ';' between them)."""
import os
import subprocess
import sys
import warnings

from PIL import Image

warnings.simplefilter("ignore")  # PIL comments on palette transparency it reads

sys.dont_write_bytecode = True  # nothing is left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_pictures import dump  # noqa: E402


def worst(a, b):
    return max((abs(x - y) for x, y in zip(a, b)), default=0) if len(a) == len(b) else 256


def main(folder):
    os.chdir(folder)
    failures = []
    entries = [line.split() for lst in ("codecs_written.txt", "codecs_written_more.txt")
               for line in open(lst) if line.strip()]
    for name, tolerance in entries:
        size, want = dump(name + ".rgb")
        with Image.open(name) as im:
            if im.size != size:
                failures.append(f"{name}: PIL size {im.size}, written {size}")
            elif worst(im.convert("RGB").tobytes(), want) > int(tolerance):
                failures.append(f"{name}: PIL pixels differ by {worst(im.convert('RGB').tobytes(), want)}")
            if os.path.exists(name + ".alpha"):
                if im.convert("RGBA").getchannel("A").tobytes() != dump(name + ".alpha")[1]:
                    failures.append(f"{name}: PIL alpha differs")
        ident = subprocess.run(["identify", "-format", "%w %h\n", name], capture_output=True, text=True)
        first = ident.stdout.split("\n")[0].split()
        if ident.returncode or [int(v) for v in first] != list(size):
            failures.append(f"{name}: identify says {ident.stdout!r} {ident.stderr!r}")
        if os.path.exists(name + ".tiffinfo"):
            info = subprocess.run(["tiffinfo", name], capture_output=True, text=True)
            for needle in open(name + ".tiffinfo").read().split(";"):
                if info.returncode or needle not in info.stdout:
                    failures.append(f"{name}: tiffinfo lacks {needle!r}: {info.stdout!r} {info.stderr!r}")
    for f in failures:
        print("FAIL", f)
    print("codec oracle:", "failed" if failures else f"{len(entries)} pictures read as written")
    return 1 if failures or not entries else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

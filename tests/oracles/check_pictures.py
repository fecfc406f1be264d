#!/usr/bin/python3
"""Reads, on the Linux side, the pictures the image tests wrote under Wine
(listed in written.txt, written_gif.txt and written_tga.txt, and the archive
images of pictures listed in archived.txt), with PIL and with ImageMagick
(and giftext for GIFs), and compares their
pixels with the dumps the tests left beside them."""
import os
import struct
import subprocess
import sys

from PIL import Image


def dump(path):
    data = open(path, "rb").read()
    width, height = struct.unpack_from("<II", data)
    return (width, height), data[8:]


def main(folder):
    os.chdir(folder)
    failures = []
    names = [n.strip() for lst in ("written.txt", "archived.txt") for n in open(lst) if n.strip()]
    # The GIF and TGA writers' pictures, when their tests ran.
    names += [n.strip() for lst in ("written_gif.txt", "written_tga.txt")
              if os.path.exists(lst) for n in open(lst) if n.strip()]
    for name in names:
        size, want = dump(name + ".rgb")
        with Image.open(name) as im:
            if im.size != size:
                failures.append(f"{name}: PIL size {im.size}, written {size}")
            elif im.convert("RGB").tobytes() != want:
                failures.append(f"{name}: PIL pixels differ")
        ident = subprocess.run(["identify", "-format", "%w %h\n", name], capture_output=True, text=True)
        first = ident.stdout.split("\n")[0].split()
        if ident.returncode or [int(v) for v in first] != list(size):
            failures.append(f"{name}: identify says {ident.stdout!r} {ident.stderr!r}")
        # ImageMagick keeps a TGA's row order as an orientation until asked.
        magick = subprocess.run(["convert", name + "[0]", "-auto-orient", "-depth", "8", "rgb:-"],
                                capture_output=True)
        if magick.returncode or magick.stdout != want:
            failures.append(f"{name}: ImageMagick pixels differ")
        if name.endswith(".gif"):
            text = subprocess.run(["giftext", name], capture_output=True, text=True)
            if text.returncode or "terminated normally" not in text.stdout or \
                    f"Width = {size[0]}, Height = {size[1]}" not in text.stdout:
                failures.append(f"{name}: giftext says {text.stdout!r} {text.stderr!r}")
    for f in failures:
        print("FAIL", f)
    print("picture oracle:", "failed" if failures else f"{len(names)} pictures read as written")
    return 1 if failures or not names else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

#!/usr/bin/python3
"""Compares the pictures the image tests made from icon files over a magenta
background (listed in icons_over.txt, pixels in <name>.over.rgb) with the
first image of each icon as PIL reads it, laid over the same colour."""
import struct
import sys
import os

from PIL import Image

BACKGROUND = (255, 0, 255)


def first_size(path):
    data = open(path, "rb").read(8)
    width, height = data[6] or 256, data[7] or 256
    return width, height


def main(folder):
    os.chdir(folder)
    failures = []
    names = [n.strip() for n in open("icons_over.txt") if n.strip()]
    for name in names:
        data = open(name + ".over.rgb", "rb").read()
        size = struct.unpack_from("<II", data)
        path = os.path.join("fixtures", name)
        with Image.open(path) as icon:
            first = icon.ico.getimage(first_size(path)).convert("RGBA")
        if first.size != size:
            failures.append(f"{name}: PIL's first image is {first.size}, the picture {size}")
            continue
        over = Image.new("RGB", first.size, BACKGROUND)
        over.paste(first, mask=first.getchannel("A"))
        if over.tobytes() != data[8:]:
            failures.append(f"{name}: pixels differ from the icon over the background")
    for f in failures:
        print("FAIL", f)
    print("icon oracle:", "failed" if failures else f"{len(names)} icons drawn as PIL reads them")
    return 1 if failures or not names else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

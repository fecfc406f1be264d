#!/usr/bin/python3
"""Writes the three libraries a new diagram opens (Backgrounds, Arrows and
Connectors, Block Diagram Symbols) into the program's Lib folder. Their items
are pictures (CF_DIB blocks) drawn here, which a diagram takes as picture
components.

Usage: default_libraries.py <Lib folder>
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "oracles"))
import lvl_format  # noqa: E402

SIZE = 48


def dib_of(bmp):
    """The packed DIB (header, pixels) of a .bmp image: a CF_DIB block."""
    return bmp[14:]


def picture_item(name, pixel, size=SIZE):
    bmp = lvl_format.bmp_image(size, size, pixel)
    icon = lvl_format.bmp_image(32, 32, lambda x, y: pixel(x * size // 32, y * size // 32))
    mask = lvl_format.mask_image(32, 32, lambda x, y: pixel(x * size // 32, y * size // 32) == (255, 255, 255))
    return {"name": name, "description": "", "color": icon, "mask": mask, "format": 8,
            "blocks": [(8, "", dib_of(bmp))]}


def inside_box(x, y, s):
    return 4 <= x < s - 4 and 10 <= y < s - 10


def shapes():
    white = (255, 255, 255)
    s = SIZE
    return [
        picture_item("Process", lambda x, y: (70, 130, 200) if inside_box(x, y, s) else white),
        picture_item("Decision", lambda x, y: (240, 180, 40) if abs(x - s / 2) + abs(y - s / 2) < s / 2 - 2 else white),
        picture_item("Terminator",
                     lambda x, y: (90, 170, 90) if ((x - s / 2) / (s / 2 - 2)) ** 2 + ((y - s / 2) / (s / 3)) ** 2 < 1
                     else white),
        picture_item("Data", lambda x, y: (180, 90, 160) if 10 <= y < s - 10 and (s - y) // 3 <= x < s - 4 - y // 3
                     else white),
    ]


def arrows():
    white = (255, 255, 255)
    s = SIZE

    def right_arrow(x, y):
        shaft = 4 <= x < s - 16 and s / 2 - 3 <= y < s / 2 + 3
        head = s - 18 <= x < s - 2 and abs(y - s / 2) < (s - 2 - x) * 0.9
        return (40, 40, 40) if shaft or head else white

    def double_arrow(x, y):
        shaft = 14 <= x < s - 14 and s / 2 - 2 <= y < s / 2 + 2
        head = abs(y - s / 2) < min(x - 2, s - 2 - x) * 0.9 and (x < 16 or x >= s - 16)
        return (40, 40, 40) if shaft or head else white

    return [picture_item("Arrow", right_arrow), picture_item("Double Arrow", double_arrow),
            picture_item("Line", lambda x, y: (40, 40, 40) if abs(x - y) < 2 else white)]


def backgrounds():
    s = SIZE
    return [
        picture_item("Sky", lambda x, y: (120 + y * 2, 170 + y, 255)),
        picture_item("Paper", lambda x, y: (250, 245, 225) if (x + y) % 7 else (235, 228, 200)),
        picture_item("Grid", lambda x, y: (200, 200, 200) if x % 8 == 0 or y % 8 == 0 else (252, 252, 252)),
    ]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, items in (("Backgrounds", backgrounds()), ("Arrows and Connectors", arrows()),
                        ("Block Diagram Symbols", shapes())):
        data = lvl_format.write_library(items)
        lvl_format.read_library(data)
        with open(os.path.join(out, name + ".lvl"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Reads the library files the library tests wrote with an independent
reader (lvl_format.py) and checks them against the content both sides share
(tests/fixtures/library_content.py).

Usage: check_libraries.py <folder the test wrote into>
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "fixtures"))
import lvl_format  # noqa: E402
from library_content import content  # noqa: E402


def check_icon(item, problems, name):
    color, mask = item["color"], item["mask"]
    if color is None or mask is None:
        problems.append(f"{name}: Box has no icon")
        return
    width, height = (int.from_bytes(color[18 + 4 * i:22 + 4 * i], "little", signed=True) for i in range(2))
    if (width, abs(height)) != (16, 16):
        problems.append(f"{name}: icon {width} x {height}")
    if mask[28] != 1:
        problems.append(f"{name}: mask of {mask[28]} bits a pixel")


def check_library(path, problems, quick_saved=False):
    name = os.path.basename(path)
    with open(path, "rb") as f:
        data = f.read()
    try:
        lib = lvl_format.read_library(data)
    except (ValueError, IndexError) as e:
        problems.append(f"{name}: {e}")
        return
    if lib["version"] != 0x20003:
        problems.append(f"{name}: version {lib['version']:#x}")
    if lib["header"] is None:
        problems.append(f"{name}: no header item")
    expected = content(0x20003)
    items = lib["items"]
    if [i["name"] for i in items] != [i["name"] for i in expected]:
        problems.append(f"{name}: names {[i['name'][:20] for i in items]}")
        return
    for got, want in zip(items, expected):
        got_blocks = [(n, b) for _, n, b in got["blocks"]]
        want_blocks = [(n, b) for _, n, b in want["blocks"]]
        if got_blocks != want_blocks:
            problems.append(f"{name}: blocks of {want['name'][:20]} differ")
    # Formats: the Box offers "Diagram" under a registered number, the
    # others their standard numbers.
    if items[0]["format"] < 0xC000 or items[1]["format"] != 1 or items[2]["format"] != 8:
        problems.append(f"{name}: item formats {[i['format'] for i in items]}")
    check_icon(items[0], problems, name)
    # The directory stands last and points only backwards.
    if lib["directory"] + 4 + 4 * (len(items) + 1) != len(data) and not quick_saved:
        problems.append(f"{name}: bytes after the directory")


def main():
    folder = sys.argv[1]
    problems = []
    checked = 0
    for file_name, quick in (("written.lvl", False), ("from_v2.lvl", True), ("from_v1.lvl", False)):
        path = os.path.join(folder, file_name)
        if not os.path.exists(path):
            problems.append(f"{file_name}: missing")
            continue
        check_library(path, problems, quick)
        checked += 1
    for p in problems:
        print(p)
    print(f"{checked} library files checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

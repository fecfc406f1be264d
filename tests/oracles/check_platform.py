#!/usr/bin/python3
"""Reads, on the Linux side, the files that the platform tests wrote under Wine."""
import os
import sys

import olefile
from PIL import Image

W, H = 16, 12


def pattern():
    return [(x * 255 // (W - 1), y * 255 // (H - 1), (x + y) * 255 // (W + H - 2))
            for y in range(H) for x in range(W)]


def pixels(path):
    with Image.open(path) as im:
        if im.size != (W, H):
            raise AssertionError(f"{path}: size {im.size}")
        return list(im.convert("RGB").getdata())


def worst(a, b):
    return max(abs(p - q) for pa, pb in zip(a, b) for p, q in zip(pa, pb))


def main(folder):
    os.chdir(folder)
    want = pattern()
    failures = []
    for name, tolerance in (("platform.png", 0), ("platform.tif", 0),
                            ("platform.jpg", 8), ("platform_jpeg.tif", 8)):
        d = worst(pixels(name), want)
        if d > tolerance:
            failures.append(f"{name}: pixels differ by {d} (allowed {tolerance})")

    def stream(seed, n):
        return bytes((i * 31 + seed) & 0xFF for i in range(n))

    with olefile.OleFileIO("storage.lvd") as ole:
        if ole.openstream("Contents").read() != stream(7, 10000):
            failures.append("storage.lvd: Contents differs")
        if ole.openstream("\x05SummaryInformation").read() != stream(3, 100):
            failures.append("storage.lvd: small stream differs")

    for f in failures:
        print("FAIL", f)
    print("platform oracle:", "failed" if failures else "all files read as written")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

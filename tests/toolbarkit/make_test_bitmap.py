#!/usr/bin/python3
"""Draws the button strip of the toolbar kit's test bars: four 16x15 images
(a red square, a green disc, a blue triangle, a black cross) on the light
grey that the kit takes for transparent, as a 24-bit BMP."""
import struct
import sys

W, H = 64, 15
GREY = (192, 192, 192)


def pixel(x, y):
    button, bx = divmod(x, 16)
    if button == 0 and 3 <= bx <= 12 and 2 <= y <= 11:
        return (220, 0, 0)
    if button == 1 and (bx - 7.5) ** 2 + (y - 7) ** 2 <= 25:
        return (0, 160, 0)
    if button == 2 and 2 <= y <= 12 and abs(bx - 7.5) <= (y - 2) * 0.5:
        return (0, 0, 220)
    if button == 3 and 2 <= y <= 12 and (abs(bx - 3 - (y - 2)) <= 1 or abs(bx - 3 - (12 - y)) <= 1):
        return (0, 0, 0)
    return GREY


def main(path):
    row_bytes = (W * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(H - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(W):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        pixels += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


if __name__ == "__main__":
    main(sys.argv[1])

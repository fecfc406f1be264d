#!/usr/bin/python3
"""Makes the 8 by 8 black-and-white fill-pattern bitmaps from their row table.

Usage: fillpatterns.py TABLE OUTDIR
Writes OUTDIR/fill<id>.bmp for every table line and OUTDIR/fillpatterns.rc,
which the resource script includes to bind each bitmap to its resource id.
"""
import os
import struct
import sys


def read_table(path):
    patterns = []
    with open(path) as f:
        for line in f:
            line = line.split('#', 1)[0].split()
            if not line:
                continue
            hatch, res_id = int(line[0]), int(line[1])
            rows = [int(b, 16) for b in line[2:]]
            if len(rows) != 8 or not all(0 <= r <= 255 for r in rows):
                raise SystemExit('bad pattern line for hatch %d' % hatch)
            patterns.append((hatch, res_id, rows))
    if len(patterns) != 42 or len({p[1] for p in patterns}) != 42:
        raise SystemExit('the table must hold 42 distinct patterns')
    return patterns


def bmp_1bit(rows):
    # Palette index 0 is black, 1 white, so the rows' bits are the pixel
    # indexes as they stand. Rows are stored bottom-up, each padded to 4 bytes.
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    pixels = b''.join(bytes([r, 0, 0, 0]) for r in reversed(rows))
    info = struct.pack('<IiiHHIIiiII', 40, 8, 8, 1, 1, 0, len(pixels), 2835, 2835, 2, 2)
    offset = 14 + len(info) + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info + palette + pixels


def main():
    table, outdir = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    lines = ['// Made by fillpatterns.py from fillpatterns.txt: do not edit.']
    for hatch, res_id, rows in read_table(table):
        name = os.path.join(outdir, 'fill%d.bmp' % res_id)
        with open(name, 'wb') as f:
            f.write(bmp_1bit(rows))
        lines.append('%d BITMAP "%s"' % (res_id, name.replace('\\', '/')))
    with open(os.path.join(outdir, 'fillpatterns.rc'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()

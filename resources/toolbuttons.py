#!/usr/bin/python3
"""Draws Lorvane's toolbar buttons, icons and tool cursors from their table.

Usage: toolbuttons.py TABLE OUTDIR
Writes into OUTDIR one 16-colour bitmap strip per toolbar (tb<id>.bmp), the
icons (icon<id>.ico), the cursors (cur<id>.cur) and toolbuttons.rc, which
binds them to their resource ids and holds each toolbar's type-241 record
(version 1, button width 16, height 15, button count, then the command ids,
0 for a separator).
"""
import os
import struct
import sys

W, H = 16, 15
# The 16 colours of the standard palette, in palette order; silver is the
# background that the toolbars show in the button face colour.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
COLOURS = {'k': 0, 'm': 1, 'e': 2, 'o': 3, 'n': 4, 't': 6, 's': 7, 'g': 8, 'r': 9,
           'y': 11, 'b': 12, 'c': 14, 'w': 15}
BACKGROUND = 7
LIGHT = {7, 11, 14, 15}

# A 3 x 5 font for the few letters the glyphs use.
FONT = {
    'A': ['010', '101', '111', '101', '101'], 'B': ['110', '101', '110', '101', '110'],
    'C': ['011', '100', '100', '100', '011'], 'S': ['011', '100', '010', '001', '110'],
    'T': ['111', '010', '010', '010', '010'], 'U': ['101', '101', '101', '101', '111'],
    'Y': ['101', '101', '010', '010', '010'], '1': ['010', '110', '010', '010', '111'],
    '?': ['110', '001', '010', '000', '000'],
}

# A 5 x 7 font (narrower for '1' and ':') for the letters that must read at
# the toolbars' size.
BIG_FONT = {
    'A': ['01110', '10001', '10001', '11111', '10001', '10001', '10001'],
    'B': ['11110', '10001', '10001', '11110', '10001', '10001', '11110'],
    'S': ['01111', '10000', '10000', '01110', '00001', '00001', '11110'],
    'U': ['10001', '10001', '10001', '10001', '10001', '10001', '01110'],
    'b': ['10000', '10000', '10110', '11001', '10001', '10001', '11110'],
    '?': ['01110', '10001', '00001', '00010', '00100', '00000', '00100'],
    '1': ['010', '110', '010', '010', '010', '010', '111'],
    ':': ['0', '0', '1', '0', '0', '1', '0'],
}


def fail(msg):
    raise SystemExit('toolbuttons: ' + msg)


class Glyph:
    def __init__(self):
        self.px = [[BACKGROUND] * W for _ in range(H)]

    def dot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def oval(self, x0, y0, x1, y1, c, filled):
        cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        rx, ry = max((x1 - x0) / 2.0, 0.5), max((y1 - y0) / 2.0, 0.5)
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                inner = ((x - cx) / max(rx - 1, 0.5)) ** 2 + ((y - cy) / max(ry - 1, 0.5)) ** 2
                if d <= 1.05 and (filled or inner > 1.0):
                    self.dot(x, y, c)

    def apply(self, op, args):
        if op == 'text':
            x, y, c, text = int(args[0]), int(args[1]), COLOURS[args[2]], args[3]
            for ch in text:
                for r, row in enumerate(FONT[ch]):
                    for i, bit in enumerate(row):
                        if bit == '1':
                            self.dot(x + i, y + r, c)
                x += 4
            return
        if op in ('big', 'bold'):
            # Bold letters are drawn twice, one pixel apart.
            x, y, c, text = int(args[0]), int(args[1]), COLOURS[args[2]], args[3]
            extra = 1 if op == 'bold' else 0
            for ch in text:
                rows = BIG_FONT[ch]
                for r, row in enumerate(rows):
                    for i, bit in enumerate(row):
                        if bit == '1':
                            for d in range(extra + 1):
                                self.dot(x + i + d, y + r, c)
                x += len(rows[0]) + 1 + extra
            return
        if op == 'dot':
            self.dot(int(args[0]), int(args[1]), COLOURS[args[2]])
            return
        x0, y0, x1, y1 = (int(a) for a in args[:4])
        c = COLOURS[args[4]]
        if op == 'line':
            self.line(x0, y0, x1, y1, c)
        elif op == 'rect':
            for x in range(x0, x1 + 1):
                self.dot(x, y0, c)
                self.dot(x, y1, c)
            for y in range(y0, y1 + 1):
                self.dot(x0, y, c)
                self.dot(x1, y, c)
        elif op == 'fill':
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    self.dot(x, y, c)
        elif op in ('oval', 'disc'):
            self.oval(x0, y0, x1, y1, c, op == 'disc')
        else:
            fail('unknown shape ' + op)


def read_table(path):
    by_id, by_name, toolbars, icons, cursors = {}, {}, [], [], []
    current = None
    with open(path) as f:
        for number, raw in enumerate(f, 1):
            words = raw.split('#', 1)[0].split()
            if not words:
                continue
            try:
                if words[0] == 'glyph':
                    current = Glyph()
                    if int(words[1]):
                        by_id[int(words[1])] = current
                    by_name[words[2]] = current
                    # More commands that show the same glyph.
                    for also in words[3:]:
                        by_id[int(also)] = current
                elif words[0] == 'toolbar':
                    toolbars.append((int(words[1]), [int(w) for w in words[2:]]))
                elif words[0] == 'icon':
                    icons.append((int(words[1]), words[2]))
                elif words[0] == 'cursor':
                    cursors.append((int(words[1]), words[2], words[3]))
                elif current is not None:
                    current.apply(words[0], words[1:])
                else:
                    fail('line %d: a shape outside a glyph' % number)
            except (IndexError, KeyError, ValueError) as e:
                fail('line %d: %s' % (number, e))
    return by_id, by_name, toolbars, icons, cursors


def bmp_4bit(rows):
    """A bottom-up 16-colour BMP of the rows of palette indexes."""
    width = len(rows[0])
    stride = ((width + 7) // 8) * 4
    pixels = b''
    for row in reversed(rows):
        line = bytearray(stride)
        for x, c in enumerate(row):
            line[x // 2] |= c << (4 if x % 2 == 0 else 0)
        pixels += bytes(line)
    palette = b''.join(bytes([b, g, r, 0]) for r, g, b in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, width, len(rows), 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    offset = 14 + len(info) + len(palette)
    return struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset) + info + palette + pixels


def ico_image(glyph, scale):
    """A 32-bit image with its mask for an icon file, the glyph scaled."""
    size = 16 * scale
    xor = b''
    mask_rows = []
    for y in reversed(range(size)):
        gy = y // scale
        mask = 0
        for x in range(size):
            c = glyph.px[gy][x // scale] if gy < H else BACKGROUND
            if c == BACKGROUND:
                xor += b'\0\0\0\0'
                mask |= 1 << (size - 1 - x)
            else:
                r, g, b = PALETTE[c]
                xor += bytes([b, g, r, 255])
        mask_rows.append(mask.to_bytes(size // 8, 'big').ljust(4, b'\0'))
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return info + xor + b''.join(mask_rows)


def icon_file(glyph):
    images = [ico_image(glyph, 2), ico_image(glyph, 1)]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for image, size in zip(images, (32, 16)):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b''.join(images)


def cursor_file(kind, glyph):
    """A 32 x 32 black-and-white cursor: a cross or an arrow with the glyph."""
    px = {}  # (x, y) -> 0 black, 1 white

    def put(x, y, v):
        if 0 <= x < 32 and 0 <= y < 32:
            px[(x, y)] = v

    if kind == 'cross':
        hot = (7, 7)
        for i in range(15):
            if abs(i - 7) > 1:
                for d in (-1, 1):
                    put(i, 7 + d, px.get((i, 7 + d), 1))
                    put(7 + d, i, px.get((7 + d, i), 1))
        for i in range(15):
            if abs(i - 7) > 1:
                put(i, 7, 0)
                put(7, i, 0)
        ox, oy = 12, 12
    elif kind == 'arrow':
        hot = (0, 0)
        for y in range(12):
            for x in range(y + 1):
                if x <= 7:
                    put(x, y, 0 if x in (0, y) or y == 11 else 1)
        ox, oy = 10, 13
    else:
        fail('unknown cursor kind ' + kind)
    for y in range(H):
        for x in range(W):
            c = glyph.px[y][x]
            if c != BACKGROUND:
                put(ox + x, oy + y, 1 if c in LIGHT else 0)
    xor_rows, and_rows = [], []
    for y in reversed(range(32)):
        xr, ar = 0, 0
        for x in range(32):
            bit = 1 << (31 - x)
            v = px.get((x, y))
            if v is None:
                ar |= bit
            elif v == 1:
                xr |= bit
        xor_rows.append(xr.to_bytes(4, 'big'))
        and_rows.append(ar.to_bytes(4, 'big'))
    info = struct.pack('<IiiHHIIiiII', 40, 32, 64, 1, 1, 0, 0, 0, 0, 2, 2)
    image = info + bytes([0, 0, 0, 0, 255, 255, 255, 0]) + b''.join(xor_rows) + b''.join(and_rows)
    return (struct.pack('<HHH', 0, 2, 1) + struct.pack('<BBBBHHII', 32, 32, 0, 0, hot[0], hot[1], len(image), 22) +
            image)


def main():
    table, outdir = sys.argv[1], sys.argv[2]
    os.makedirs(outdir, exist_ok=True)
    by_id, by_name, toolbars, icons, cursors = read_table(table)
    lines = ['// Made by toolbuttons.py from toolbuttons.txt: do not edit.']

    def emit(kind, res_id, filename, data):
        path = os.path.join(outdir, filename)
        with open(path, 'wb') as f:
            f.write(data)
        lines.append('%d %s "%s"' % (res_id, kind, path.replace('\\', '/')))

    for res_id, ids in toolbars:
        buttons = [i for i in ids if i]
        missing = [i for i in buttons if i not in by_id]
        if missing:
            fail('toolbar %d: no glyph for %s' % (res_id, missing))
        rows = [sum((by_id[i].px[y] for i in buttons), []) for y in range(H)]
        emit('BITMAP', res_id, 'tb%d.bmp' % res_id, bmp_4bit(rows))
        record = [1, W, H, len(ids)] + ids
        lines.append('%d 241\nBEGIN\n    %s\nEND' % (res_id, ', '.join(str(v) for v in record)))
    for res_id, name in icons:
        emit('ICON', res_id, 'icon%d.ico' % res_id, icon_file(by_name[name]))
    for res_id, kind, name in cursors:
        emit('CURSOR', res_id, 'cur%d.cur' % res_id, cursor_file(kind, by_name[name]))
    with open(os.path.join(outdir, 'toolbuttons.rc'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()

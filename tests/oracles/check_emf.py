#!/usr/bin/python3
"""Reads, on the Linux side, the enhanced metafiles the export tests wrote
under Wine, with a record walker of its own. Beside each NAME.emf lies
NAME.emf.expect with what the test expects of it, as space-separated
key=value pairs:

  desc=TEXT                 its description's first string (absent: none)
  framepx=L,T,R,B           the frame, given in screen pixels at 96 per inch,
                            that the header must hold in 0.01 mm
  shape=L,T,R,B,RRGGBB      a filled polygon or rectangle over these logical
                            coordinates drawn with a brush of this colour
  absent=RRGGBB             no drawing with a brush of this colour
  fill=L,T,R,B,RRGGBB       a pattern fill of this rectangle with a brush of
                            this colour (the page)
  nofill=1                  no pattern fill at all

The header must agree with the records: the byte count with the file and
the walk, the record count with the walk, the last record an end record."""
import os
import struct
import sys

EMR_HEADER = 1
EMR_POLYGON = 3
EMR_EOF = 14
EMR_SELECTOBJECT = 37
EMR_CREATEBRUSHINDIRECT = 39
EMR_DELETEOBJECT = 40
EMR_RECTANGLE = 43
EMR_BITBLT = 76
EMR_POLYGON16 = 86
EMR_POLYPOLYGON = 8
EMR_POLYPOLYGON16 = 90
STOCK_BIT = 0x80000000
# Stock brushes by index: white, light grey, grey, dark grey, black, null.
STOCK_BRUSHES = {0: 0xFFFFFF, 1: 0xC0C0C0, 2: 0x808080, 3: 0x404040, 4: 0x000000}


def records(data):
    """(type, body) of each record; raises ValueError on a bad layout."""
    pos = 0
    while pos < len(data):
        if pos + 8 > len(data):
            raise ValueError(f"record header cut at {pos}")
        kind, size = struct.unpack_from("<II", data, pos)
        if size < 8 or size % 4 or pos + size > len(data):
            raise ValueError(f"record {kind} at {pos} has size {size}")
        yield kind, data[pos + 8:pos + size]
        pos += size


def points_box(body, kind):
    """The bounding box of the points of a polygon record."""
    if kind == EMR_RECTANGLE:
        return struct.unpack_from("<4i", body, 0)
    if kind in (EMR_POLYGON, EMR_POLYGON16):
        count = struct.unpack_from("<I", body, 16)[0]
        fmt = "<%di" if kind == EMR_POLYGON else "<%dh"
        values = struct.unpack_from(fmt % (2 * count), body, 20)
    else:
        polys, count = struct.unpack_from("<II", body, 16)
        fmt = "<%di" if kind == EMR_POLYPOLYGON else "<%dh"
        values = struct.unpack_from(fmt % (2 * count), body, 24 + 4 * polys)
    xs, ys = values[0::2], values[1::2]
    return min(xs), min(ys), max(xs), max(ys)


def check(path, expect):
    failures = []
    with open(path, "rb") as f:
        data = f.read()
    try:
        walked = list(records(data))
    except ValueError as e:
        return [str(e)]
    if not walked or walked[0][0] != EMR_HEADER:
        return ["no header record first"]
    header = walked[0][1]
    bounds = struct.unpack_from("<4i", header, 0)
    frame = struct.unpack_from("<4i", header, 16)
    signature, _version, n_bytes, n_records = struct.unpack_from("<4I", header, 32)
    n_desc, off_desc = struct.unpack_from("<II", header, 52)
    if signature != 0x464D4520:
        failures.append(f"signature {signature:#x}")
    if n_bytes != len(data):
        failures.append(f"header says {n_bytes} bytes, file has {len(data)}")
    if n_records != len(walked):
        failures.append(f"header says {n_records} records, walked {len(walked)}")
    if walked[-1][0] != EMR_EOF:
        failures.append(f"last record is {walked[-1][0]}")

    want_desc = expect.get("desc")
    if want_desc is None:
        if n_desc:
            failures.append("a description where none was given")
    else:
        if not n_desc or off_desc + 2 * n_desc > len(data):
            failures.append(f"description {n_desc} chars at {off_desc}")
        else:
            text = data[off_desc:off_desc + 2 * n_desc].decode("utf-16-le")
            if text.split("\0")[0] != want_desc:
                failures.append(f"description {text!r}")

    if "framepx" in expect:
        px = [int(v) for v in expect["framepx"][0].split(",")]
        want = [round(v * 2540 / 96) for v in px]
        # GDI's own rounding of each edge stays within one pixel.
        if any(abs(a - b) > 27 for a, b in zip(frame, want)):
            failures.append(f"frame {frame}, expected about {want}")

    # Which brush colour is selected when each filled shape is drawn.
    brushes, current, drawn, fills = {}, None, [], []
    for kind, body in walked[1:]:
        if kind == EMR_CREATEBRUSHINDIRECT:
            index, _style, color = struct.unpack_from("<III", body, 0)
            brushes[index] = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF)
        elif kind == EMR_SELECTOBJECT:
            index = struct.unpack_from("<I", body, 0)[0]
            if index & STOCK_BIT:
                if (index & ~STOCK_BIT) in STOCK_BRUSHES or (index & ~STOCK_BIT) == 5:
                    current = STOCK_BRUSHES.get(index & ~STOCK_BIT)
            elif index in brushes:
                current = brushes[index]
        elif kind == EMR_DELETEOBJECT:
            brushes.pop(struct.unpack_from("<I", body, 0)[0], None)
        elif kind == EMR_BITBLT:
            x, y, cx, cy = struct.unpack_from("<4i", body, 16)
            cb_bmi = struct.unpack_from("<I", body, 16 + 16 + 12 + 24 + 12)[0]
            if cb_bmi == 0:  # no source: the brush is the pattern
                fills.append((current, (x, y, x + cx, y + cy)))
        elif kind in (EMR_RECTANGLE, EMR_POLYGON, EMR_POLYGON16, EMR_POLYPOLYGON, EMR_POLYPOLYGON16):
            drawn.append((current, points_box(body, kind)))

    for shape in expect.get("shape", []):
        *box, colour = shape.split(",")
        box = [int(v) for v in box]
        colour = int(colour, 16)
        if not any(c == colour and all(abs(a - b) <= 1 for a, b in zip(b_, box)) for c, b_ in drawn):
            failures.append(f"no shape {box} filled with {colour:06X}; drawn {drawn}")
        # Whatever GDI computed, the bounds hold the shape.
        if not (bounds[0] <= box[0] and bounds[1] <= box[1] and bounds[2] >= box[2] - 1 and bounds[3] >= box[3] - 1):
            failures.append(f"bounds {bounds} leave out {box}")
    for fill in expect.get("fill", []):
        *box, colour = fill.split(",")
        box, colour = tuple(int(v) for v in box), int(colour, 16)
        if (colour, box) not in fills:
            failures.append(f"no fill of {box} with {colour:06X}; fills {fills}")
    if "nofill" in expect and fills:
        failures.append(f"fills {fills}")
    for absent in expect.get("absent", []):
        colour = int(absent, 16)
        if any(c == colour for c, _ in drawn):
            failures.append(f"a shape filled with {colour:06X}")
    return failures


def main():
    folder = sys.argv[1]
    names = sorted(n[:-len(".expect")] for n in os.listdir(folder) if n.endswith(".emf.expect"))
    failed = False
    for name in names:
        expect = {}
        with open(os.path.join(folder, name + ".expect")) as f:
            for token in f.read().split():
                key, _, value = token.partition("=")
                expect.setdefault(key, []).append(value)
        if "desc" in expect:
            expect["desc"] = expect["desc"][0]
        failures = check(os.path.join(folder, name), expect)
        for failure in failures:
            print(f"{name}: {failure}")
        failed = failed or bool(failures)
        if not failures:
            print(f"{name}: ok")
    if not names:
        print("no metafiles to check")
        failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

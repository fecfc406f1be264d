#!/usr/bin/python3
"""Reads and writes symbol library files (.lvl) independently of the program.

File (integers little-endian): b"LVL\\0", u32 version (0x20001, 0x20002 or
0x20003), u32 flags (not in 0x20001), u32 directory position. Directory: u32 n,
n u32 record positions (items, then the header item). A record: u32 positions
of name, description (0x20003 only), colour icon, mask icon, info. Name and
description are archive strings. An icon part is a compressed block whose raw
bytes are one archived object: 0x0000 for none, or 0xFFFF, u16 schema, u16
class-name length, the name ("c26"), then a .bmp file image. The info part is
u16 item format, a count and u32 format ids, a count and format-name strings, a
count and u32 block sizes; one compressed block per data block follows it.
A compressed block: u32 packed length, u32 raw length, the block stream
(check_compressed.py describes the blocks).
"""
import struct

from check_compressed import decode_stream

MAGIC = b"LVL\0"
HEADER_FORMAT = "ABF0-01AAB8E27410"
PICTURE_CLASS = b"c26"


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, n):
        if n < 0 or self.at + n > len(self.data):
            raise ValueError(f"{n} bytes at {self.at} beyond the end ({len(self.data)})")
        b = self.data[self.at:self.at + n]
        self.at += n
        return b

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def count(self):
        n = self.u16()
        return self.u32() if n == 0xFFFF else n

    def string(self):
        n = self.take(1)[0]
        if n == 0xFF:
            n = self.u16()
            if n == 0xFFFF:
                n = self.u32()
        return self.take(n).decode("latin-1")


def read_block(r):
    packed = r.u32()
    raw = r.u32()
    body = r.take(packed)
    problems = []
    out = decode_stream(body, problems, "block")
    if problems:
        raise ValueError("; ".join(problems))
    if len(out) != raw:
        raise ValueError(f"block unpacks to {len(out)} bytes, raw length {raw}")
    return out


def read_picture_object(raw):
    r = Reader(raw)
    tag = r.u16()
    if tag == 0:
        if r.at != len(raw):
            raise ValueError("bytes after a null picture")
        return None
    if tag != 0xFFFF:
        raise ValueError(f"picture tag {tag:#x}")
    schema = r.u16()
    name = r.take(r.u16())
    if name != PICTURE_CLASS or schema != 1:
        raise ValueError(f"picture class {name!r} schema {schema}")
    bmp = raw[r.at:]
    if bmp[:2] != b"BM" or struct.unpack_from("<I", bmp, 2)[0] != len(bmp):
        raise ValueError("picture is not a whole .bmp image")
    return bmp


def read_item(data, position, version):
    r = Reader(data)
    r.at = position
    parts = {"name": r.u32()}
    parts["description"] = r.u32() if version > 0x20002 else 0
    parts["color"] = r.u32()
    parts["mask"] = r.u32()
    parts["info"] = r.u32()
    item = {"parts": parts}
    r.at = parts["name"]
    item["name"] = r.string()
    item["description"] = ""
    if version > 0x20002:
        r.at = parts["description"]
        item["description"] = r.string()
    for key in ("color", "mask"):
        r.at = parts[key]
        item[key] = read_picture_object(read_block(r))
    r.at = parts["info"]
    item["format"] = r.u16()
    ids = [r.u32() for _ in range(r.count())]
    names = [r.string() for _ in range(r.count())]
    sizes = [r.u32() for _ in range(r.count())]
    if not len(ids) == len(names) == len(sizes):
        raise ValueError("info arrays differ in length")
    blocks = []
    for size in sizes:
        b = read_block(r)
        if len(b) != size:
            raise ValueError(f"block of {len(b)} bytes, info says {size}")
        blocks.append(b)
    item["blocks"] = list(zip(ids, names, blocks))
    return item


def read_library(data):
    r = Reader(data)
    if r.take(4) != MAGIC:
        raise ValueError("magic")
    version = r.u32()
    if version not in (0x20001, 0x20002, 0x20003):
        raise ValueError(f"version {version:#x}")
    flags = r.u32() if version != 0x20001 else 0
    directory = r.u32()
    r.at = directory
    n = r.u32()
    positions = [r.u32() for _ in range(n)]
    items = [read_item(data, p, version) for p in positions]
    header = None
    for i, item in enumerate(items):
        if any(name == HEADER_FORMAT for _, name, _ in item["blocks"]):
            header = items.pop(i)
            break
    return {"version": version, "flags": flags, "directory": directory, "items": items, "header": header}


# ---- Writing ----------------------------------------------------------------

class BitWriter:
    def __init__(self):
        self.bits = []

    def put(self, value, n):
        for i in range(n - 1, -1, -1):
            self.bits.append((value >> i) & 1)

    def bytes(self):
        bits = self.bits + [0] * (-len(self.bits) % 8)
        return bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))


def encode_block(raw):
    """LZSS-codes one block of at most 1024 bytes: literals, and matches of
    2 to 17 bytes within the last 511 bytes of the same block (ring position
    of raw byte k is (1 + k) % 512, never 0)."""
    w = BitWriter()
    k = 0
    while k < len(raw):
        best_len, best_src = 0, 0
        for src in range(max(0, k - 511), k):
            if (1 + src) % 512 == 0:
                continue
            n = 0
            while n < 17 and k + n < len(raw) and src + n < k and raw[src + n] == raw[k + n]:
                n += 1
            if n > best_len:
                best_len, best_src = n, src
        if best_len >= 2:
            w.put(0, 1)
            w.put((1 + best_src) % 512, 9)
            w.put(best_len - 2, 4)
            k += best_len
        else:
            w.put(1, 1)
            w.put(raw[k], 8)
            k += 1
    w.put(0, 1)
    return w.bytes()


def write_stream(raw, code=True):
    out = bytearray()
    chunks = [raw[i:i + 1024] for i in range(0, len(raw), 1024)]
    for i, chunk in enumerate(chunks):
        last = i == len(chunks) - 1
        coded = encode_block(chunk) if code else None
        if coded is not None and len(coded) < len(chunk):
            if last and len(chunk) < 1024:
                out += struct.pack("<HH", len(coded) | 0xC000, len(chunk))
            else:
                out += struct.pack("<H", len(coded) | 0x8000)
            out += coded
        else:
            out += struct.pack("<H", len(chunk)) + chunk
    return bytes(out)


def block_bytes(raw, code=True):
    body = write_stream(raw, code)
    return struct.pack("<II", len(body), len(raw)) + body


def string_bytes(s):
    b = s.encode("latin-1")
    if len(b) < 255:
        return bytes([len(b)]) + b
    if len(b) < 0xFFFE:
        return b"\xff" + struct.pack("<H", len(b)) + b
    return b"\xff\xff\xff" + struct.pack("<I", len(b)) + b


def count_bytes(n):
    return struct.pack("<H", n) if n < 0xFFFF else struct.pack("<HI", 0xFFFF, n)


def picture_object(bmp):
    if bmp is None:
        return b"\0\0"
    return struct.pack("<HHH", 0xFFFF, 1, len(PICTURE_CLASS)) + PICTURE_CLASS + bmp


def bmp_image(width, height, pixel):
    """A 24-bit bottom-up .bmp image filled by pixel(x, y) -> (r, g, b)."""
    row = (width * 3 + 3) & ~3
    bits = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        bits += line + b"\0" * (row - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(bits), 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(bits), 0, 0, 54) + info + bytes(bits)


def mask_image(width, height, transparent):
    """A 1-bit .bmp image: 1 where transparent(x, y)."""
    row = ((width + 31) // 32) * 4
    bits = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray(row)
        for x in range(width):
            if transparent(x, y):
                line[x // 8] |= 0x80 >> (x % 8)
        bits += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(bits), 0, 0, 0, 0)
    table = b"\0\0\0\0\xff\xff\xff\0"
    return b"BM" + struct.pack("<IHHI", 14 + 40 + 8 + len(bits), 0, 0, 62) + info + table + bytes(bits)


def write_library(items, header=None, version=0x20003, flags=0, code=True):
    """items: dicts with name, description, color, mask (.bmp bytes or None),
    format and blocks [(format id, format name, bytes)]. header likewise; the
    default is a header item with the one-byte header block."""
    if header is None:
        header = {"name": "", "description": "", "color": None, "mask": None, "format": 1,
                  "blocks": [(0, HEADER_FORMAT, b"\0")]}
    head_size = 12 if version == 0x20001 else 16
    out = bytearray(head_size)
    records = []
    for item in list(items) + [header]:
        parts = []
        parts.append(len(out))
        out += string_bytes(item.get("name", ""))
        if version > 0x20002:
            parts.append(len(out))
            out += string_bytes(item.get("description", ""))
        for key in ("color", "mask"):
            parts.append(len(out))
            out += block_bytes(picture_object(item.get(key)), code)
        parts.append(len(out))
        blocks = item.get("blocks", [])
        out += struct.pack("<H", item.get("format", 1))
        out += count_bytes(len(blocks)) + b"".join(struct.pack("<I", i) for i, _, _ in blocks)
        out += count_bytes(len(blocks)) + b"".join(string_bytes(n) for _, n, _ in blocks)
        out += count_bytes(len(blocks)) + b"".join(struct.pack("<I", len(b)) for _, _, b in blocks)
        for _, _, b in blocks:
            out += block_bytes(b, code)
        records.append(len(out))
        out += b"".join(struct.pack("<I", p) for p in parts)
    directory = len(out)
    out += struct.pack("<I", len(records)) + b"".join(struct.pack("<I", p) for p in records)
    if version == 0x20001:
        out[0:12] = MAGIC + struct.pack("<II", version, directory)
    else:
        out[0:16] = MAGIC + struct.pack("<III", version, flags, directory)
    return bytes(out)

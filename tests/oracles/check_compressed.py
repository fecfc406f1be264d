#!/usr/bin/python3
"""Decodes the block streams the document tests leave behind and checks them
against the raw bytes written beside them.

A block stream is blocks back to back (integers little-endian):
  u16 header  bits 0-13 the stored size of the body (at most 1024),
              bit 15 the body is LZSS-coded, bit 14 a u16 raw length follows
  body        raw bytes, or coded bits (most significant bit first):
              1 + 8 bits    a literal byte
              0 + 9 + 4     a match: ring position, length - 2
              0 + padding   the end (the position then reads 0 at the end)
Every block starts coding at ring position 1 of a 512-byte ring; each raw
byte is stored at the current position, which then advances. A multi-bit
field that runs out of data, or ends exactly with its last bit, reads 0.

The Contents stream adds: a one-byte length and the text "Lorvane Document",
the u32 version, the u32 packed length, the u32 raw length, then the blocks.

Usage: check_compressed.py <folder the test wrote into>
"""
import os
import struct
import sys


class Bits:
    def __init__(self, data):
        self.data = data
        self.pos = 0  # bit position

    def left(self):
        return len(self.data) * 8 - self.pos

    def flag(self):
        if self.left() <= 0:
            return 0
        b = (self.data[self.pos >> 3] >> (7 - (self.pos & 7))) & 1
        self.pos += 1
        return b

    def field(self, n):
        if self.left() < n:
            self.pos = len(self.data) * 8
            return 0
        v = 0
        for _ in range(n):
            v = (v << 1) | self.flag()
        return 0 if self.left() == 0 else v

    def all_bytes_started(self):
        return (self.pos + 7) // 8 >= len(self.data)


def decode_block(coded, ring):
    bits = Bits(coded)
    out = bytearray()
    cur = 1
    while True:
        if bits.flag():
            b = bits.field(8)
            if len(out) >= 1024:
                return None
            out.append(b)
            ring[cur] = b
            cur = (cur + 1) % 512
            continue
        pos = bits.field(9)
        if pos == 0 and bits.all_bytes_started():
            return bytes(out)
        length = bits.field(4) + 2
        for i in range(length):
            if len(out) >= 1024:
                return None
            b = ring[(pos + i) % 512]
            out.append(b)
            ring[cur] = b
            cur = (cur + 1) % 512


def decode_stream(data, problems, name):
    """Decodes blocks until the data ends; checks the writer's rules."""
    ring = bytearray(512)
    out = bytearray()
    at = 0
    blocks = []
    while at < len(data):
        if at + 2 > len(data):
            problems.append(f"{name}: a stray byte after the last block")
            break
        (header,) = struct.unpack_from("<H", data, at)
        at += 2
        size = header & 0x3FFF
        raw_word = None
        if header & 0x4000:
            (raw_word,) = struct.unpack_from("<H", data, at)
            at += 2
        if size > 1024:
            problems.append(f"{name}: block size {size} above 1024")
            break
        body = data[at:at + size]
        if len(body) < size:
            problems.append(f"{name}: block body cut short")
            break
        at += size
        if header & 0x8000:
            raw = decode_block(body, ring)
            if raw is None:
                problems.append(f"{name}: a coded block decodes beyond 1024 bytes")
                break
            if raw_word is not None and raw_word != len(raw):
                problems.append(f"{name}: raw-length word {raw_word}, decoded {len(raw)}")
            if len(raw) <= size:
                problems.append(f"{name}: a block coded to {size} bytes for {len(raw)} raw")
        else:
            if header & 0x4000:
                problems.append(f"{name}: a stored block with bit 14")
            raw = body
        blocks.append((header, len(raw)))
        out += raw
    # Every block but the last holds 1024 raw bytes; only the last may carry
    # bit 14, and only when it is short.
    for i, (header, n) in enumerate(blocks):
        last = i == len(blocks) - 1
        if not last and n != 1024:
            problems.append(f"{name}: block {i} holds {n} raw bytes")
        if header & 0x4000 and (not last or n == 1024):
            problems.append(f"{name}: block {i} has bit 14")
        if last and n < 1024 and header & 0x8000 and not header & 0x4000:
            problems.append(f"{name}: a short coded last block without its raw length")
    return bytes(out)


def check_contents(data, raw, problems, name):
    magic = b"Lorvane Document"
    if data[0] != len(magic) or data[1:1 + len(magic)] != magic:
        problems.append(f"{name}: magic")
        return
    version, packed, rawlen = struct.unpack_from("<III", data, 1 + len(magic))
    body = data[1 + len(magic) + 12:]
    if version != 3:
        problems.append(f"{name}: version {version}")
    if packed != len(body):
        problems.append(f"{name}: packed length {packed}, {len(body)} bytes follow")
    if rawlen != len(raw):
        problems.append(f"{name}: raw length {rawlen}, payload {len(raw)}")
    if decode_stream(body, problems, name) != raw:
        problems.append(f"{name}: payload differs")


def main():
    folder = sys.argv[1]
    problems = []
    names = sorted(f[:-4] for f in os.listdir(folder) if f.startswith("compressed_") and f.endswith(".lvz"))
    if len(names) < 5:
        problems.append(f"only {len(names)} block streams in {folder}")
    for name in names:
        with open(os.path.join(folder, name + ".lvz"), "rb") as f:
            data = f.read()
        with open(os.path.join(folder, name + ".raw"), "rb") as f:
            raw = f.read()
        if not raw and data:
            problems.append(f"{name}: an empty payload wrote {len(data)} bytes")
        if decode_stream(data, problems, name) != raw:
            problems.append(f"{name}: decoded bytes differ")
    # The cases whose bytes are known by hand.
    known = {
        "compressed_short_coded": bytes.fromhex("06C00900B0D8AC600A00"),
        "compressed_one_byte": bytes.fromhex("010041"),
        "compressed_empty": b"",
    }
    for name, expected in known.items():
        path = os.path.join(folder, name + ".lvz")
        if os.path.exists(path):
            with open(path, "rb") as f:
                if f.read() != expected:
                    problems.append(f"{name}: bytes differ from the hand-worked ones")
        else:
            problems.append(f"{name}: missing")
    path = os.path.join(folder, "contents_stream.bin")
    if os.path.exists(path):
        with open(path, "rb") as f:
            data = f.read()
        with open(os.path.join(folder, "contents_stream.raw"), "rb") as f:
            raw = f.read()
        check_contents(data, raw, problems, "contents_stream")
    else:
        problems.append("contents_stream.bin: missing")
    for p in problems:
        print(p)
    print(f"{len(names)} block streams checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

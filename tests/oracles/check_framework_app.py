#!/usr/bin/python3
"""Reads, on the Linux side, the note the framework's test application saved
under Wine: a compound file whose "Contents" stream holds the note's archive,
a 32-bit line count and each line as the archive stores a short string (a
length byte, then the characters)."""
import os
import struct
import sys

import olefile


def main(folder):
    path = os.path.join(folder, "saved.lvn")
    if not olefile.isOleFile(path):
        print(f"{path}: not a compound file")
        return 1
    with olefile.OleFileIO(path) as ole:
        if not ole.exists("Contents"):
            print(f"{path}: no Contents stream; streams: {ole.listdir()}")
            return 1
        data = ole.openstream("Contents").read()
    lines = [b"stamp 1", b"stamp 2"]
    want = struct.pack("<I", len(lines)) + b"".join(bytes([len(s)]) + s for s in lines)
    if data != want:
        print(f"{path}: Contents is {data.hex()}, expected {want.hex()}")
        return 1
    print(f"{path}: Contents holds {len(lines)} lines as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

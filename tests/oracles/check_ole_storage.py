#!/usr/bin/python3
"""Reads, on the Linux side, the diagrams with an embedded object that the document tests wrote.

olefile must find the object's own storage "Embedding 1" beside the diagram's "Contents",
carrying the class id of the tests' OLE server and its stream "ShapeData": the magic
"LTSO" and the number of changes (0 in ole_embedded.lvd, 1 in ole_changed.lvd).
"""
import os
import struct
import sys

import olefile

CLSID = "6C1A2F4E-3B7D-4E55-9A61-0D2B8E7F4A10"


def check(path, changes):
    if not olefile.isOleFile(path):
        return [f"{path}: not a compound file"]
    errors = []
    with olefile.OleFileIO(path) as ole:
        if not ole.exists("Contents"):
            errors.append(f"{path}: no Contents stream")
        if ole.get_type("Embedding 1") != olefile.STGTY_STORAGE:
            return errors + [f"{path}: no storage 'Embedding 1'"]
        clsid = ole.getclsid("Embedding 1")
        if clsid.upper() != CLSID:
            errors.append(f"{path}: embedding class {clsid}, expected {CLSID}")
        data = ole.openstream("Embedding 1/ShapeData").read()
        if len(data) != 8 or data[:4] != b"LTSO":
            errors.append(f"{path}: ShapeData {data!r}")
        elif struct.unpack("<I", data[4:])[0] != changes:
            errors.append(f"{path}: {struct.unpack('<I', data[4:])[0]} changes, expected {changes}")
    return errors


def main():
    folder = sys.argv[1]
    errors = check(os.path.join(folder, "ole_embedded.lvd"), 0) + check(os.path.join(folder, "ole_changed.lvd"), 1)
    for error in errors:
        print(error)
    print("ole storage oracle:", "FAILED" if errors else "ok")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())

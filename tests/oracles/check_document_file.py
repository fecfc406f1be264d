#!/usr/bin/python3
"""Reads, on the Linux side, the diagram file that DiagramDocTest wrote under Wine
(every_class_again.lvd, saved after opening every_class.lvd) and checks it against
every_class.manifest beside it.

A diagram file is a compound file with exactly two streams, "Contents" and
"\\x05SummaryInformation". "Contents" is (little-endian):
  u8 16 and "Lorvane Document", u32 version (3), u32 packed length p, u32 raw length r,
  then p bytes of blocks that decode to the r bytes of the payload.
The payload is an archive: the diagram (its component part, its schema, the page setup,
the background, the styles and the layers, objects as object records), then u32 65535,
the user name, u32 n and n library names (strings: a one-byte length, then the text).

An object record of a class met for the first time is u16 0xFFFF, u16 the schema, u16
the length of the class name and the name; the names and schemas are those of the
table below.

Usage: check_document_file.py <folder the test wrote into>
"""
import os
import re
import struct
import sys

import olefile

from check_compressed import decode_stream

CONTENTS = "Contents"
SUMMARY = "\x05SummaryInformation"
MAGIC = b"Lorvane Document"

# Recorded class name -> schema written after the 0xFFFF tag.
CLASS_SCHEMAS = {
    "c88": 1, "c87": 1, "c46": 1, "c3c": 1, "c3a": 1, "c1f": 1, "c22": 1, "c24": 0,
    "c2e": 1, "c25": 1, "c8e": 1, "c91": 0, "c1b": 1, "c8b": 1, "c30": 1, "c3b": 1,
    "c48": 1, "c28": 1, "c4a": 1, "c49": 2, "c4b": 1, "c60": 1, "c1d": 1, "c2b": 1,
    "c2a": 1, "c47": 1, "c2c": 1, "c81": 1, "c2d": 1, "c4d": 1, "c4e": 1, "c1c": 1,
    "c3e": 1, "c31": 1, "c4c": 1, "c94": 1, "c4f": 1, "c40": 1, "c26": 1, "c33": 1,
    "c61": 1, "c50": 1, "c35": 1, "c3d": 1, "c80": 1, "c36": 1, "c66": 1, "c32": 1,
    "c34": 1, "c8a": 1, "c2f": 1, "c51": 1, "c70": 1, "c37": 1, "c1e": 1, "c89": 1,
    "c8c": 1, "c38": 1, "c41": 0, "c84": 1, "c39": 1,
}

NEW_CLASS = re.compile(rb"\xff\xff(..)\x03\x00(c[0-9a-f]{2})", re.DOTALL)


def archive_string(text):
    data = text.encode("cp1252")
    assert len(data) < 255
    return bytes([len(data)]) + data


def read_manifest(path):
    user, libraries, classes = None, [], []
    with open(path, encoding="cp1252") as f:
        for line in f:
            kind, _, value = line.rstrip("\n").partition(" ")
            if kind == "user":
                user = value
            elif kind == "library":
                libraries.append(value)
            elif kind == "class":
                classes.append(value)
    return user, libraries, classes


def check_contents(data, problems):
    """The payload of a Contents stream, or None."""
    if len(data) < 29 or data[0] != len(MAGIC) or data[1:17] != MAGIC:
        problems.append("Contents: magic")
        return None
    version, packed, raw = struct.unpack_from("<III", data, 17)
    blocks = data[29:]
    if version != 3:
        problems.append(f"Contents: version {version}")
    if packed != len(blocks):
        problems.append(f"Contents: packed length {packed}, {len(blocks)} bytes follow")
    payload = decode_stream(blocks[:packed], problems, "Contents")
    if len(payload) != raw:
        problems.append(f"Contents: raw length {raw}, decoded {len(payload)}")
    return payload


def check_payload(payload, manifest, problems):
    user, libraries, classes = manifest
    found = {}
    for m in NEW_CLASS.finditer(payload):
        name = m.group(2).decode()
        (schema,) = struct.unpack("<H", m.group(1))
        if name in found:
            problems.append(f"payload: class {name} introduced twice")
        found[name] = schema
    for name, schema in found.items():
        if name not in CLASS_SCHEMAS:
            problems.append(f"payload: class {name} is not a recorded class name")
        elif CLASS_SCHEMAS[name] != schema:
            problems.append(f"payload: class {name} with schema {schema}, expected {CLASS_SCHEMAS[name]}")
    for name in sorted(set(classes)):
        if name not in found:
            problems.append(f"payload: no record of class {name}")
    # Styles and layers always stand in the diagram as object records.
    for name in ("c70", "c81"):
        if name not in found:
            problems.append(f"payload: no record of class {name}")
    trailer = struct.pack("<I", 0xFFFF) + archive_string(user) + struct.pack("<I", len(libraries))
    trailer += b"".join(archive_string(name) for name in libraries)
    if not payload.endswith(trailer):
        problems.append("payload: does not end with the marker, the user name and the libraries")
    return found


def main():
    folder = sys.argv[1]
    problems = []
    path = os.path.join(folder, "every_class_again.lvd")
    manifest = read_manifest(os.path.join(folder, "every_class.manifest"))
    if not manifest[2]:
        problems.append("manifest: no classes")
    with olefile.OleFileIO(path) as ole:
        streams = sorted("/".join(entry) for entry in ole.listdir(streams=True, storages=True))
        if streams != sorted([CONTENTS, SUMMARY]):
            problems.append(f"streams: {streams}")
        payload = check_contents(ole.openstream(CONTENTS).read(), problems)
        meta = ole.get_metadata()
        if meta.last_saved_by != b"ann":
            problems.append(f"summary: last author {meta.last_saved_by!r}")
        if meta.revision_number != b"2":
            problems.append(f"summary: revision {meta.revision_number!r}")
        if meta.creating_application != b"Lorvane Version: 2.16":
            problems.append(f"summary: application {meta.creating_application!r}")
    found = {}
    if payload is not None:
        found = check_payload(payload, manifest, problems)
    for p in problems:
        print(p)
    print(f"{len(found)} classes recorded, {len(set(manifest[2]))} in the manifest, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

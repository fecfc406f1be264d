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

The payload's diagram starts with its component block, which check_components.py
decodes with the whole tree of objects under it: read_drawing() answers that tree
for a saved file, and check_drawing() finds in it what the end-to-end test drew.

Usage: check_document_file.py <folder the test wrote into>
"""
import os
import re
import struct
import sys

import olefile

import check_components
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


def read_drawing(path, problems):
    """The diagram's own record, its children the drawing's objects, or
    None when the file cannot be read that far."""
    with olefile.OleFileIO(path) as ole:
        payload = check_contents(ole.openstream(CONTENTS).read(), problems)
    if payload is None:
        return None
    reader = check_components.Reader(payload)
    diagram = {"class": "diagram", "schema": None, "index": 0}
    try:
        check_components.component(reader, diagram)
    except (ValueError, KeyError, IndexError, TypeError, struct.error) as e:
        problems.append(f"payload: the diagram cannot be read: {e}")
        return None
    return diagram


SYMBOL, CONNECTOR, TEXT, STRAIGHT_PATH = "c37", "c2e", "c38", "c2f"
RECTANGLE, ELLIPSE = "c35", "c28"


def check_drawing(path, text):
    """The problems found in a saved diagram that should hold exactly a
    rectangle and an ellipse, each made a symbol with one port of its own, a
    text reading `text`, and a straight connector whose two ends are joined
    to those ports, one each."""
    problems = []
    diagram = read_drawing(path, problems)
    if diagram is None:
        return problems
    objects = diagram["children"]
    kinds = sorted(o["class"] for o in objects)
    if kinds != sorted([SYMBOL, SYMBOL, TEXT, CONNECTOR]):
        return problems + [f"drawing: objects {kinds}"]
    symbols = {}
    for symbol in (o for o in objects if o["class"] == SYMBOL):
        # A symbol holds its ports among its children, beside its shapes.
        shapes = [c["class"] for c in symbol["children"] if c["class"] not in check_components.PORT_CLASSES]
        if len(symbol["ports"]) != 1:
            problems.append(f"symbol around {shapes}: {len(symbol['ports'])} ports")
        symbols[tuple(shapes)] = symbol
    if sorted(symbols) != sorted([(RECTANGLE,), (ELLIPSE,)]):
        problems.append(f"drawing: symbols around {sorted(symbols)}, not a rectangle and an ellipse")
    (label,) = (o for o in objects if o["class"] == TEXT)
    if label["text"] != text:
        problems.append(f"text: {label['text']!r}, typed {text!r}")
    (connector,) = (o for o in objects if o["class"] == CONNECTOR)
    path_kinds = [c["class"] for c in connector["children"]]
    if path_kinds[:1] != [STRAIGHT_PATH]:
        problems.append(f"connector: path {path_kinds}")
    own = {id(p) for p in connector["ports"]}
    if len(own) != 2:
        problems.append(f"connector: {len(own)} ports")
    # Each connection joins one of the connector's ends to one symbol's
    # port, and both sides list it.
    joined = {}
    for connection in connector["connections"]:
        ends = [e for e in connection["ends"] if e is not None]
        mine = [e for e in ends if id(e) in own]
        others = [e for e in ends if id(e) not in own]
        if len(ends) != 2 or len(mine) != 1 or len(others) != 1:
            problems.append(f"connection {connection['index']}: ends {[e['class'] for e in ends]}")
            continue
        for shapes, symbol in symbols.items():
            if any(others[0] is p for p in symbol["ports"]):
                if not any(connection is c for c in symbol["connections"]):
                    problems.append(f"connection {connection['index']}: not listed by the symbol around {shapes}")
                joined.setdefault(shapes, []).append(id(mine[0]))
    if sorted(joined) != sorted(symbols) or any(len(v) != 1 for v in joined.values()) or \
            len({v[0] for v in joined.values()}) != 2:
        problems.append(f"connector: ends joined to {sorted(joined)}, not one to each symbol's port")
    return problems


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

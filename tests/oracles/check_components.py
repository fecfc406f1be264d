#!/usr/bin/python3
"""Reads a component tree that the model tests stored in an archive and checks
its fields. Written from the documented layouts, not from the program:

Persistent objects: a 16-bit tag. 0 is the null object; 0xFFFF starts a new
class (16-bit schema, 16-bit name length, the name) followed by a new object
of it; 0x8000 | n is a new object of the class with index n; any other value
is a reference to the object with that index; 0x7FFF is followed by the same
values in 32 bits (classes then carry 0x80000000). Classes and objects share
one index counter that starts at 1.

Recorded schemas: "c41" 0, the component and the value classes here 1.

Component block "c22": schema word, id, bounds (four 32-bit values), the
transform object, a count and that many property values, a count and that
many child components, the owned object. Transform "c41": six floats.
Property values start with a schema word and the id; scalars "c46", "c47",
"c4c" add a 32-bit value, "c51" an archive string; the Edit group "c48" adds a
group schema and nine flags, the Shadow group "c66" a group schema, colour and
two offsets. Archive strings: a byte length, or 0xFF and a 16-bit length, or
0xFF, 0xFFFF and a 32-bit length.

The shapes tests also leave a diagram with every shape class. Each class level
starts with its 32-bit schema word and comes before the level it derives from,
except the window ("c39"), which follows its component block, and the picture
file ("c31"), which follows its shape block. Shape "c32": two point lists
(a count, then x, y pairs), vertices and control points. Symbol "c37": labels,
ports (each a count and objects), the default port, connections (a count and
objects). Connection "c24": its two end ports and a reserved word. Snap point
"c34" adds a clip flag, the symbol port "c1e" a radius; the round rectangle
"c80" four lengths; block arrows a count and that many x, y pairs; text "c38" a
string; the hyperlink "c1d" a path and a title; the transformed group "c84" a
transform and a reference point; the picture file a byte count and the bytes;
the image "c2b" a resource id, a path, a BMP file image and an icon word; the
child control "c3a" a control id. Groups of values add a group schema and
their 32-bit fields (the font "c4b" its face name first; the fill "c49" a
picture object last).
"""
import struct
import sys
from pathlib import Path


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0
        self.objects = {}   # index -> decoded object
        self.classes = {}   # index -> (name, schema)
        self.next_index = 1

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError("archive ends at %d, %d more bytes wanted" % (self.pos, n))
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def f32(self):
        return struct.unpack("<f", self.take(4))[0]

    def string(self):
        n = self.take(1)[0]
        if n == 0xFF:
            n = self.u16()
            if n == 0xFFFF:
                n = self.u32()
        return self.take(n).decode("cp1252")

    def obj(self):
        tag = self.u16()
        if tag == 0:
            return None
        if tag == 0x7FFF:
            big = self.u32()
            is_class = bool(big & 0x80000000)
            index = big & 0x7FFFFFFF
        else:
            is_class = bool(tag & 0x8000)
            index = tag & 0x7FFF
        if tag == 0xFFFF:
            schema = self.u16()
            name = self.take(self.u16()).decode("ascii")
            self.classes[self.next_index] = (name, schema)
            self.next_index += 1
        elif is_class:
            if index not in self.classes:
                raise ValueError("new object of class %d, which names no class" % index)
            name, schema = self.classes[index]
        elif index in self.objects:
            return self.objects[index]  # a reference to an object read before
        else:
            raise ValueError("reference to %d, which names no object read before" % index)
        if name not in DECODERS:
            raise ValueError("class %r has no known layout" % name)
        record = {"class": name, "schema": schema, "index": self.next_index}
        self.objects[self.next_index] = record
        self.next_index += 1
        DECODERS[name](self, record)
        return record


def component(r, rec):
    rec["schema_word"] = r.u32()
    rec["id"] = r.i32()
    rec["bounds"] = tuple(r.i32() for _ in range(4))
    rec["transform"] = r.obj()
    rec["properties"] = [r.obj() for _ in range(r.u32())]
    rec["children"] = [r.obj() for _ in range(r.u32())]
    rec["owned"] = r.obj()


def transform(r, rec):
    rec["matrix"] = tuple(r.f32() for _ in range(6))


def value_base(r, rec):
    rec["value_schema"] = r.u32()
    rec["id"] = r.i32()


def scalar(r, rec):
    value_base(r, rec)
    rec["value"] = r.i32()


def text(r, rec):
    value_base(r, rec)
    rec["value"] = r.string()


def edit_group(r, rec):
    value_base(r, rec)
    rec["group_schema"] = r.u32()
    rec["value"] = tuple(r.i32() for _ in range(9))


def shadow_group(r, rec):
    value_base(r, rec)
    rec["group_schema"] = r.u32()
    rec["value"] = (r.u32(), r.i32(), r.i32())


def points(r):
    n = r.u32()
    if n > len(r.data):
        raise ValueError("point count %d beyond the archive" % n)
    return [(r.i32(), r.i32()) for _ in range(n)]


def schema_word(r, rec, level):
    rec.setdefault("levels", []).append((level, r.u32()))


def levels(*steps):
    """A decoder that reads the steps in order: a class name adds its schema
    word, a function its own fields."""
    def decode(r, rec):
        for step in steps:
            if isinstance(step, str):
                schema_word(r, rec, step)
            else:
                step(r, rec)
    return decode


def shape_points(r, rec):
    rec["vertices"] = points(r)
    rec["control_points"] = points(r)


def symbol_lists(r, rec):
    rec["labels"] = [r.obj() for _ in range(r.u32())]
    rec["ports"] = [r.obj() for _ in range(r.u32())]
    rec["default_port"] = r.obj()
    rec["connections"] = [r.obj() for _ in range(r.u32())]


def connection(r, rec):
    rec["ends"] = (r.obj(), r.obj())
    rec["reserved"] = r.u32()


def arrow_points(r, rec):
    rec["outline"] = points(r)


def field(name, read):
    def decode(r, rec):
        rec[name] = read(r)
    return decode


def metafile_bytes(r, rec):
    n = r.u32()
    rec["metafile"] = r.take(n)


def bmp_image(r, rec):
    head = r.take(14)
    if head[:2] != b"BM":
        raise ValueError("picture without its BM mark at %d" % (r.pos - 14))
    off_bits = struct.unpack("<I", head[10:14])[0]
    if off_bits < 14 + 40:
        raise ValueError("picture header of %d bytes" % off_bits)
    info = r.take(off_bits - 14)
    width, height = struct.unpack("<ii", info[4:12])
    bits = struct.unpack("<H", info[14:16])[0]
    rec["picture_size"] = (width, height)
    if width and height:
        r.take((width * bits + 31) // 32 * 4 * abs(height))


def image_resource(r, rec):
    rec["resource_id"] = r.u32()
    rec["source_path"] = r.string()
    bmp_image(r, rec)
    rec["icon_source"] = r.u32()


def group_fields(count, *, face=False, picture=False):
    def decode(r, rec):
        value_base(r, rec)
        rec["group_schema"] = r.u32()
        if face:
            rec["face"] = r.string()
        rec["value"] = tuple(r.i32() for _ in range(count))
        if picture:
            rec["picture"] = r.obj()
    return decode


SHAPE = levels("c32", shape_points, component)
LINE = levels("c2d", SHAPE)
SYMBOL = levels("c37", symbol_lists, component)
SNAP_POINT = levels("c34", field("clip", Reader.i32), SHAPE)
TEXT = levels("c38", field("text", Reader.string), SHAPE)
CURVE = levels("c25", SHAPE)
LINK = levels("c1c", SYMBOL)
GROUP = levels("c60", component)
WINDOW = levels(component, "c39", field("rect", lambda r: tuple(r.i32() for _ in range(4))))
BLOCK_ARROW = levels("c88", arrow_points, LINE)
CONTROL = levels(WINDOW, "c3a")

DECODERS = {"c22": component, "c41": transform, "c46": scalar, "c47": scalar, "c4c": scalar,
            "c51": text, "c48": edit_group, "c66": shadow_group,
            "c50": value_base, "c4e": group_fields(7), "c49": group_fields(6, picture=True),
            "c4b": group_fields(7, face=True), "c4d": group_fields(3), "c4f": group_fields(3),
            "c24": connection,
            "c32": SHAPE, "c35": levels("c35", SHAPE), "c28": levels("c28", SHAPE),
            "c33": levels("c33", SHAPE), "c36": levels("c36", SHAPE),
            "c80": levels("c80", field("half_sizes", lambda r: tuple(r.i32() for _ in range(4))), SHAPE),
            "c25": CURVE, "c1f": levels("c1f", CURVE),
            "c2d": LINE, "c61": levels("c61", LINE), "c2f": LINE, "c30": LINE, "c8e": LINE,
            "c88": BLOCK_ARROW, "c87": BLOCK_ARROW, "c89": BLOCK_ARROW, "c8a": BLOCK_ARROW,
            "c8b": BLOCK_ARROW, "c8c": BLOCK_ARROW,
            "c38": TEXT, "c2c": levels("c2c", TEXT),
            "c2b": levels("c2b", image_resource, SHAPE),
            "c31": levels(SHAPE, "c31", metafile_bytes),
            "c34": SNAP_POINT, "c1e": levels("c1e", field("radius", Reader.i32), SNAP_POINT),
            "c37": SYMBOL, "c2e": levels("c2e", SYMBOL), "c1c": LINK,
            "c1d": levels("c1d", field("path", Reader.string), field("title", Reader.string), LINK),
            "c60": GROUP,
            "c84": levels("c84", field("extra_transform", Reader.obj),
                          field("reference", lambda r: (r.i32(), r.i32())), GROUP),
            "c39": WINDOW, "c3a": levels(CONTROL, field("control_id", Reader.i32)),
            "c3b": CONTROL, "c3c": CONTROL, "c3d": CONTROL, "c3e": CONTROL}


def values(comp):
    return {p["id"]: p for p in comp["properties"]}


def read_archive(path):
    """Reads the whole archive and checks what every file shares: that the
    root object ends the archive and the recorded class schemas (the
    component and the values 1, the transform 0). Answers the reader, the
    root, the list of problems and the function that adds to it."""
    r = Reader(path.read_bytes())
    root = r.obj()
    problems = []

    def expect(what, actual, wanted):
        if actual != wanted:
            problems.append("%s: %r, wanted %r" % (what, actual, wanted))

    expect("end of archive", r.pos, len(r.data))
    for name, schema in sorted(r.classes.values()):
        expect("recorded schema of " + name, schema, RECORDED_SCHEMAS.get(name, 1))
    return r, root, problems, expect


def check(path):
    r, root, problems, expect = read_archive(path)
    expect("root class", root["class"], "c22")
    expect("schema word", root["schema_word"], 1)
    expect("property order", [p["id"] for p in root["properties"]], [380, 370, 10, 410, 360, 350, 340, 50])
    rv = values(root)
    expect("root name", rv[350]["value"], "Root")
    expect("style", rv[360]["value"], "Basic Style")
    expect("visible", rv[410]["value"], 1)
    expect("layer flags", rv[380]["value"], 3)
    expect("shadow", rv[10]["value"], (0xC0C0C0, 0, 0))
    expect("root edit flags", rv[50]["value"], (0, 1, 1, 1, 1, 1, 1, 0, 1))
    expect("root transform", root["transform"], None)
    expect("child count", len(root["children"]), 2)
    first, second = root["children"]
    expect("first name", values(first)[350]["value"], "First")
    expect("first child count", len(first["children"]), 1)
    leaf = first["children"][0]
    expect("leaf name", values(leaf)[350]["value"], "Leaf")
    expect("leaf id", leaf["id"], 77)
    expect("child edit flags", values(leaf)[50]["value"], (0, 0, 1, 1, 1, 1, 1, 0, 1))
    expect("second layer", values(second)[370]["value"], 4)
    expect("second transform", second["transform"]["matrix"], (1.0, 0.0, 0.0, 1.0, 30.0, -40.0))
    # Shared values are stored once: the same record everywhere.
    for comp in (first, second, leaf):
        expect("shared Visible", values(comp)[410] is rv[410], True)
        expect("owned object", comp["owned"], None)
    expect("edit groups stored", len({id(values(c)[50]) for c in (root, first, second, leaf)}), 2)
    return problems


# Recorded class schemas that are not 1.
RECORDED_SCHEMAS = {"c41": 0, "c24": 0, "c49": 2}

PORT_CLASSES = {"c34", "c1e"}
SYMBOL_CLASSES = {"c37", "c2e", "c1c", "c1d"}
LINE_PATHS = {"c2f", "c30", "c8e"}

# The diagram's root children in order: symbols, each label right behind its
# symbol, connectors of each path kind, the two groups, the block arrows, the
# plain shapes and the window controls.
DIAGRAM_CHILDREN = ["c37", "c2c", "c1c", "c1d", "c2c", "c2e", "c2c", "c2e", "c2e", "c2e", "c60", "c84",
                    "c88", "c87", "c8b", "c8a", "c89", "c8c", "c35", "c80", "c28", "c25", "c1f", "c2d",
                    "c38", "c2b", "c36", "c31", "c34", "c39", "c3b", "c3c", "c3d", "c3e", "c3a"]


def walk(rec, seen):
    """Every record reachable from rec, each once, in the order first met."""
    if not isinstance(rec, dict) or id(rec) in seen:
        return
    seen[id(rec)] = rec
    for key, value in rec.items():
        if key == "index":
            continue
        for item in value if isinstance(value, (list, tuple)) else (value,):
            walk(item, seen)


def check_diagram(path):
    r, root, problems, expect = read_archive(path)
    expect("root class", root["class"], "c60")
    expect("root children", [c["class"] for c in root["children"]], DIAGRAM_CHILDREN)
    records = list(walk_all(root))
    by_class = {}
    for rec in records:
        by_class.setdefault(rec["class"], []).append(rec)
    shape_names = {"c35", "c28", "c33", "c36", "c80", "c25", "c1f", "c2d", "c61", "c2f", "c30", "c8e", "c88",
                   "c87", "c89", "c8a", "c8b", "c8c", "c38", "c2c", "c2b", "c31", "c34", "c1e", "c37", "c2e",
                   "c1c", "c1d", "c60", "c84", "c39", "c3a", "c3b", "c3c", "c3d", "c3e", "c24", "c41"}
    expect("classes missing", sorted(shape_names - set(by_class)), [])

    # Who lists each port and each connection.
    port_owner = {}
    for symbol in (rec for rec in records if rec["class"] in SYMBOL_CLASSES):
        expect("default port class", symbol["default_port"] and symbol["default_port"]["class"], "c1e")
        for port in symbol["ports"] + [symbol["default_port"]]:
            if port is not None:
                expect("ports listed once", id(port) in port_owner, False)
                port_owner[id(port)] = symbol
        for label in symbol["labels"]:
            expect("label class", label["class"], "c2c")
            expect("label beside its symbol", any(label is c for c in root["children"]), True)
    holders = {}
    for symbol in (rec for rec in records if rec["class"] in SYMBOL_CLASSES):
        for conn in symbol["connections"]:
            holders.setdefault(id(conn), []).append(symbol)
    connections = by_class.get("c24", [])
    expect("connection records", len(connections), 8)
    for conn in connections:
        ends = conn["ends"]
        expect("connection end classes", [e and e["class"] in PORT_CLASSES for e in ends], [True, True])
        if not all(ends):
            continue
        owners = [port_owner.get(id(e)) for e in ends]
        expect("connection ends owned", [o is not None for o in owners], [True, True])
        # A record is held by the owners at its two ends, and by no one else.
        expect("holders of connection %d" % conn["index"], sorted(h["index"] for h in holders.get(id(conn), [])),
               sorted(o["index"] for o in owners if o))
        expect("one end on a connector", sorted(o["class"] == "c2e" for o in owners if o), [False, True])
        expect("reserved word", conn["reserved"], 0)
    for connector in by_class.get("c2e", []):
        expect("connector ports", len(connector["ports"]), 2)
        own = {id(q) for q in connector["ports"]}
        expect("ends of connector %d joined" % connector["index"],
               sorted(p["index"] for c in connector["connections"] for p in c["ends"] if p and id(p) in own),
               sorted(q["index"] for q in connector["ports"]))
        path_class = connector["children"][0]["class"] if connector["children"] else None
        expect("connector path", path_class in LINE_PATHS, True)
    expect("connector path kinds", sorted(c["children"][0]["class"] for c in by_class.get("c2e", [])),
           ["c2f", "c2f", "c30", "c8e"])
    turned = root["children"][11]
    expect("turned group's transform", turned["extra_transform"] and turned["extra_transform"]["class"], "c41")
    hyperlink = root["children"][3]
    expect("hyperlink", (hyperlink["path"], hyperlink["title"]), ("next.lv", "Next"))
    return problems


def walk_all(root):
    seen = {}
    walk(root, seen)
    return seen.values()


# The files the tests leave and the check of each.
CHECKS = {"component_tree.bin": check, "diagram_tree.bin": check_diagram}


def main():
    folder = Path(sys.argv[1])
    checked = 0
    failed = False
    for name, check_file in CHECKS.items():
        path = folder / name
        if not path.exists():
            continue
        checked += 1
        try:
            problems = check_file(path)
        except (ValueError, KeyError, IndexError, TypeError, struct.error) as e:
            problems = ["cannot be read: %s" % e]
        for p in problems:
            print(name + ":", p)
        failed = failed or bool(problems)
        if not problems:
            print("%s: fields as stored" % name)
    if not checked:
        print("no archive to check in", folder)
        sys.exit(1)
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()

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
            name, schema = self.classes[index]
        else:
            return self.objects[index]  # a reference to an object read before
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


DECODERS = {"c22": component, "c41": transform, "c46": scalar, "c47": scalar, "c4c": scalar,
            "c51": text, "c48": edit_group, "c66": shadow_group}


def values(comp):
    return {p["id"]: p for p in comp["properties"]}


def check(path):
    r = Reader(path.read_bytes())
    root = r.obj()
    problems = []

    def expect(what, actual, wanted):
        if actual != wanted:
            problems.append("%s: %r, wanted %r" % (what, actual, wanted))

    expect("end of archive", r.pos, len(r.data))
    # Recorded schemas: the component and the values 1, the transform 0.
    for name, schema in sorted(r.classes.values()):
        expect("recorded schema of " + name, schema, 0 if name == "c41" else 1)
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


def main():
    folder = Path(sys.argv[1])
    problems = check(folder / "component_tree.bin")
    for p in problems:
        print("component_tree.bin:", p)
    if problems:
        sys.exit(1)
    print("component tree: fields as stored")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Reads, on the Linux side, the summary stream that the document tests wrote under Wine.

Three readers that are not ours look at summary.lvd: a walk of the stream's bytes by the
documented property set layout (ids, order, types), olefile's summary reader, and libgsf's
command line tool. Each must find exactly the values the test set.
"""
import codecs
import datetime
import re
import struct
import subprocess
import sys

import olefile

STREAM = "\x05SummaryInformation"
FMTID_SUMMARY = bytes.fromhex("e0859ff2f94f6810ab9108002b27b3d9")
VT_I2, VT_I4, VT_LPSTR, VT_FILETIME = 2, 3, 30, 64
EPOCH = datetime.datetime(1601, 1, 1)


def filetime(*args):
    delta = datetime.datetime(*args) - EPOCH
    return (delta.days * 86400 + delta.seconds) * 10_000_000


# What SummaryInfoTest's WritesTheFileForTheOutsideReaders stores, in stream order.
EXPECTED = [
    (1, VT_I2, 1252),
    (2, VT_LPSTR, "Café floor plan"),
    (3, VT_LPSTR, "Ground floor"),
    (4, VT_LPSTR, "Ann Author"),
    (0x1003, VT_LPSTR, "Lorvane Ltd"),
    (5, VT_LPSTR, "plan; café"),
    (6, VT_LPSTR, "Second draft\r\nwith notes"),
    (7, VT_LPSTR, "Basic.lvt"),
    (8, VT_LPSTR, "Bob Builder"),
    (0x1001, VT_LPSTR, "Mia Manager"),
    (0x1002, VT_LPSTR, "Buildings"),
    (9, VT_LPSTR, "2"),
    (10, VT_FILETIME, 125 * 10_000_000),
    (11, VT_FILETIME, filetime(2024, 3, 5, 14, 10, 14)),
    (13, VT_FILETIME, filetime(2024, 3, 5, 14, 9, 14)),
    (12, VT_FILETIME, filetime(2024, 3, 5, 14, 7, 9)),
    (14, VT_I4, 3),
    (15, VT_I4, 120),
    (16, VT_I4, 640),
    (18, VT_LPSTR, "Lorvane 1.0"),
    (0x80000002, VT_I4, 0),
]


def walk_stream(data, failures):
    """The properties of the summary section, in stream order: (id, type, value)."""
    order, fmt, _osver = struct.unpack_from("<HHI", data, 0)
    if (order, fmt) != (0xFFFE, 0):
        failures.append(f"header: byte order {order:#x}, format {fmt}")
    if data[8:24] != FMTID_SUMMARY:
        failures.append("header: class id is not the summary's format id")
    (nsections,) = struct.unpack_from("<I", data, 24)
    if nsections != 1 or data[28:44] != FMTID_SUMMARY or struct.unpack_from("<I", data, 44)[0] != 48:
        failures.append(f"section table: {nsections} sections, {data[28:48].hex()}")
        return []
    size, count = struct.unpack_from("<II", data, 48)
    if 48 + size != len(data):
        failures.append(f"section size {size} for a stream of {len(data)} bytes")
    found = []
    for i in range(count):
        pid, offset = struct.unpack_from("<II", data, 56 + 8 * i)
        at = 48 + offset
        if pid == 0:
            found.append((0, None, data[at:]))
            continue
        if offset % 4:
            failures.append(f"property {pid:#x} at an unaligned offset {offset}")
        (vt,) = struct.unpack_from("<I", data, at)
        if vt == VT_I2:
            value = struct.unpack_from("<h", data, at + 4)[0]
        elif vt == VT_I4:
            value = struct.unpack_from("<i", data, at + 4)[0]
        elif vt == VT_FILETIME:
            value = struct.unpack_from("<Q", data, at + 4)[0]
        elif vt == VT_LPSTR:
            (n,) = struct.unpack_from("<I", data, at + 4)
            raw = data[at + 8:at + 8 + n]
            if not raw.endswith(b"\0") or b"\0" in raw[:-1]:
                failures.append(f"property {pid:#x}: text of {n} bytes without one closing zero")
            value = raw[:-1].decode("cp1252")
        else:
            failures.append(f"property {pid:#x}: unexpected type {vt}")
            value = None
        found.append((pid, vt, value))
    return found


def check_layout(data, failures):
    found = walk_stream(data, failures)
    if not found:
        return
    if found[-1][0] != 0:
        failures.append("the dictionary is not the last property")
    elif found[-1][2] != struct.pack("<III", 1, 0, 1) + b"\0":
        failures.append(f"dictionary {found[-1][2].hex()}")
    got = found[:-1]
    if len(found) != 22:
        failures.append(f"{len(found)} properties, 22 expected")
    for want, have in zip(EXPECTED, got):
        if want != have:
            failures.append(f"stream walk: property {want[0]:#x}: expected {want[1:]}, found {have}")


def check_olefile(path, failures):
    with olefile.OleFileIO(path) as ole:
        if not ole.exists(STREAM):
            failures.append("olefile: no summary stream")
            return
        props = ole.getproperties(STREAM, convert_time=False, no_conversion=[10])
        for pid, vt, value in EXPECTED:
            have = props.get(pid)
            if vt == VT_FILETIME:
                value //= 10_000_000  # olefile gives whole seconds
            if isinstance(have, bytes):
                have = have.decode("cp1252")
            if have != value:
                failures.append(f"olefile getproperties: {pid:#x} = {have!r}, expected {value!r}")
        meta = ole.get_metadata()
        texts = {
            "title": "Café floor plan", "subject": "Ground floor", "author": "Ann Author",
            "keywords": "plan; café", "comments": "Second draft\r\nwith notes", "template": "Basic.lvt",
            "last_saved_by": "Bob Builder", "revision_number": "2", "creating_application": "Lorvane 1.0",
        }
        for name, value in texts.items():
            have = getattr(meta, name)
            if isinstance(have, bytes):
                have = have.decode("cp1252")
            if have != value:
                failures.append(f"olefile metadata: {name} = {have!r}, expected {value!r}")
        numbers = {"num_pages": 3, "num_words": 120, "num_chars": 640, "codepage": 1252}
        for name, value in numbers.items():
            if getattr(meta, name) != value:
                failures.append(f"olefile metadata: {name} = {getattr(meta, name)!r}, expected {value}")
        times = {
            "create_time": datetime.datetime(2024, 3, 5, 14, 7, 9),
            "last_saved_time": datetime.datetime(2024, 3, 5, 14, 9, 14),
            "last_printed": datetime.datetime(2024, 3, 5, 14, 10, 14),
        }
        for name, value in times.items():
            if getattr(meta, name) != value:
                failures.append(f"olefile metadata: {name} = {getattr(meta, name)!r}, expected {value}")


def gsf(*args):
    return subprocess.run(["gsf", *args], capture_output=True, text=True, errors="replace")


def gsf_value(text):
    """A value as gsf props prints it: quoted texts with C escapes of UTF-8 bytes, or bare."""
    text = text.strip()
    if len(text) >= 2 and text[0] == text[-1] == '"':
        raw = codecs.decode(text[1:-1], "unicode_escape")
        return raw.encode("latin-1").decode("utf-8")
    return text


def check_gsf(path, data, failures):
    listing = gsf("list", path)
    if listing.returncode != 0 or "SummaryInformation" not in listing.stdout:
        failures.append(f"gsf list: {listing.stdout!r} {listing.stderr!r}")
    # gsf dump prints "offset | 16 hex bytes | text"; its bytes must be those olefile read.
    dump = gsf("dump", path, STREAM)
    dumped = bytearray()
    for line in dump.stdout.splitlines():
        parts = line.split("|", 2)
        if len(parts) == 3 and parts[0].strip().isalnum():
            dumped.extend(int(w, 16) for w in parts[1].split() if w != "XX")
    if dump.returncode != 0 or bytes(dumped) != data:
        failures.append(f"gsf dump: {len(dumped)} bytes that differ from the {len(data)} of the stream")
    # gsf's own summary reader names the standard properties (not the three extra texts,
    # nor the editing time, which it shows as a date).
    wanted = {
        "dc:title": "Café floor plan", "dc:subject": "Ground floor", "dc:creator": "Ann Author",
        "dc:description": "Second draft\r\nwith notes", "dc:keywords": "plan; café",
        "meta:template": "Basic.lvt", "gsf:last-saved-by": "Bob Builder", "meta:editing-cycles": "2",
        "meta:generator": "Lorvane 1.0", "gsf:page-count": "3", "gsf:word-count": "120",
        "gsf:character-count": "640", "msole:codepage": "1252",
        "meta:creation-date": "2024-03-05T14:07:09Z", "dc:date": "2024-03-05T14:09:14Z",
        "gsf:last-printed": "2024-03-05T14:10:14Z",
    }
    props = gsf("props", path, *wanted)
    shown = {}
    for line in props.stdout.splitlines():
        match = re.match(r"^(\S+):\s*=\s*(.*)$", line)
        if match:
            shown[match.group(1)] = gsf_value(match.group(2))
    for name, value in wanted.items():
        if shown.get(name) != value:
            failures.append(f"gsf props {name}: {shown.get(name)!r}, expected {value!r}")


def main(folder):
    path = f"{folder}/summary.lvd"
    failures = []
    if not olefile.isOleFile(path):
        failures.append(f"{path}: not a compound file")
    else:
        with olefile.OleFileIO(path) as ole:
            data = ole.openstream(STREAM).read()
        check_layout(data, failures)
        check_olefile(path, failures)
        check_gsf(path, data, failures)
    for f in failures:
        print("FAIL", f)
    print("summary oracle:", "failed" if failures else "the summary stream reads as written")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

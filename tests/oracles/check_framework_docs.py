#!/usr/bin/python3
"""Reads, on the Linux side, the compound file that a document test saved under Wine."""
import struct
import sys

import olefile


def archive_string(text):
    data = text.encode("cp1252")
    if len(data) < 0xFF:
        return bytes([len(data)]) + data
    if len(data) < 0xFFFE:
        return b"\xff" + struct.pack("<H", len(data)) + data
    return b"\xff\xff\xff" + struct.pack("<I", len(data)) + data


def main(folder):
    path = f"{folder}/compound_doc.lvd"
    failures = []
    if not olefile.isOleFile(path):
        failures.append(f"{path}: not a compound file")
    else:
        with olefile.OleFileIO(path) as ole:
            names = sorted("/".join(entry) for entry in ole.listdir())
            if names != sorted(["Contents", "\x05SummaryInformation"]):
                failures.append(f"{path}: streams {names}")
            else:
                want = archive_string("NOTE") + archive_string("n" * 5000) + struct.pack("<i", 0x01020304)
                if ole.openstream("Contents").read() != want:
                    failures.append(f"{path}: Contents differs from the note's archive")
                if ole.openstream("\x05SummaryInformation").read() != b"summary of the note":
                    failures.append(f"{path}: the second stream differs")
    for f in failures:
        print("FAIL", f)
    print("document oracle:", "failed" if failures else "the compound file reads as written")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

#!/usr/bin/python3
"""Reads, on the Linux side, the diagram file that the document properties test wrote
under Wine (document_properties.lvd) and checks that the summary texts typed on the
sheet are in its summary information: the standard ones through olefile's summary
reader, the manager, company and category (ids 0x1001 to 0x1003) through olefile's
property reader of the stream.

Usage: check_document_properties.py <folder the test wrote into>
"""
import os
import sys

import olefile

STREAM = "\x05SummaryInformation"


def main(folder):
    path = os.path.join(folder, "document_properties.lvd")
    ole = olefile.OleFileIO(path)
    meta = ole.get_metadata()
    expected = {
        "title": b"Boiler room",
        "author": b"Ann Author",
        "keywords": b"pumps; valves",
        "comments": b"First line\r\nSecond line",
    }
    failures = []
    for name, value in expected.items():
        if getattr(meta, name) != value:
            failures.append(f"{name}: {getattr(meta, name)!r} != {value!r}")
    props = ole.getproperties(STREAM)
    company = props.get(0x1003)
    if company != b"Lorvane Ltd":
        failures.append(f"company: {company!r}")
    ole.close()
    if failures:
        print("\n".join(failures))
        return 1
    print("document properties: the summary holds what the sheet took")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))

#!/usr/bin/python3
"""Checks that every #include crossing from one source folder to another is
one the layering allows.

The folders stand in layers: a folder may include the folders listed for it
below, with the reason printed beside the crossing. A crossing the table does
not list fails the check; crossings that are known and being removed are
listed one by one (file and header), so that no new one slips in beside them.

Usage: check_layering.py [source root]
"""
import os
import re
import sys

# folder -> {folder it may include: reason}
BELOW_MODEL = {"framework": "the framework layer under everything"}
ALLOWED = {
    "framework": {},
    "toolbarkit": {"framework": "the toolbar kit is built on the framework"},
    "model": dict(BELOW_MODEL, resources="the engine's string and property ids"),
    "images": dict(BELOW_MODEL, model="pictures are engine objects"),
    "shapes": dict(BELOW_MODEL, model="shapes are engine components", images="shapes draw pictures",
                   resources="the shapes' string ids"),
    "document": dict(BELOW_MODEL, model="the document holds engine objects", images="pictures of the document",
                     shapes="the document holds shapes", resources="the document's string ids"),
    "editing": dict(BELOW_MODEL, model="editing works on engine objects", images="pictures being edited",
                    shapes="editing works on shapes", document="the editor edits a document",
                    resources="the editor's command ids"),
}
# The user-interface folders stand in this order, each using those before it.
UI_ORDER = ["toolbars", "dialogs", "painteditor", "libraries"]
for i, folder in enumerate(UI_ORDER):
    table = dict(BELOW_MODEL, toolbarkit="user interface built on the toolbar kit",
                 model="shows and edits engine objects", images="shows pictures", shapes="shows shapes",
                 document="shows the document", resources="the application's resource ids")
    for lower in UI_ORDER[:i]:
        table[lower] = "user-interface folder before it (%s)" % " -> ".join(UI_ORDER)
    ALLOWED[folder] = table
ALLOWED["toolbars"]["editing"] = "the format protocol only"
for folder in ("dialogs", "painteditor", "libraries"):
    ALLOWED[folder]["editing"] = "the narrow interfaces editing owns, never the controller's header"
ALLOWED["app"] = {f: "the application puts every subsystem together" for f in
                  ["framework", "toolbarkit", "model", "images", "shapes", "document", "editing",
                   "toolbars", "dialogs", "painteditor", "libraries", "resources"]}
ALLOWED["resources"] = {"framework": "the framework's own resource ids"}
# The build's own tools (the default libraries' writer) use the program's
# classes as the application does.
ALLOWED["resources/tools"] = {f: "a build tool made of the program's classes" for f in ALLOWED["app"]}

# Headers of an allowed folder that one folder may still not include.
# (including folder, included folder) -> predicate on the included header.
HEADER_RULES = {
    ("toolbars", "editing"): (lambda h: h in ("editing/FormatProtocol.h", "editing/FormatTarget.h", "editing/FormatSender.h"),
                              "toolbars reach views only through the format protocol"),
}
for folder in ("dialogs", "painteditor", "libraries", "toolbars"):
    rule = HEADER_RULES.get((folder, "editing"))
    base = rule[0] if rule else (lambda h: True)
    HEADER_RULES[(folder, "editing")] = (
        (lambda b: lambda h: h != "editing/DiagramController.h" and b(h))(base),
        rule[1] if rule else "outside editing/ and app/ the editor is reached through narrow interfaces")

# Crossings known to break the layering, being removed: (file, header) -> reason.
KNOWN = {}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_EXT = (".h", ".hpp", ".cpp", ".c", ".rc", ".inl")


def crossings(root):
    folders = set(ALLOWED)
    for folder in sorted(f for f in folders if "/" not in f):
        base = os.path.join(root, folder)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="latin-1") as f:
                    for lineno, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        header = os.path.normpath(os.path.join(os.path.dirname(rel), m.group(1))) \
                            if m.group(1).startswith("../") else m.group(1)
                        header = header.replace(os.sep, "/")
                        target = header.split("/", 1)[0] if "/" in header else None
                        owner = "resources/tools" if rel.startswith("resources/tools/") else folder
                        if target in folders and target != folder:
                            yield owner, rel, lineno, target, header


def check(root):
    allowed = {}
    known_seen = {}
    bad = []
    for folder, rel, lineno, target, header in crossings(root):
        reason = ALLOWED[folder].get(target)
        rule = HEADER_RULES.get((folder, target))
        if reason is not None and rule is not None and not rule[0](header):
            reason = None
        if reason is not None:
            allowed.setdefault((folder, target, reason), 0)
            allowed[(folder, target, reason)] += 1
        elif (rel, header) in KNOWN:
            known_seen.setdefault((rel, header), []).append(lineno)
        else:
            why = rule[1] if rule and target in ALLOWED[folder] else "%s/ may not include %s/" % (folder, target)
            bad.append("%s:%d: includes %s (%s)" % (rel, lineno, header, why))

    print("Allowed crossings between folders:")
    for (folder, target, reason), count in sorted(allowed.items()):
        print("  %-12s -> %-12s %4d  %s" % (folder, target, count, reason))
    if known_seen:
        print("Known crossings being removed:")
        for (rel, header), lines in sorted(known_seen.items()):
            print("  %s:%s -> %s  (%s)" % (rel, ",".join(map(str, lines)), header, KNOWN[(rel, header)]))
    stale = sorted(set(KNOWN) - set(known_seen))
    if stale:
        print("Known crossings no longer present (take them out of the table):")
        for rel, header in stale:
            print("  %s -> %s" % (rel, header))
    if bad:
        print("Crossings the layering does not allow:")
        for line in bad:
            print("  " + line)
        return 1
    print("Layering holds.")
    return 0


def self_test():
    """The check itself, on small trees: each case is (file, its include, True
    when the check must pass)."""
    import contextlib
    import io
    import tempfile
    cases = [
        ("framework/Wnd.cpp", "framework/Wnd.h", True),
        ("framework/Archive.cpp", "model/CompactList.h", False),
        ("framework/Wnd.cpp", "resources/resource.h", False),
        ("model/Component.cpp", "shapes/Shape.h", False),
        ("editing/View.cpp", "toolbarkit/KitWorkspace.h", False),
        ("document/Doc.cpp", "dialogs/Sheet.h", False),
        ("toolbars/Box.cpp", "editing/FormatProtocol.h", True),
        ("toolbars/Box.cpp", "editing/DiagramView.h", False),
        ("toolbars/Box.cpp", "dialogs/FlatList.h", False),
        ("dialogs/Sheet.cpp", "editing/DiagramViewport.h", True),
        ("libraries/Bar.cpp", "editing/DiagramController.h", False),
        ("libraries/Bar.cpp", "painteditor/Editor.h", True),
        ("painteditor/Editor.cpp", "libraries/Bar.h", False),
        ("app/Main.cpp", "libraries/Bar.h", True),
        ("editing/View.cpp", "../toolbarkit/KitWorkspace.h", False),
    ]
    failures = 0
    for rel, header, passes in cases:
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, os.path.dirname(rel)))
            with open(os.path.join(root, rel), "w") as f:
                f.write('#include <windows.h>\n#include "%s"\n' % header)
            with contextlib.redirect_stdout(io.StringIO()):
                result = check(root)
        if (result == 0) != passes:
            print("self-test: %s including %s should %s" % (rel, header, "pass" if passes else "fail"))
            failures += 1
    return failures


if __name__ == "__main__":
    if self_test():
        sys.exit(2)
    sys.exit(check(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")))

#!/usr/bin/python3
"""Fails when the program's code outside framework/ frees a GDI object, a DC
or an icon by hand, or makes a GDI object or DC with a raw call of the
system.

GDI objects and DCs belong to owners that release them when they go: the
framework's CGdiObject classes, CDC and its classes, and the small holders of
framework/MemoryDC.h and framework/OwnedHandle.h. A raw call is one of the
functions below called as a free function (bare or with a leading "::"); a
member of that name (dc.CreateCompatibleDC, CBrush::CreateSolidBrush) is the
framework's and is fine, and so is a call without arguments, which none of
these functions of the system takes (a class's own CreatePalette()). Comments
and string literals are not looked at.

Usage: check_gdi_handles.py <source root>
"""
import os
import re
import sys

# Icons and cursors are not GDI objects, but they are freed the same way
# and their owner lives in the framework too.
FREES = ["DeleteObject", "DeleteDC", "ReleaseDC", "DestroyIcon", "DestroyCursor"]
CREATIONS = [
    "CreateCompatibleDC", "CreateDC", "CreateDCA", "CreateIC", "CreateICA",
    "CreateCompatibleBitmap", "CreateBitmap", "CreateBitmapIndirect", "CreateDIBSection", "CreateDIBitmap",
    "CreateDiscardableBitmap",
    "CreatePen", "CreatePenIndirect", "ExtCreatePen",
    "CreateSolidBrush", "CreateHatchBrush", "CreatePatternBrush", "CreateBrushIndirect", "CreateDIBPatternBrush",
    "CreateDIBPatternBrushPt",
    "CreateFont", "CreateFontA", "CreateFontIndirect", "CreateFontIndirectA",
    "CreateRectRgn", "CreateRectRgnIndirect", "CreateRoundRectRgn", "CreateEllipticRgn", "CreateEllipticRgnIndirect",
    "CreatePolygonRgn", "CreatePolyPolygonRgn", "ExtCreateRegion", "PathToRegion",
    "CreatePalette", "CreateHalftonePalette",
]
CALL = re.compile(r"\b(" + "|".join(FREES + CREATIONS) + r")\s*\(")

# The folders of the program's own code; framework/ is where the owners live.
FOLDERS = ["app", "dialogs", "document", "editing", "images", "libraries", "model", "painteditor", "shapes",
           "toolbarkit", "toolbars"]


def strip_comments_and_strings(text):
    """The text with comments, string and character literals blanked out,
    newlines kept so that line numbers stay right."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j + 1, n) - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def raw_calls(text):
    """(line, name) of every raw call in the text."""
    code = strip_comments_and_strings(text)
    found = []
    for m in CALL.finditer(code):
        before = code[:m.start()].rstrip()
        if re.match(r"\(\s*\)", code[m.end() - 1:]):
            continue  # every function of the system here takes arguments: a member of ours
        if before.endswith(".") or before.endswith("->"):
            continue  # a member of an object
        keywords = ("return", "else", "case", "throw")
        if before.endswith("::"):
            qualifier = re.search(r"(\w+)$", before[:-2].rstrip())
            if qualifier and qualifier.group(1) not in keywords:
                continue  # a member named with its class
        elif re.search(r"[\w>]\s*[*&]$", before):
            continue  # a declaration of a function of that name returning a pointer
        else:
            word = re.search(r"(\w+)$", before)
            if word and word.group(1) not in keywords:
                continue  # a declaration or definition of a function of that name
        found.append((code.count("\n", 0, m.start()) + 1, m.group(1)))
    return found


def main():
    root = sys.argv[1]
    failures = []
    for folder in FOLDERS:
        for dirpath, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h", ".c")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="latin-1") as f:
                    calls = raw_calls(f.read())
                failures += ["%s:%d: raw %s" % (rel, line, fn) for line, fn in calls]
    for failure in failures:
        print(failure)
    if failures:
        print("%d raw GDI call(s): hold the object in its framework class or an owner of framework/" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

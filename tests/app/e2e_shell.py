#!/usr/bin/python3
"""The real Lorvane.exe as a user meets it, under the test session's display
and Wine prefix:

1. A start with a diagram on the command line; second starts with a file
   hand it to the running program (one main window, each diagram open once).
2. The user restores and places the window, hides a toolbar and drags another
   to the left side, then closes the program (answering "No" to any save
   prompt).
3. The registry holds the settings under the application key; a malformed
   library list planted there did not stop the start and was written anew.
4. A new start brings back the window placement and the toolbars' layout;
   the settings and the recent-file list it writes when it closes are
   still those of the first session.

Usage: e2e_shell.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe
                    --bench open_bench.exe --out FOLDER
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lorvane_session import APP_KEY, Session, windows_path  # noqa: E402

ID_VIEW_TB_ZOOM = 32918
TB_ZOOM, TB_VIEW = 1016, 1017
SW_SHOWMAXIMIZED = 3
# Where the user puts the restored window (left, top, right, bottom).
PLACE = (60, 40, 1160, 900)


def check(condition, message, *details):
    if not condition:
        raise AssertionError(message + ("" if not details else ": " + " ".join(repr(d) for d in details)))


def docs_named(state, stem):
    return [d for d in state.docs if stem in d]


def second_starts(s, first, files):
    """Each second start hands its file to the first program and ends."""
    for path, stem, total in files:
        second = s.start(windows_path(path))
        second.wait(timeout=90)
        check(first.poll() is None, "the first program ended")
        state = s.wait_until(lambda st: len(st.docs) == total and docs_named(st, stem), 60,
                             "%s in the first program" % stem)
        check(state.windows == 1, "a second main window stayed", state)
        check(len(docs_named(state, stem)) == 1, "the diagram is open twice", state)


def session_one(s, small, other):
    first, _, _ = s.start_and_wait_for_paint(windows_path(small))
    state = s.state()
    check(state.windows == 1 and len(docs_named(state, "open_10")) == 1, "the diagram did not open", state)
    # The same file again (active in the first), another file, then the
    # first file once more while it is open but not active.
    second_starts(s, first, [(small, "open_10", 1), (other, "open_12", 2), (small, "open_10", 2)])

    # The user's changes: placement, a hidden bar, a bar docked elsewhere.
    s.probe("place", *PLACE)
    s.wait_until(lambda st: st.placement and st.placement[0] == 1, 20, "the restored window")
    s.probe("command", ID_VIEW_TB_ZOOM)
    s.wait_until(lambda st: not st.bars[TB_ZOOM][0], 20, "the Zoom bar hidden")
    x0, y0, x1, y1 = (int(v) for v in s.probe("dock-point", TB_VIEW, "left").split())
    s.drag(x0, y0, x1, y1)
    state = s.wait_until(lambda st: st.bars[TB_VIEW][1] == "left", 20, "the View bar on the left")
    check(state.placement[1:] == PLACE, "the window is not where it was put", state)
    s.screenshot("e2e_before_close.png")

    prompts = s.close(first)
    check(first.returncode == 0, "the program ended with %s" % first.returncode)
    return state, prompts


def check_registry(s, small):
    settings = APP_KEY + r"\Settings"
    check(s.reg_value(settings, "GridVisible") == "0x0", "the planted setting was not kept",
          s.reg_value(settings, "GridVisible"))
    check(s.reg_value(settings, "ColorPageBreaks") == "0x70809", "the planted colour was not kept")
    libraries = s.reg_value(settings, "FPathLibraries")
    check(libraries is not None and libraries != "DEADBEEF", "the malformed library list stayed", libraries)
    recent = [s.reg_value(APP_KEY + r"\Recent File List", "File%d" % i) for i in (1, 2)]
    check(any(r and "open_10.lvd" in r.lower() for r in recent), "no recent file", recent)
    check("_Default" in s.reg("query", APP_KEY + r"\Workspace2.16"), "no workspace profile key")


def session_two(s, before):
    process, _, _ = s.start_and_wait_for_paint()
    state = s.state()
    s.screenshot("e2e_after_restart.png")
    check(state.windows == 1, "one main window", state)
    check(state.placement[0] == SW_SHOWMAXIMIZED, "the program starts maximised", state)
    check(state.bars == before.bars, "the toolbars' layout did not come back", state.bars, before.bars)
    # Restored, the window goes back where the user had put it.
    s.probe("restore")
    state = s.wait_until(lambda st: st.placement[0] == 1, 20, "the restored window")
    check(state.placement[1:] == PLACE, "the restored placement did not come back", state, before)
    check(state.bars == before.bars, "the toolbars' layout changed on restoring", state.bars, before.bars)
    s.close(process)


def draw_save_and_reopen(s):
    """Left out of the run: the drawing tools need the editing controller,
    which comes with its own work. The steps, for when it is there:
    start with no file; ID_TOOL_RECTANGLE (32910), ID_TOOL_ELLIPSE (32911) and
    the text tool (32834) each by a drag on the view (s.drag, with the view's
    rectangle from the probe) and typed text (xdotool type); the connector
    tool (32905) dragged from the rectangle's port to the ellipse's; Save As
    (57604) with the path typed into the file dialog; close; start again
    with the file; check the reopened diagram and, from outside,
    tests/oracles/check_document_file.py's reader on the saved file: four
    objects and the connection."""
    raise NotImplementedError


def main():
    parser = argparse.ArgumentParser()
    for name in ("wine", "exe", "probe", "bench", "out"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    s = Session(args.wine, args.exe, args.probe, args.out)

    # Two small diagrams in the output folder, made by the scale drawing's
    # own writer.
    s.run([args.bench, "make", "10"])
    s.run([args.bench, "make", "12"])
    small, other = (os.path.join(args.out, "open_%d.lvd" % n) for n in (10, 12))

    # A first start with settings of a user before: two changed values and a
    # library list that does not decode.
    s.reg("delete", APP_KEY, "/f")
    settings = APP_KEY + r"\Settings"
    s.reg("add", settings, "/v", "GridVisible", "/t", "REG_DWORD", "/d", "0", "/f", check=True)
    s.reg("add", settings, "/v", "ColorPageBreaks", "/t", "REG_DWORD", "/d", str(0x070809), "/f", check=True)
    s.reg("add", settings, "/v", "FPathLibraries", "/t", "REG_BINARY", "/d", "DEADBEEF", "/f", check=True)
    try:
        before, prompts = session_one(s, small, other)
        print("first session closed, %d save prompts answered" % prompts)
        check_registry(s, small)
        session_two(s, before)
        # The second start wrote back what it had read: had a setting or the
        # recent files not come back, its close would have written defaults.
        check_registry(s, small)
    finally:
        s.reg("delete", APP_KEY, "/f")
    print("end-to-end: pass")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as e:
        print("end-to-end: FAIL:", e)
        sys.exit(1)

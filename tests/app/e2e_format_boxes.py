#!/usr/bin/python3
"""The font name, font size and zoom boxes of the real Lorvane.exe picked
with the mouse, under a window manager, as a user does it:

1. A new blank diagram; a click into the drawing, then the Format text
   toolbar's font name box is opened
   with a click on its arrow, scrolled with the wheel until
   "Liberation Mono" shows, and the entry clicked.
2. The same in the font size box with "20" and in the zoom box with
   "200%".
3. After each click the list is closed, the keyboard focus is back in the
   drawing and, once the program has been idle, the box shows the entry
   picked: the box committed it to the view, whose answer it shows (a box
   that dropped the pick shows its old value again).

Usage: e2e_format_boxes.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe --out FOLDER
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lorvane_session import check, click, run_script, settle, view_rect, xdotool  # noqa: E402

ID_FORMAT_FONT = 32837
ID_FORMAT_FONT_SIZE = 32838
ID_VIEW_ZOOM = 32885


def combo(s, nid):
    """(enabled, left, top, right, bottom, text) of a toolbar box."""
    out = s.probe("combo", nid, check=False).rstrip("\n").split(" ", 8)
    check(len(out) >= 8 and out[0] == "combo", "no box %d" % nid, out)
    return (out[1] == "1",) + tuple(int(v) for v in out[4:8]) + ((out[8] if len(out) > 8 else ""),)


def visible_windows(name):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.split()



def pick_with_mouse(s, nid, entry, name):
    # The box is enabled once the drawing has answered it.
    enabled, left, top, right, bottom, before = s.wait_for(lambda: combo(s, nid), lambda c: c[0], 30,
                                                           "box %d to be enabled" % nid)
    # The arrow at the box's right end opens the list.
    click(right - 6, (top + bottom) // 2)
    s.wait_for(lambda: s.probe("list-item", nid, entry, check=False).split(),
               lambda out: out and out[0] != "closed", 10, "the list of box %d to open" % nid)
    found = None
    for _ in range(200):
        out = s.probe("list-item", nid, entry, check=False).split()
        check(out and out[0] != "closed", "the list of box %d closed" % nid, out)
        check(out[0] != "none", "no entry %r in box %d" % (entry, nid), out)
        if out[0] == "item":
            found = (int(out[1]), int(out[2]))
            break
        # The wheel over the list scrolls it.
        xdotool("mousemove", (left + right) // 2, bottom + 40)
        xdotool("click", 4 if out[0] == "above" else 5)
        settle()
    check(found is not None, "entry %r of box %d never came into sight" % (entry, nid))
    xdotool("mousemove", *found)
    s.screenshot(name + "_open.png")
    xdotool("click", 1)
    settle()
    s.wait_for(lambda: s.probe("list-item", nid, entry, check=False).split(),
               lambda closed: closed and closed[0] == "closed", 10, "the list of box %d to close" % nid)
    # The program's idle update shows what the view now holds.
    shown = s.wait_for(lambda: combo(s, nid)[5], lambda text: text == entry, 15,
                       "box %d to show %r (it showed %r before)" % (nid, entry, before))
    focus = s.probe("focus", check=False).split()
    check(len(focus) >= 2 and focus[1] not in ("Edit", "ComboBox", "ComboLBox"),
          "the focus stayed in box %d" % nid, focus)
    s.screenshot(name + ".png")
    return shown


def run(s, _args):
    process, _, _ = s.start_and_wait_for_paint()
    settle()
    s.screenshot("e2e_format_boxes_start.png")
    # The user closes the floating Pan & Zoom pane with its close box and
    # clicks into the drawing: under a window manager the pane takes the
    # keyboard focus from the main window, which would close a list as it
    # opens.
    pane = visible_windows("Pan & Zoom")
    if pane:
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", pane[0]], stdout=subprocess.PIPE,
                               check=True).stdout.decode()
        geometry = dict(line.split("=", 1) for line in shell.split() if "=" in line)
        px, py, pw = int(geometry["X"]), int(geometry["Y"]), int(geometry["WIDTH"])
        click(px + pw - 9, py + 8)
        s.wait_for(lambda: visible_windows("Pan & Zoom"), lambda found: not found, 10, "the pane to close")
    left, top, right, bottom = view_rect(s)
    click((left + right) * 2 // 3, (top + bottom) * 2 // 3)
    s.wait_for(lambda: s.probe("focus", check=False), lambda f: "Pan & Zoom" not in f, 10,
               "the focus to leave the Pan & Zoom pane")
    pick_with_mouse(s, ID_FORMAT_FONT, "Liberation Mono", "e2e_format_boxes_font")
    pick_with_mouse(s, ID_FORMAT_FONT_SIZE, "20", "e2e_format_boxes_size")
    pick_with_mouse(s, ID_VIEW_ZOOM, "200%", "e2e_format_boxes_zoom")
    # The font box kept its face through the size pick.
    check(combo(s, ID_FORMAT_FONT)[5] == "Liberation Mono", "the font box lost its face",
          combo(s, ID_FORMAT_FONT))
    s.close(process)


if __name__ == "__main__":
    run_script("format boxes end-to-end", run)

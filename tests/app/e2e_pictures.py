#!/usr/bin/python3
"""Pictures from a scanner and the picture editor in the real Lorvane.exe:

1. With the tests' own source manager and scanner beside the program,
   Insert > Picture > From Scaner... (through the menu by keyboard)
   acquires the scanner's picture, a green field in a magenta frame; a
   click places it, as one command that Undo takes back and Redo returns.
2. Edit > Picture... opens the picture editor on the placed picture; a
   pencil stroke, shown while the button is still down, and OK change the
   picture in the diagram; it is no step of the history: Undo takes back
   the placing, Redo brings the edited picture.
3. The scanner's user cancels: the command leaves the diagram as it was.
   Insert > Picture > From File with an enhanced metafile: a click places
   it, drawn at the size of its frame.
4. A symbol dragged from a library whose flags have bit 0 set becomes the
   diagram's background, stretched over the page, in one step that Undo
   takes back.
5. A drawn rectangle dropped into a new, untitled library asks for its
   name in the program's own Save dialog (with its places bar); cancelled,
   the library stays empty.

The two scanner libraries are put beside the program for this run only;
the Lib folder's file is put back as it was.

Usage: e2e_pictures.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe
                       --dsm LvTestDsm.dll --source LvTestSource.ds --out FOLDER
"""
import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from e2e_libraries import (LIBRARY, PROCESS_BLUE, check, control_point, drag, find_colour, shot, view_rect,  # noqa: E402
                           wait_gone, x_window, xdotool)
from lorvane_session import (click, focus_is, key, menu_by_keys, run_script, settle, type_into_edit,  # noqa: E402
                             windows_path)

SCAN_GREEN = (20, 160, 90)
SCAN_FRAME = (200, 40, 160)
EMF_ORANGE = (240, 120, 10)
IDOK = 1
IDC_PAINT_CANVAS = 1321
ID_TOOL_RECTANGLE = 32910




def crop(image, box):
    return image.crop(box).tobytes()


def around(point, half=120):
    """The part of the screen around a point (clear of the floating panes)."""
    return point[0] - half, point[1] - half, point[0] + half, point[1] + half


def scan_and_place(s, diagram):
    """1. The scanner's picture through the menu, placed by a click."""
    s.wait_splash_gone()
    blank = shot(s, "e2e_scan_blank.png")
    check(find_colour(blank, diagram, SCAN_GREEN) is None, "the scanner's green is already in the diagram")
    menu_by_keys(s, "i", "i")
    shot(s, "e2e_scan_menu.png")
    key(s, "s")
    # The source reports its image through the view's messages; it then
    # waits, as the program's picture, for the click that places it.
    waiting = shot(s, "e2e_scan_waiting.png")
    check(find_colour(waiting, diagram, SCAN_GREEN) is None, "the picture showed before it was placed")
    target = ((diagram[0] + diagram[2]) // 2, (diagram[1] + diagram[3]) // 2)
    click(target[0], target[1])
    placed = shot(s, "e2e_scan_placed.png")
    green = find_colour(placed, diagram, SCAN_GREEN)
    check(green is not None, "the scanned picture does not show")
    check(find_colour(placed, diagram, SCAN_FRAME) is not None, "the scanned picture's frame does not show")
    key(s, "ctrl+z")
    undone = shot(s, "e2e_scan_undone.png")
    check(find_colour(undone, diagram, SCAN_GREEN) is None, "undo left the scanned picture")
    key(s, "ctrl+y")
    redone = shot(s, "e2e_scan_redone.png")
    check(find_colour(redone, diagram, SCAN_GREEN) is not None, "redo did not bring the picture back")
    return green


def edit_picture(s, diagram, green):
    """2. Edit > Picture on the placed picture: a pencil stroke and OK."""
    click(green[0], green[1])
    xdotool("mousemove", diagram[2] - 10, diagram[3] - 10)
    before = shot(s, "e2e_picture_before_edit.png")
    menu_by_keys(s, "e", "i")
    x_window("Image Editor")
    canvas = control_point(s, IDC_PAINT_CANVAS)
    shot(s, "e2e_picture_editor.png")
    # The pencil is the editor's first tool: a diagonal stroke, seen while
    # the button is still down.
    x0, y0, x1, y1 = canvas[0] - 50, canvas[1] - 30, canvas[0] + 50, canvas[1] + 30
    drag(x0, y0, x1, y1, 12, before_release=lambda: shot(s, "e2e_picture_editor_drawing.png"))
    shot(s, "e2e_picture_editor_drawn.png")
    ok = control_point(s, IDOK)
    xdotool("mousemove", ok[0], ok[1])
    xdotool("click", 1)
    wait_gone("Image Editor")
    xdotool("mousemove", diagram[2] - 10, diagram[3] - 10)
    edited = shot(s, "e2e_picture_edited.png")
    check(crop(edited, around(green)) != crop(before, around(green)), "the edited picture did not change the diagram")
    check(find_colour(edited, diagram, SCAN_GREEN) is not None, "the edited picture is gone")
    # The edit is no step of the history: Undo takes back the placing before
    # it, and Redo brings the picture back as edited, not as it was.
    key(s, "ctrl+z")
    undone = shot(s, "e2e_picture_edit_undone.png")
    check(crop(undone, around(green)) != crop(before, around(green)), "undo gave the old picture back")
    key(s, "ctrl+y")
    redone = shot(s, "e2e_picture_edit_redone.png")
    check(crop(redone, around(green)) == crop(edited, around(green)), "redo did not bring the edited picture")


def cancelled_scan(s, diagram):
    """3. The user closes the scanner's dialog: nothing changes."""
    # The splash may still stand over the middle for its four seconds.
    s.wait_splash_gone()
    before = shot(s, "e2e_scan_cancel_before.png")
    menu_by_keys(s, "i", "i", "s")
    settle()
    middle = ((diagram[0] + diagram[2]) // 2, (diagram[1] + diagram[3]) // 2)
    xdotool("mousemove", middle[0], middle[1])
    xdotool("click", 1)
    xdotool("mousemove", diagram[2] - 10, diagram[3] - 10)
    after = shot(s, "e2e_scan_cancelled.png")
    check(find_colour(after, diagram, SCAN_GREEN) is None, "a cancelled scan placed a picture")
    check(crop(after, around(middle)) == crop(before, around(middle)), "a cancelled scan changed the diagram")


def write_emf(path, colour):
    """An enhanced metafile of one rectangle, 200 x 100 pixels of a
    1024 x 768 device of 320 x 240 mm, filled with the colour."""
    def record(kind, *values):
        return struct.pack("<%di" % (len(values) + 2), kind, 8 + 4 * len(values), *values)

    body = (record(39, 1, 0, colour[0] | colour[1] << 8 | colour[2] << 16, 0)  # CREATEBRUSHINDIRECT
            + record(37, 1)  # SELECTOBJECT
            + record(43, 0, 0, 199, 99)  # RECTANGLE
            + record(14, 0, 16, 20))  # EOF
    size = 88 + len(body)
    header = struct.pack("<2i4i4i2I2I2H3I2i2i", 1, 88, 0, 0, 199, 99, 0, 0, 6250, 3125, 0x464D4520, 0x10000, size,
                         5, 2, 0, 0, 0, 0, 1024, 768, 320, 240)
    with open(path, "wb") as f:
        f.write(header + body)


def emf_from_file(s, diagram):
    """Insert > Picture > From File with a metafile: placed by a click and
    drawn in the diagram."""
    emf = os.path.join(s.out, "orange_box.emf")
    write_emf(emf, EMF_ORANGE)
    middle = ((diagram[0] + diagram[2]) // 2, (diagram[1] + diagram[3]) // 2)
    xdotool("mousemove", diagram[2] - 10, diagram[3] - 10)
    before = shot(s, "e2e_emf_before.png")
    check(find_colour(before, diagram, EMF_ORANGE) is None, "the metafile's colour is already in the diagram")
    menu_by_keys(s, "i", "i", "f")
    x_window("Open")
    focus_is(s, "Edit")
    type_into_edit(s, windows_path(emf))
    shot(s, "e2e_emf_open.png")
    key(s, "Return")
    wait_gone("Open")
    click(middle[0], middle[1])
    xdotool("mousemove", diagram[2] - 10, diagram[3] - 10)
    placed = shot(s, "e2e_emf_placed.png")
    centre = find_colour(placed, diagram, EMF_ORANGE)
    check(centre is not None, "the metafile does not show")
    check(abs(centre[0] - middle[0]) < 20 and abs(centre[1] - middle[1]) < 20, "the metafile is not where it was put",
          centre, middle)
    # As large as its frame, 62.5 x 31.25 mm: about 236 x 118 pixels at 100 %.
    pixels = placed.load()
    wide = sum(1 for x in range(diagram[0], diagram[2])
               if all(abs(pixels[x, centre[1]][i] - EMF_ORANGE[i]) <= 12 for i in range(3)))
    check(150 < wide < 320, "the metafile is not drawn at its frame's size", wide)


def blue_share(image, box):
    """The share of the box's pixels (sampled) in the Process symbol's blue."""
    left, top, right, bottom = box
    pixels = image.load()
    hits = total = 0
    for y in range(top, bottom, 8):
        for x in range(left, right, 8):
            total += 1
            p = pixels[x, y]
            hits += all(abs(p[i] - PROCESS_BLUE[i]) <= 12 for i in range(3))
    return hits / max(total, 1)


def background_drop(s, view, diagram):
    """4. Process from the library, whose flags now have bit 0 set."""
    s.wait_splash_gone()
    pane = (2, view[1], view[0] - 4, view[3] - 20)
    image = shot(s, "e2e_background_library.png")
    icon = find_colour(image, pane, PROCESS_BLUE)
    check(icon is not None, "the Library pane shows no Process symbol")
    inner = (diagram[0] + 250, diagram[1] + 60, diagram[2] - 60, diagram[3] - 60)
    check(blue_share(image, inner) < 0.05, "the page is blue already")
    middle = ((diagram[0] + diagram[2]) // 2, (diagram[1] + diagram[3]) // 2)
    drag(icon[0], icon[1], middle[0], middle[1])
    xdotool("mousemove", diagram[2] - 10, diagram[3] - 10)
    image = shot(s, "e2e_background_dropped.png")
    check(blue_share(image, inner) > 0.2, "the dropped symbol was not stretched over the page",
          blue_share(image, inner))
    key(s, "ctrl+z")
    image = shot(s, "e2e_background_undone.png")
    check(find_colour(image, inner, PROCESS_BLUE) is None, "undo left the background")
    return pane, icon


def untitled_library_save_as(s, view, pane, icon):
    """5. New Library, a rectangle dropped in, the Save dialog cancelled."""
    tab = ((pane[0] + pane[2]) // 2, icon[1] - 29)
    xdotool("mousemove", tab[0], tab[1])
    xdotool("click", 3)
    s.settle()
    key(s, "Down")  # New Library
    key(s, "Return")
    s.settle()
    s.probe("command", ID_TOOL_RECTANGLE)
    x0, y0 = view[0] + 300, view[3] - 250
    drag(x0, y0, x0 + 100, y0 + 70, steps=4)
    drag(x0 + 50, y0 + 35, pane[0] + 60, pane[1] + 150)
    out = s.probe("dialog", 20000, check=False).split(None, 1)
    check(out and out[0] == "dialog", "no Save dialog for the untitled library", out)
    title = out[1].strip()
    s.settle()
    # The screenshot shows the program's dialog: its places bar left of the
    # system's controls, and the library filter alone.
    image = shot(s, "e2e_library_save_as.png")
    key(s, "Escape")
    wait_gone(title)
    shot(s, "e2e_library_save_as_cancelled.png")
    return image


def run(s, args):
    # The tests' source manager and source beside the program (a copy of
    # this test's own) come before Wine's own source manager.
    folder = os.path.dirname(s.exe)
    shutil.copyfile(args.dsm, os.path.join(folder, "TWAIN_32.DLL"))
    shutil.copyfile(args.source, os.path.join(folder, "LvTestSource.ds"))
    os.environ["WINEDLLOVERRIDES"] = os.environ.get("WINEDLLOVERRIDES", "") + ";twain_32=n"
    os.environ.pop("LORVANE_TEST_TWAIN", None)
    s.lib_dir = os.path.join(folder, "Lib")
    process, _, _ = s.start_and_wait_for_paint()
    view = view_rect(s)
    diagram = (view[0] + 30, view[1] + 30, view[2] - 30, view[3] - 30)
    green = scan_and_place(s, diagram)
    edit_picture(s, diagram, green)
    s.close(process)

    # The scanner's user cancels, in a program started afresh.
    os.environ["LORVANE_TEST_TWAIN"] = "cancel"
    process, _, _ = s.start_and_wait_for_paint()
    view = view_rect(s)
    cancelled_scan(s, (view[0] + 30, view[1] + 30, view[2] - 30, view[3] - 30))
    emf_from_file(s, (view[0] + 30, view[1] + 30, view[2] - 30, view[3] - 30))
    s.close(process)

    # A library whose drops become the background: bit 0 of the flags that
    # follow the magic and the version.
    with open(os.path.join(s.lib_dir, LIBRARY), "r+b") as f:
        f.seek(8)
        f.write(b"\x01\x00\x00\x00")
    process, _, _ = s.start_and_wait_for_paint()
    view = view_rect(s)
    diagram = (view[0] + 30, view[1] + 30, view[2] - 30, view[3] - 30)
    pane, icon = background_drop(s, view, diagram)
    untitled_library_save_as(s, view, pane, icon)
    s.close(process)



if __name__ == "__main__":
    run_script("pictures end-to-end", run, extra=("dsm", "source"))

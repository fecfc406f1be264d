#!/usr/bin/python3
"""The Library Bar in the real Lorvane.exe, as a user meets it:

1. A new diagram opens the three default libraries of the program's Lib
   folder; the last one's items show in the Library pane.
2. A symbol dragged from the library into the diagram is one command: undo
   takes it away, redo brings it back. A second shipped symbol dropped beside
   it is joined to it by a link drawn from port to port.
3. A rectangle drawn in the diagram and dragged into the library becomes a
   new item, saved in the library file at once (read by the outside reader).
4. The new item is renamed in place and then deleted; the file follows.
5. Closed and started again, the program shows the library as it was left.
6. "Edit icon" from an item's context menu opens the picture editor; a
   pencil stroke and OK store the new icon in the library file.
7. "Open Library..." from the tab's context menu, a typed path and Enter
   open a second library: its tab shows, with its item.

The Lib folder's files are put back as they were at the end.

Usage: e2e_libraries.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe --out FOLDER
"""
import os
import sys
import time


HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "oracles"))
import lvl_format  # noqa: E402
from e2e_shell import pan_zoom_aside  # noqa: E402
from lorvane_session import (check, click, context_menu, control_point, drag, run_script, shot,  # noqa: E402
                             view_rect, wait_gone, windows_path, x_window, xdotool)

ID_TOOL_RECTANGLE = 32910
ID_TOOL_LINE_CONNECTOR = 32905
LIBRARY = "Block Diagram Symbols.lvl"
PROCESS_BLUE = (70, 130, 200)
DECISION_YELLOW = (240, 180, 40)
NEW_NAME = "Boxed"
SECOND_LIBRARY = "Second Library.lvl"
SECOND_RED = (230, 30, 40)
IDOK = 1
IDC_PAINT_CANVAS = 1321


def find_colour(image, box, colour, tolerance=12):
    """The centre of the pixels of that colour inside the box, or None."""
    left, top, right, bottom = box
    xs, ys = [], []
    pixels = image.load()
    for y in range(top, bottom, 2):
        for x in range(left, right, 2):
            p = pixels[x, y]
            if all(abs(p[i] - colour[i]) <= tolerance for i in range(3)):
                xs.append(x)
                ys.append(y)
    if len(xs) < 4:
        return None
    return sum(xs) // len(xs), sum(ys) // len(ys)


def colour_extent(image, box, colour, tolerance=12):
    """The leftmost and rightmost x of the colour's pixels inside the box."""
    left, top, right, bottom = box
    pixels = image.load()
    xs = [x for y in range(top, bottom) for x in range(left, right)
          if all(abs(pixels[x, y][i] - colour[i]) <= tolerance for i in range(3))]
    return min(xs), max(xs)


def status_is(s, text, timeout=30):
    s.wait_for(lambda: s.probe("status", check=False).strip(), lambda shown: shown == text, timeout,
               "the status %r" % text)


def join_with_link(s, image, pane, diagram, target):
    """Decision dropped right of the Process at the target, then a link from
    Process's right port to Decision's left one."""
    decision_icon = find_colour(image, pane, DECISION_YELLOW)
    check(decision_icon is not None, "the Library pane shows no Decision symbol")
    drag(decision_icon[0], decision_icon[1], target[0] + 220, target[1], every_step=True)
    xdotool("key", "Escape")
    image = shot(s, "e2e_library_two_symbols.png")
    process = find_colour(image, diagram, PROCESS_BLUE)
    decision = find_colour(image, diagram, DECISION_YELLOW)
    check(process is not None and decision is not None, "the two dropped symbols do not show")
    row = (diagram[0], process[1] - 2, diagram[2], process[1] + 3)
    process_right = colour_extent(image, row, PROCESS_BLUE)[1] + 1
    decision_left = colour_extent(image, (diagram[0], decision[1] - 2, diagram[2], decision[1] + 3),
                                  DECISION_YELLOW)[0] - 1
    s.probe("command", ID_TOOL_LINE_CONNECTOR)
    status_is(s, "Ready to create a link.")
    for x, y, status in ((process_right, process[1], "In the process of drawing a link."),
                         (decision_left, decision[1], "Ready to select.")):
        xdotool("mousemove", x, y)
        time.sleep(0.2)
        xdotool("click", 1)
        status_is(s, status)
    xdotool("mousemove", target[0], diagram[3] - 10)
    xdotool("click", 1)
    image = shot(s, "e2e_library_linked.png")
    # The link is drawn between the two, where the page was white.
    middle = ((process_right + decision_left) // 2, (process[1] + decision[1]) // 2)
    pixels = image.load()
    dark = [pixels[x, y] for x in range(middle[0] - 3, middle[0] + 4) for y in range(middle[1] - 3, middle[1] + 4)
            if sum(pixels[x, y][:3]) < 200]
    check(dark, "no link between the two symbols", middle)


def library_items(lib_dir):
    return [i["name"] for i in library_records(lib_dir)]


def library_records(lib_dir):
    with open(os.path.join(lib_dir, LIBRARY), "rb") as f:
        return lvl_format.read_library(f.read())["items"]


def write_second_library(folder):
    """A library of one item whose icon is a plain red square."""
    path = os.path.join(folder, SECOND_LIBRARY)
    item = {"name": "Red", "description": "", "format": 1, "blocks": [],
            "color": lvl_format.bmp_image(32, 32, lambda x, y: SECOND_RED),
            "mask": lvl_format.mask_image(32, 32, lambda x, y: False)}
    with open(path, "wb") as f:
        f.write(lvl_format.write_library([item]))
    return path


def wait_items(lib_dir, condition, what, timeout=20):
    end = time.monotonic() + timeout
    while True:
        names = library_items(lib_dir)
        if condition(names):
            return names
        if time.monotonic() > end:
            raise AssertionError("the library file never showed %s: %r" % (what, names))
        time.sleep(0.5)


def run(s, _args):
    lib_dir = os.path.join(os.path.dirname(s.exe), "Lib")
    process, _, _ = s.start_and_wait_for_paint()
    pan_zoom_aside(s)  # its thumbnail shows the symbols' colours too
    view = view_rect(s)
    pane = (2, view[1], view[0] - 4, view[3] - 20)
    image = shot(s, "e2e_library_bar.png")
    process_icon = find_colour(image, pane, PROCESS_BLUE)
    check(process_icon is not None, "the Library pane shows no Process symbol")
    before = library_items(lib_dir)
    check(before[:4] == ["Process", "Decision", "Terminator", "Data"], "the default library", before)

    # 2. Into the diagram, one command.
    target = ((view[0] + view[2]) // 2, (view[1] + view[3]) // 2)
    drag(process_icon[0], process_icon[1], target[0], target[1], every_step=True)
    diagram = (view[0] + 30, view[1] + 30, view[2] - 30, view[3] - 30)
    image = shot(s, "e2e_library_dropped.png")
    check(find_colour(image, diagram, PROCESS_BLUE) is not None, "the dropped symbol does not show")
    xdotool("key", "Escape")
    xdotool("key", "ctrl+z")
    image = shot(s, "e2e_library_undone.png")
    check(find_colour(image, diagram, PROCESS_BLUE) is None, "undo left the dropped symbol")
    xdotool("key", "ctrl+y")
    image = shot(s, "e2e_library_redone.png")
    check(find_colour(image, diagram, PROCESS_BLUE) is not None, "redo did not bring the symbol back")
    join_with_link(s, image, pane, diagram, target)

    # 3. A drawn rectangle back into the library.
    s.probe("command", ID_TOOL_RECTANGLE)
    x0, y0 = view[0] + 150, view[3] - 250
    drag(x0, y0, x0 + 100, y0 + 70, steps=4)
    drag(x0 + 50, y0 + 35, pane[0] + 60, pane[3] - 120, every_step=True)
    names = wait_items(lib_dir, lambda n: len(n) == len(before) + 1, "the dropped rectangle")
    new_name = names[-1]
    check(new_name.startswith("Rectangle"), "the new item's name", names)
    image = shot(s, "e2e_library_added.png")

    # 4. Rename in place: the item is selected by a click on it, a second
    # click on its label starts the edit.
    columns = 3
    index = len(names) - 1
    cell_x = process_icon[0] + (index % columns) * 54
    # The rows' pitch: Data sits one row below Process.
    row_pitch = find_row_pitch(image, pane, process_icon)
    cell_y = process_icon[1] + (index // columns) * row_pitch
    click(cell_x, cell_y)
    xdotool("mousemove", cell_x, cell_y + 24)
    xdotool("click", 1)
    s.settle()
    xdotool("key", "ctrl+a")
    xdotool("type", NEW_NAME)
    xdotool("key", "Return")
    wait_items(lib_dir, lambda n: n[-1] == NEW_NAME, "the renamed item")
    shot(s, "e2e_library_renamed.png")

    # Delete, from the item's context menu.
    context_menu(s, cell_x, cell_y)
    shot(s, "e2e_library_menu.png")
    xdotool("key", "d")
    wait_items(lib_dir, lambda n: n == before, "the item deleted")
    shot(s, "e2e_library_deleted.png")
    s.close(process)

    # 5. A new start shows the library as it was left.
    process, _, _ = s.start_and_wait_for_paint()
    image = shot(s, "e2e_library_restart.png")
    check(find_colour(image, pane, PROCESS_BLUE) is not None, "the library did not come back")
    check(library_items(lib_dir) == before, "the library file changed on restart")
    edit_icon(s, lib_dir, process_icon)
    open_library(s, pane, process_icon)
    s.close(process)


def edit_icon(s, lib_dir, process_icon):
    """6. Edit icon on Process, a pencil stroke (the editor's first tool), OK."""
    old = library_records(lib_dir)[0]
    check(old["name"] == "Process" and old["color"] is not None, "the Process item", old["name"])
    click(process_icon[0], process_icon[1])
    context_menu(s, process_icon[0], process_icon[1])
    shot(s, "e2e_library_icon_menu.png")
    # Cut, Copy, Paste, Delete, Load Icon, Edit icon.
    for _ in range(6):
        xdotool("key", "Down")
    xdotool("key", "Return")
    x_window("Image Editor")
    canvas = control_point(s, IDC_PAINT_CANVAS)
    shot(s, "e2e_library_icon_editor.png")
    drag(canvas[0] - 60, canvas[1] - 40, canvas[0] + 60, canvas[1] + 40, steps=12)
    shot(s, "e2e_library_icon_stroke.png")
    ok = control_point(s, IDOK)
    xdotool("mousemove", ok[0], ok[1])
    xdotool("click", 1)
    wait_gone("Image Editor")

    def changed():
        item = library_records(lib_dir)[0]
        return item["name"] == "Process" and item["color"] != old["color"]

    s.wait_for(changed, lambda done: done, 20, "the edited icon in the library file")
    check(library_items(lib_dir)[:4] == ["Process", "Decision", "Terminator", "Data"],
          "editing the icon changed the items", library_items(lib_dir))
    shot(s, "e2e_library_icon_edited.png")


def open_library(s, pane, process_icon):
    """7. Open Library from the active tab's context menu, a typed path."""
    path = write_second_library(s.out)
    tab = ((pane[0] + pane[2]) // 2, process_icon[1] - 29)
    context_menu(s, tab[0], tab[1])
    shot(s, "e2e_library_tab_menu.png")
    # New Library, Open Library...
    xdotool("key", "Down")
    xdotool("key", "Down")
    xdotool("key", "Return")
    out = s.probe("dialog", 20000, check=False).split(None, 1)
    check(out and out[0] == "dialog", "no Open Library dialog", out)
    title = out[1].strip()
    shot(s, "e2e_library_open_dialog.png")
    xdotool("type", "--delay", 20, windows_path(path))
    xdotool("key", "Return")
    wait_gone(title)
    image = shot(s, "e2e_library_opened.png")
    red = find_colour(image, pane, SECOND_RED)
    check(red is not None, "the opened library's item does not show")
    # A fourth tab row pushes the item area down by one row.
    check(8 <= red[1] - process_icon[1] <= 30, "no new tab above the items", red, process_icon)


def find_row_pitch(image, pane, process_icon):
    """The distance from the Process row to the Data row below it."""
    data_colour = (180, 90, 160)
    data = find_colour(image, (pane[0], process_icon[1] + 10, pane[2], pane[3]), data_colour)
    check(data is not None, "the Data symbol does not show")
    return data[1] - process_icon[1]



if __name__ == "__main__":
    run_script("library end-to-end", run)

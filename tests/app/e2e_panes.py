#!/usr/bin/python3
"""The Object Explorer and the Pan & Zoom pane in the real Lorvane.exe, as a
user meets them:

1. A new diagram shows the floating Pan & Zoom pane: the diagram in white on
   grey with the view's rectangle over it.
2. Two rectangles are drawn; View > Object Explorer shows the pane beside the
   Library, the last rectangle's entry selected as it is in the view.
3. A click on the entry above it selects the first rectangle in the view:
   its handles show there and no longer around the second.
4. Select All and Group: the tree shows the one group's entry selected in
   place of the two; Undo gives back the two entries, both selected.

Usage: e2e_panes.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe --out FOLDER
"""
import os
import sys


HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lorvane_session import check, drag, run_script, shot, view_rect, xdotool  # noqa: E402

ID_TOOL_RECTANGLE = 32910
ID_VIEW_OBJECT_EXPLORER = 32900
ID_VIEW_PAN_ZOOM = 44680
ID_EDIT_SELECT_ALL, ID_EDIT_UNDO, ID_LAYOUT_GROUP = 0xE12A, 0xE12B, 32883
HIGHLIGHT = (48, 150, 250)
HANDLE_GREEN = (0, 255, 0)
THUMB_GREY = (0xAC, 0xAC, 0xAC)


def pixels_of(image, box, colour, tolerance=12):
    left, top, right, bottom = box
    found = []
    pixels = image.load()
    for y in range(max(top, 0), min(bottom, image.height)):
        for x in range(max(left, 0), min(right, image.width)):
            p = pixels[x, y]
            if all(abs(p[i] - colour[i]) <= tolerance for i in range(3)):
                found.append((x, y))
    return found


def run(s, _args):
    process, _, _ = s.start_and_wait_for_paint()
    view = view_rect(s)

    # 1. The floating Pan & Zoom pane: grey around a white diagram.
    image = shot(s, "e2e_panes_pan_zoom.png")
    grey = pixels_of(image, (0, 0, image.width, image.height), THUMB_GREY, tolerance=2)
    check(len(grey) > 200, "no Pan & Zoom thumbnail on the screen")
    # The drawing steps below need the view free of the floating pane.
    s.probe("command", ID_VIEW_PAN_ZOOM)
    s.settle()

    # 2. Two rectangles, then the Object Explorer.
    boxes = []
    for i in range(2):
        s.probe("command", ID_TOOL_RECTANGLE)
        x0, y0 = view[0] + 120 + 260 * i, view[1] + 120 + 160 * i
        drag(x0, y0, x0 + 120, y0 + 80)
        boxes.append((x0 - 12, y0 - 12, x0 + 132, y0 + 92))
    s.probe("command", ID_VIEW_OBJECT_EXPLORER)
    s.settle()
    view = view_rect(s)
    pane = (2, view[1], view[0] - 4, view[3])
    image = shot(s, "e2e_panes_explorer.png")
    selected = pixels_of(image, pane, HIGHLIGHT)
    check(len(selected) > 40, "the Object Explorer shows no selected entry")
    check(pixels_of(image, boxes[1], HANDLE_GREEN), "the second rectangle is not selected in the view")
    ys = sorted(set(y for _, y in selected))
    row_height = ys[-1] - ys[0] + 1
    check(10 <= row_height <= 30, "an entry's height", row_height)
    x = min(x for x, _ in selected) + 12

    # 3. The entry above: the first rectangle.
    xdotool("mousemove", x, ys[0] - row_height // 2)
    xdotool("click", 1)
    image = shot(s, "e2e_panes_selected.png")
    check(pixels_of(image, boxes[0], HANDLE_GREEN), "clicking its entry did not select the first rectangle")
    check(not pixels_of(image, boxes[1], HANDLE_GREEN), "the second rectangle stayed selected")

    # 4. Grouped, the tree selects the group's one entry; undone, the two.
    def selected_rows(name):
        image = shot(s, name)
        # Selected rows may touch: counted by the height they cover.
        ys = set(y for _, y in pixels_of(image, pane, HIGHLIGHT))
        return round(len(ys) / row_height)

    s.probe("command", ID_EDIT_SELECT_ALL)
    s.probe("command", ID_LAYOUT_GROUP)
    s.settle()
    rows = selected_rows("e2e_panes_grouped.png")
    check(rows == 1, "grouped: selected entries in the Object Explorer", rows)
    s.probe("command", ID_EDIT_UNDO)
    s.settle()
    rows = selected_rows("e2e_panes_ungrouped.png")
    check(rows == 2, "group undone: selected entries in the Object Explorer", rows)
    s.close(process)



if __name__ == "__main__":
    run_script("panes end-to-end", run)

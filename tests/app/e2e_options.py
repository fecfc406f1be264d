#!/usr/bin/python3
"""The Options sheet in the real Lorvane.exe, as a user meets it:

1. Tools > Options opens the sheet; the arrow key in its tree shows each of
   the six pages in turn (General, Colors, File Paths, Grid & Rulers,
   Stylesheet, Layersheet); New on the Stylesheet and Layersheet pages
   opens the New style dialog and the new layer's dialog, captioned
   "Edit layer". Cancel leaves everything.
2. View > Grid & Rulers opens the sheet on its Grid & Rulers page. Fixed
   grid spacing is checked; a spacing of 0 is refused with the framework's
   message and the sheet stays; 0.25 inch on both axes and OK are taken:
   the registry holds them at once and the diagram shows grid dots a
   quarter inch (24 pixels at 100 %) apart.
3. Closed and started again, the new diagram shows the same grid and the
   page shows the same values.

Every page and dialog is kept as a screenshot in the output folder.

Usage: e2e_options.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe --out FOLDER
"""
import collections
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from e2e_libraries import check, control_point, shot, wait_gone, x_window, xdotool  # noqa: E402
from lorvane_session import APP_KEY, click, key, menu_by_keys, run_script, view_rect  # noqa: E402

SETTINGS_KEY = APP_KEY + r"\Settings"
IDOK = 1
IDC_SHEET_APPLY = 12321
IDC_SHEET_TREE = 28768
IDC_OPT_FIXED_GRID = 28986
IDC_OPT_SPACING_X = 28950
IDC_OPT_SPACING_Y = 28951
IDC_OPT_STYLE_NEW = 28957
IDC_OPT_LAYER_NEW = 28970
PAGES = ["general", "colors", "file_paths", "grid_rulers", "stylesheet", "layersheet"]
# The fixed grid's dots: the grid colour (192 grey) at half its lightness.
DOT = (96, 96, 96)
QUARTER_INCH = 24


def click_control(s, control):
    x, y = control_point(s, control)
    click(x, y)


def type_into(s, control, text):
    """Replaces the field's text as a user does: click, select all, type."""
    click_control(s, control)
    key(s, "End", "shift+Home")
    xdotool("type", "--delay", 30, text)




def grid_pitch(image, box):
    """The most common distance between neighbouring grid dots along the
    rows of the box, and how often it occurs."""
    left, top, right, bottom = box
    pixels = image.load()
    gaps = collections.Counter()
    for y in range(top, bottom):
        last = None
        for x in range(left, right):
            p = pixels[x, y]
            if all(abs(p[i] - DOT[i]) <= 8 for i in range(3)):
                if last is not None:
                    gaps[x - last] += 1
                last = x
    if not gaps:
        return None, 0
    return gaps.most_common(1)[0]


def check_quarter_inch_grid(s, name):
    view = view_rect(s)
    # Inside the rulers and scroll bars, within the page.
    box = (view[0] + 40, view[1] + 40, min(view[2] - 40, view[0] + 600), min(view[3] - 40, view[1] + 500))
    image = shot(s, name)
    pitch, count = grid_pitch(image, box)
    check(pitch is not None and abs(pitch - QUARTER_INCH) <= 1 and count >= 20,
          "the diagram shows no grid of a quarter inch", pitch, count)


def spacing_in_registry(s, name):
    data = s.reg_value(SETTINGS_KEY, name)
    check(data is not None and len(data.strip()) == 8, "no %s in the registry" % name, data)
    return struct.unpack("<f", bytes.fromhex(data.strip()))[0]


def tour(s):
    """1. Every page and the two small dialogs, then Cancel."""
    menu_by_keys(s, "t", "o", alt_alone=False)
    x_window("Options")
    s.settle()
    for index, page in enumerate(PAGES):
        if index:
            # A click on the tree's empty part below its items gives it the
            # focus back from the page; the arrow shows the next page.
            click_control(s, IDC_SHEET_TREE)
            key(s, "Down")
        shot(s, "e2e_options_%s.png" % page)
        if page == "stylesheet":
            click_control(s, IDC_OPT_STYLE_NEW)
            x_window("New style")
            shot(s, "e2e_options_new_style.png")
            key(s, "Escape")
            wait_gone("New style")
        elif page == "layersheet":
            click_control(s, IDC_OPT_LAYER_NEW)
            x_window("Edit layer")
            shot(s, "e2e_options_new_layer.png")
            key(s, "Escape")
            wait_gone("Edit layer")
    key(s, "Escape")
    wait_gone("Options")


def change_grid(s):
    """2. View > Grid & Rulers, a refused spacing, then a quarter inch."""
    menu_by_keys(s, "v", "d", alt_alone=False)
    x_window("Options")
    shot(s, "e2e_options_grid_opened.png")
    click_control(s, IDC_OPT_FIXED_GRID)
    type_into(s, IDC_OPT_SPACING_X, "0")
    click_control(s, IDC_SHEET_APPLY)
    x_window("Lorvane")
    shot(s, "e2e_options_grid_refused.png")
    key(s, "Return")
    wait_gone("Lorvane")
    s.settle()
    check(s.reg_value(SETTINGS_KEY, "FixedGrid") is None, "a refused page wrote its values")
    type_into(s, IDC_OPT_SPACING_X, "0.25")
    type_into(s, IDC_OPT_SPACING_Y, "0.25")
    shot(s, "e2e_options_grid_typed.png")
    click_control(s, IDOK)
    wait_gone("Options")
    check(s.reg_value(SETTINGS_KEY, "FixedGrid") == "0x1", "FixedGrid is not in the registry")
    for name in ("GridSpacingX", "GridSpacingY"):
        value = spacing_in_registry(s, name)
        check(abs(value - 0.25) < 1e-6, "%s in the registry" % name, value)
    check_quarter_inch_grid(s, "e2e_options_grid_applied.png")


def run(s, _args):
    process, _, _ = s.start_and_wait_for_paint()
    tour(s)
    change_grid(s)
    s.close(process)

    # 3. A new start: the new diagram's grid and the page's values.
    process, _, _ = s.start_and_wait_for_paint()
    check_quarter_inch_grid(s, "e2e_options_grid_restart.png")
    menu_by_keys(s, "v", "d", alt_alone=False)
    x_window("Options")
    shot(s, "e2e_options_grid_after_restart.png")
    key(s, "Escape")
    wait_gone("Options")
    for name in ("GridSpacingX", "GridSpacingY"):
        value = spacing_in_registry(s, name)
        check(abs(value - 0.25) < 1e-6, "%s after the restart" % name, value)
    s.close(process)



if __name__ == "__main__":
    run_script("options end-to-end", run)

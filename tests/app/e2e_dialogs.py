#!/usr/bin/python3
"""The small dialogs in the real Lorvane.exe, as a user meets them:

1. A text typed with the Text tool is changed by Edit > Replace
   ("Replace All"); Find then finds the new word and reports the old one
   as not found.
2. View > Zoom > Custom: a preset and OK zoom the view.
3. File > Export writes the drawing as PNG, JPEG, BMP and EMF, the type
   chosen in the file dialog and the name typed without an extension; the
   files are read by PIL and ImageMagick.
4. The drawing saved as a template in a category of the Templates folder
   beside the program is chosen through File > From Template: a new
   diagram opens with the changed text in it.
5. Help > Tip of the Day shows a tip.
6. File > Page Setup on the tests' file printer: a poster of 2 x 1 sheets
   makes the page twice as wide (the drawing exported at its own size).

It starts as a user's first start does: the chooser of diagram kinds, a
blank diagram, then the tip of the day.

A screenshot of every dialog is kept in the output folder.

Usage: e2e_dialogs.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe --out FOLDER
"""
import os
import shutil
import subprocess
import sys
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lorvane_session import (check, click, control_point, focus_is, run_script, view_rect,  # noqa: E402
                             visible_windows, wait_file, wait_gone, windows_path, x_window, xdotool)

ID_TOOL_TEXT = 32834
ID_TOOL_POINTER = 32828
ID_EDIT_FIND = 0xE124
ID_EDIT_REPLACE = 0xE129
ID_VIEW_ZOOM_CUSTOM = 32885
ID_FILE_EXPORT = 32926
ID_FILE_SAVE_AS = 0xE104
ID_FILE_FROM_TEMPLATE = 33003
ID_HELP_TIP_OF_THE_DAY = 32982
ID_FILE_PAGE_SETUP = 0xE105
IDC_POSTER_COLUMNS = 28913
IDC_POSTER_ROWS = 28915
# The tests' file printer becomes the default printer for the run.
PRINTER = "Lorvane File Printer,wineps.drv,LORVANE:"
WINDOWS_KEY = r"HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows"
IDC_FR_REPLACE_ALL = 1295
IDC_FR_FIND_NEXT = 1296
IDC_SHEET_TREE = 28768
ZOOM_300 = 28901
TEMPLATE_CATEGORY = "E2E Flow"
TEMPLATE_NAME = "Valve chart"


def open_dialog(s, command, title, shot, focus=None):
    s.probe("command", command)
    x_window(title)
    if focus:
        focus_is(s, focus)
    s.screenshot(shot)


def finished_shown(timeout=4):
    """Whether the "finished searching" message came up (then it is closed)."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if visible_windows("Lorvane"):
            xdotool("key", "Return")
            wait_gone("Lorvane")
            return True
        time.sleep(0.2)
    return False


def find_next(s, text):
    """Find with the text; whether it was found."""
    open_dialog(s, ID_EDIT_FIND, "Find", "e2e_dialogs_find.png", "Edit")
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", 40, text)
    click(*control_point(s, IDC_FR_FIND_NEXT))
    found = not finished_shown()
    xdotool("key", "Escape")
    wait_gone("Find")
    return found


def export(s, name, type_index, out_dir):
    """File > Export to the name (no extension) with the type at that index
    of the dialog's list, Export Properties accepted as they are."""
    open_dialog(s, ID_FILE_EXPORT, "Export As", "e2e_dialogs_export_as.png", "Edit")
    xdotool("key", "End", "shift+Home")
    xdotool("type", "--delay", 30, windows_path(os.path.join(out_dir, name)))
    # The type list follows the name.
    xdotool("key", "Tab")
    s.settle()
    xdotool("key", "Home")
    for _ in range(type_index - 1):
        xdotool("key", "Down")
    s.screenshot("e2e_dialogs_export_type_%d.png" % type_index)
    xdotool("key", "Return")
    x_window("Export Properties")
    s.screenshot("e2e_dialogs_export_properties_%d.png" % type_index)
    xdotool("key", "Return")
    wait_gone("Export Properties")


def identify(path):
    out = subprocess.run(["identify", "-format", "%m %w %h\n", path], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout.decode().split()
    return out[:3]


def run(s, args):
    out_dir = args.out
    templates_dir = os.path.join(os.path.dirname(s.exe), "Templates")
    s.reg("add", WINDOWS_KEY, "/v", "Device", "/d", PRINTER, "/f", check=True)
    # 0. A plain start: the chooser of diagram kinds on its Blank page, then
    # the tip of the day.
    process = s.start(tips=True, chooser=None)
    x_window("Choose a diagram type", 120)
    s.wait_splash_gone()
    s.screenshot("e2e_dialogs_chooser_startup.png")
    xdotool("key", "Return")
    wait_gone("Choose a diagram type")
    x_window("Tip of the Day", 60)
    s.screenshot("e2e_dialogs_tip_startup.png")
    xdotool("key", "Escape")
    wait_gone("Tip of the Day")
    s.wait_until(lambda st: len(st.docs) == 1, 60, "the blank diagram")
    s.settle()
    view = view_rect(s)

    # 1. A text, then Replace All.
    s.probe("command", ID_TOOL_TEXT)
    s.drag(view[0] + 350, view[1] + 400, view[0] + 650, view[1] + 450)
    focus_is(s, "Edit")
    xdotool("type", "--delay", 60, "Open the pump")
    s.settle()
    click(view[2] - 60, view[3] - 60)
    s.screenshot("e2e_dialogs_text.png")
    check(find_next(s, "PUMP"), "Find does not find the typed text")

    open_dialog(s, ID_EDIT_REPLACE, "Replace", "e2e_dialogs_replace.png", "Edit")
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", 40, "pump")
    xdotool("key", "Tab")
    xdotool("type", "--delay", 40, "valve")
    s.screenshot("e2e_dialogs_replace_typed.png")
    click(*control_point(s, IDC_FR_REPLACE_ALL))
    check(finished_shown(10), "Replace All did not end with the finished message")
    xdotool("key", "Escape")
    wait_gone("Replace")
    check(find_next(s, "valve"), "the replaced text is not found")
    check(not find_next(s, "pump"), "the old text is still found")

    # 2. Custom zoom: 300 %.
    open_dialog(s, ID_VIEW_ZOOM_CUSTOM, "Custom Zoom", "e2e_dialogs_custom_zoom.png")
    click(*control_point(s, ZOOM_300))
    xdotool("key", "Return")
    wait_gone("Custom Zoom")
    s.screenshot("e2e_dialogs_zoomed.png")
    open_dialog(s, ID_VIEW_ZOOM_CUSTOM, "Custom Zoom", "e2e_dialogs_custom_zoom_300.png")
    xdotool("key", "Escape")
    wait_gone("Custom Zoom")

    # 3. Export in four types.
    kinds = [("drawing_png", 3, ".png", "PNG"), ("drawing_jpg", 2, ".jpg", "JPEG"), ("drawing_bmp", 1, ".bmp", "BMP"),
             ("drawing_emf", 7, ".emf", None)]
    for name, index, ext, pil_format in kinds:
        path = os.path.join(out_dir, name + ext)
        if os.path.exists(path):
            os.remove(path)
        export(s, name, index, out_dir)
        wait_file(path)
        if pil_format:
            with Image.open(path) as image:
                check(image.format == pil_format, "%s is not %s" % (path, pil_format), image.format)
                check(image.size[0] > 100 and image.size[1] > 100, "the picture is too small", image.size)
            magick = identify(path)
            check(magick and magick[0] in (pil_format, "BMP3"), "ImageMagick reads %s as" % path, magick)
        else:
            with open(path, "rb") as f:
                data = f.read()
            check(data[40:44] == b" EMF", "%s is no enhanced metafile" % path)
            check("LorvaneEMF".encode("utf-16-le") in data, "the metafile's description is missing")

    # 4. Saved as a template, chosen through the chooser.
    category = os.path.join(templates_dir, TEMPLATE_CATEGORY)
    os.makedirs(category, exist_ok=True)
    saved = os.path.join(out_dir, "template_source.lvd")
    if os.path.exists(saved):
        os.remove(saved)
    s.probe("command", ID_FILE_SAVE_AS)
    x_window("Save As")
    focus_is(s, "Edit")
    xdotool("key", "End", "shift+Home")
    xdotool("type", "--delay", 30, windows_path(saved))
    xdotool("key", "Return")
    wait_file(saved)
    shutil.copyfile(saved, os.path.join(category, TEMPLATE_NAME + ".lvt"))
    with open(os.path.join(category, TEMPLATE_NAME + ".txt"), "w") as f:
        f.write("A drawing with a valve,\nmade by the end-to-end test.\n")
    Image.new("RGB", (120, 80), (70, 130, 200)).save(os.path.join(category, TEMPLATE_NAME + ".bmp"))
    docs_before = len(s.state().docs)

    open_dialog(s, ID_FILE_FROM_TEMPLATE, "Choose a diagram type", "e2e_dialogs_chooser_templates.png")
    # The category, found in the tree by typing its name (the shipped
    # categories stand beside it): its page, its first template.
    tree = control_point(s, IDC_SHEET_TREE)
    click(tree[0], tree[1] + 150)
    xdotool("type", "--delay", 50, TEMPLATE_CATEGORY[:3])
    s.settle()
    s.screenshot("e2e_dialogs_chooser_category.png")
    xdotool("key", "Return")
    wait_gone("Choose a diagram type")
    state = s.wait_until(lambda st: len(st.docs) == docs_before + 1, 60, "the diagram made from the template")
    s.screenshot("e2e_dialogs_from_template.png")
    check(find_next(s, "valve"), "the new diagram does not hold the template's text", state.docs)

    # 5. Tip of the day.
    open_dialog(s, ID_HELP_TIP_OF_THE_DAY, "Tip of the Day", "e2e_dialogs_tip.png")
    xdotool("key", "Return")
    wait_gone("Tip of the Day")

    # 6. Page Setup: a poster of 2 x 1 sheets doubles the page's width.
    open_dialog(s, ID_FILE_PAGE_SETUP, "Page Setup", "e2e_dialogs_page_setup.png")
    for control, count in ((IDC_POSTER_COLUMNS, "2"), (IDC_POSTER_ROWS, "1")):
        click(*control_point(s, control))
        xdotool("key", "End", "shift+Home")
        xdotool("type", "--delay", 40, count)
    s.screenshot("e2e_dialogs_page_setup_poster.png")
    xdotool("key", "Return")
    wait_gone("Page Setup")
    poster = os.path.join(out_dir, "poster_png.png")
    if os.path.exists(poster):
        os.remove(poster)
    export(s, "poster_png", 3, out_dir)
    wait_file(poster)
    with Image.open(os.path.join(out_dir, "drawing_png.png")) as one, Image.open(poster) as two:
        check(abs(two.size[0] - 2 * one.size[0]) <= 2 and abs(two.size[1] - one.size[1]) <= 1,
              "the 2 x 1 poster's page is not twice as wide", one.size, two.size)

    s.close(process)



if __name__ == "__main__":
    run_script("dialogs end-to-end", run,
               clean_up=lambda s, args: s.reg("delete", WINDOWS_KEY, "/v", "Device", "/f"))

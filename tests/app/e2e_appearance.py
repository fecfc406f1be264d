#!/usr/bin/python3
"""What a user sees of the real Lorvane.exe in a few places that once showed
wrong, under the test session's display and Wine prefix:

1. Help > Contents (F1) with no help file beside the program says so in a
   message box, as the start-up chooser's Help button does.
2. Print Preview draws every button of its bar from the start, Close too.
3. The Image Editor, the Windows dialog and the Keyboard Map open over the
   main window, not in the screen's corner.
4. Screenshots for a person to look at: the Help menu opened from the
   keyboard (e2e_appearance_help_menu.png), and the bars with no diagram
   open, where no tool or format button looks pressed
   (e2e_appearance_no_diagram.png).

Usage: e2e_appearance.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe --out FOLDER
"""
import os
import subprocess
import sys
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lorvane_session import (check, click, control_point, menu_by_keys, run_script, settle, wait_gone,  # noqa: E402
                             x_window, xdotool)

ID_HELP_CONTENTS, ID_HELP_KEYBOARD_MAP, ID_WINDOW_MANAGER = 32979, 32981, 32976
ID_FILE_PRINT_PREVIEW, ID_PREVIEW_CLOSE, ID_FILE_CLOSE = 57609, 58112, 0xE102
ID_INSERT_PICTURE_NEW = 44689
IDC_SHEET_HELP, IDCANCEL = 9, 2
WINDOWS_KEY = r"HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows"
PRINTER = "Lorvane File Printer,wineps.drv,LORVANE:"
# The message box's title is the program's name.
BOX = "Lorvane"


def visible(name):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.split()


def geometry(window):
    """(left, top, width, height) of an X window."""
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], stdout=subprocess.PIPE,
                         check=True).stdout.decode()
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def centre(window):
    x, y, w, h = geometry(window)
    return x + w // 2, y + h // 2


def expect_help_message(s, shot):
    """The message box (titled as the main window is while no diagram is
    open: the smallest window of that title) says the help file is missing;
    Return closes it."""
    end = time.monotonic() + 20
    boxes = []
    while not boxes and time.monotonic() < end:
        boxes = [w.decode() for w in visible("^%s$" % BOX) if geometry(w.decode())[2] < 700]
        time.sleep(0.2)
    check(boxes, "no message about the help file")
    box = boxes[0]
    s.screenshot(shot)
    xdotool("windowfocus", box)
    xdotool("key", "Return")
    end = time.monotonic() + 20
    while box.encode() in visible("^%s$" % BOX):
        check(time.monotonic() < end, "the message box stayed")
        time.sleep(0.2)



def expect_centred(s, title, main, shot):
    window = x_window(title, 30)
    s.screenshot(shot)
    (mx, my), (dx, dy) = centre(main), centre(window)
    check(abs(mx - dx) <= 24 and abs(my - dy) <= 24,
          "%s opens at %s, not over the main window (its centre %s; %s)" % (title, (dx, dy), (mx, my), shot))
    return window


def bar_buttons_drawn(image, preview):
    """The buttons drawn in the bar above the preview, counted by their dark
    lower edges: the row of the strip with the most dark pixels, in runs."""
    left, top, right, _ = preview
    strip = image.crop((left, max(top - 30, 0), min(right, left + 900), top)).convert("L")
    rows = [[strip.getpixel((x, y)) < 140 for x in range(strip.width)] for y in range(strip.height)]
    # Rows dark all across are the caption or the preview's own border.
    edge = max((row for row in rows if sum(row) < 0.9 * len(row)), key=sum)
    runs, previous = 0, False
    for dark in edge:
        runs += dark and not previous
        previous = dark
    return runs


def run(s, _args):
    s.reg("add", WINDOWS_KEY, "/v", "Device", "/d", PRINTER, "/f", check=True)
    process = s.start(chooser=None)
    x_window("Choose a diagram type", 120)
    s.wait_splash_gone()
    settle()
    # 1. The chooser's Help button, then Help > Contents from the main window.
    click(*control_point(s, IDC_SHEET_HELP))
    expect_help_message(s, "e2e_appearance_help_chooser.png")
    xdotool("windowfocus", x_window("Choose a diagram type"))
    xdotool("key", "Return")
    wait_gone("Choose a diagram type")
    s.wait_until(lambda st: len(st.docs) == 1, 60, "the blank diagram")
    settle()
    main = s.wait_for(lambda: visible("^Lorvane - "), lambda found: found, 20, "the main window's title")[0].decode()
    s.probe("command", ID_HELP_CONTENTS)
    expect_help_message(s, "e2e_appearance_help_contents.png")

    # 2. Print Preview: all seven buttons of the bar drawn on entry.
    s.probe("command", ID_FILE_PRINT_PREVIEW)
    out = s.wait_for(lambda: s.probe("preview", check=False).split(), lambda o: o[:1] == ["preview"], 30,
                     "the print preview")
    preview = tuple(int(v) for v in out[1:])
    s.screenshot("e2e_appearance_preview.png")
    with Image.open(os.path.join(s.out, "e2e_appearance_preview.png")) as image:
        drawn = bar_buttons_drawn(image, preview)
    check(drawn >= 7, "the preview bar shows %d of its 7 buttons (e2e_appearance_preview.png)" % drawn)
    s.probe("command", ID_PREVIEW_CLOSE)
    s.wait_for(lambda: s.probe("preview", check=False).split(), lambda o: o[:1] != ["preview"], 30,
               "the preview to close")

    # 3. Dialogs over the main window.
    s.probe("command", ID_INSERT_PICTURE_NEW)
    editor = expect_centred(s, "Image Editor", main, "e2e_appearance_image_editor.png")
    click(*control_point(s, IDCANCEL))
    wait_gone("Image Editor")
    s.probe("command", ID_WINDOW_MANAGER)
    xdotool("windowfocus", expect_centred(s, "Windows", main, "e2e_appearance_windows.png"))
    xdotool("key", "Escape")
    wait_gone("Windows")
    s.probe("command", ID_HELP_KEYBOARD_MAP)
    expect_centred(s, "Keyboard Map", main, "e2e_appearance_keyboard_map.png")
    click(*control_point(s, IDCANCEL))
    wait_gone("Keyboard Map")

    # 4. The Help menu, opened from the keyboard, and the bars with no diagram.
    xdotool("windowfocus", main)
    menu_by_keys(s, "h", alt_alone=False)
    s.screenshot("e2e_appearance_help_menu.png")
    xdotool("key", "Escape")
    xdotool("key", "Escape")
    s.wait_for(lambda: s.probe("menu-rect", check=False).split(), lambda found: found[:1] != ["menu"], 10,
               "the Help menu to close")
    settle()
    s.probe("command", ID_FILE_CLOSE)
    settle()
    prompt = s.probe("prompt", check=False)
    if prompt.startswith("prompt"):
        xdotool("key", "n")
    s.wait_until(lambda st: len(st.docs) == 0, 60, "the diagram to close")
    s.screenshot("e2e_appearance_no_diagram.png")
    check(s.close(process) == 0, "the program did not end cleanly")


if __name__ == "__main__":
    run_script("appearance end-to-end", run,
               clean_up=lambda s, args: s.reg("delete", WINDOWS_KEY, "/v", "Device", "/f"))

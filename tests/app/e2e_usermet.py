#!/usr/bin/python3
"""The real Lorvane.exe under a window manager, with Wine's windows managed,
driven with the mouse and the keyboard as a user drives it:

1. The tip of the day at the start: meanwhile the menu bar shows every
   title (none behind a chevron). Closed with a click, the floating Pan &
   Zoom pane has not taken the focus: a text box made with a click on the
   canvas takes "Hello" typed on the keyboard, and so does a second one
   after further clicks on the canvas.
2. A click on a menu title opens its popup with every item drawn at once
   (no empty white box), also when the click comes back from another
   program's window; after File > New (a second window with its own
   floating Pan & Zoom pane) the menu bar is drawn whole at once and the
   new pane has not taken the focus.
3. Object Explorer: a click on the first ellipse in the diagram, then a
   plain click on the second ellipse's entry: the diagram selects the second
   ellipse alone, as the tree does; so again after both were selected with a
   rubber band. The Pan & Zoom pane shows the ellipses once drawn.
4. The picture editor: Ctrl+C, Delete and Ctrl+V bring a pencil stroke back,
   Ctrl+X takes it away, as the main window's keys do.

Usage: e2e_usermet.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe --out FOLDER
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lorvane_session import (check, click, control_point, drag, run_script, settle, shot,  # noqa: E402
                             view_rect, wait_gone, x_window, xdotool)

WINE_X11 = r"HKCU\Software\Wine\X11 Driver"
ID_VIEW_OBJECT_EXPLORER = 32900
ID_INSERT_PICTURE_NEW = 44689
MENU_BAR = 0xE806
IDC_PAINT_CANVAS = 1321
HIGHLIGHT = (48, 150, 250)
HANDLE_GREEN = (0, 255, 0)
HANDLE_CYAN = (0, 255, 255)  # the handles of the further selected components


def window_manager_running():
    out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout.decode()
    return "window id" in out


def pixels_of(image, box, colour, tolerance=12):
    left, top, right, bottom = box
    pixels = image.load()
    return [(x, y) for y in range(max(top, 0), min(bottom, image.height))
            for x in range(max(left, 0), min(right, image.width))
            if all(abs(pixels[x, y][i] - colour[i]) <= tolerance for i in range(3))]


def has_handles(image, box):
    """Whether the box shows selection handles (of the first selected
    component or of another)."""
    return bool(pixels_of(image, box, HANDLE_GREEN) or pixels_of(image, box, HANDLE_CYAN))


def dark_pixels(image, box, limit=90):
    left, top, right, bottom = box
    pixels = image.load()
    return sum(1 for y in range(max(top, 0), min(bottom, image.height))
               for x in range(max(left, 0), min(right, image.width)) if sum(pixels[x, y]) < 3 * limit)


def text_columns(image, box):
    """The runs of columns of the box that hold dark pixels (the titles of a
    menu bar), as (first, last) screen x."""
    left, top, right, bottom = box
    pixels = image.load()
    runs = []
    for x in range(left, right):
        if any(sum(pixels[x, y]) < 3 * 90 for y in range(top + 3, bottom - 3)):
            if runs and x - runs[-1][1] <= 6:
                runs[-1][1] = x
            else:
                runs.append([x, x])
    return [tuple(r) for r in runs]


def bar_rect(s, bar_id):
    out = s.probe("bar", bar_id, check=False).split()
    check(len(out) == 6 and out[1] == "1", "bar %d is not shown" % bar_id, out)
    return tuple(int(v) for v in out[2:])


def bar_buttons(s, bar_id):
    out = s.probe("bar-buttons", bar_id, check=False).split()
    check(len(out) == 3 and out[0] == "buttons", "no buttons in bar %d" % bar_id, out)
    return int(out[1]), int(out[2])


def focus(s):
    return s.probe("focus", check=False).rstrip("\n")



def focus_showing(s, wanted, timeout=10):
    """What the focused window shows once it shows the wanted text, or what
    it shows at the end of the time."""
    shown = []

    def read():
        shown[:] = [focus(s)]
        return shown[0]
    try:
        return s.wait_for(read, lambda value: value == wanted, timeout)
    except AssertionError:
        return shown[0] if shown else focus(s)


def type_text_box(s, x, y, text):
    """The Text tool (Ctrl+8), a click on the canvas and the text typed: what
    the focused window then shows."""
    xdotool("key", "ctrl+8")
    settle()
    click(x, y)
    s.wait_for(lambda: focus(s), lambda shown: shown.startswith("focus Edit"), 10, "the text box's edit")
    xdotool("type", "--delay", 60, text)
    settle()
    return focus_showing(s, "focus Edit " + text)


def tip_and_typing(s):
    """1. The tip of the day, the Pan & Zoom pane and the keyboard."""
    process = s.start(tips=True)
    x_window("Tip of the Day", 120)
    s.wait_splash_gone()
    shot(s, "e2e_usermet_tip.png")
    during = bar_buttons(s, MENU_BAR)
    close = control_point(s, 1)
    click(close[0], close[1])
    wait_gone("Tip of the Day")
    settle()
    after = s.wait_for(lambda: bar_buttons(s, MENU_BAR), lambda buttons: buttons[1] == 9, 10,
                       "the diagram's nine menu titles")
    check(after[1] == 9, "the diagram's menu bar has not its nine titles", after)
    check(during == after, "while the tip was up the menu bar showed fewer titles", during, after)
    shown = focus(s)
    check("Pan & Zoom" not in shown, "the Pan & Zoom pane took the focus when the tip closed", shown)

    view = view_rect(s)
    shown = type_text_box(s, view[0] + 420, view[1] + 420, "Hello")
    shot(s, "e2e_usermet_typed.png")
    check(shown == "focus Edit Hello", "the typed text did not reach the text box", shown)
    # Clicks on the canvas end the editing; a second box takes its text too.
    click(view[0] + 650, view[1] + 300)
    click(view[0] + 600, view[1] + 250)
    check("Pan & Zoom" not in focus(s), "a click on the canvas gave the focus to the Pan & Zoom pane")
    shown = type_text_box(s, view[0] + 420, view[1] + 560, "World")
    check(shown == "focus Edit World", "the second text box did not take the typed text", shown)
    click(view[0] + 650, view[1] + 300)
    return process, view


def open_edit_menu(s, name, titles, bar):
    """A click on the menu bar's Edit title (the second of the titles): its
    popup must show its items."""
    edit = titles[1]
    xdotool("mousemove", (edit[0] + edit[1]) // 2, (bar[1] + bar[3]) // 2)
    settle()
    xdotool("click", 1)
    out = s.wait_for(lambda: s.probe("menu-rect", check=False).split(), lambda found: found[:1] == ["menu"], 10,
                     "the Edit popup")
    check(len(out) == 5 and out[0] == "menu", "no popup opened under Edit", out)
    popup = tuple(int(v) for v in out[1:])
    # Drawn at once, and still when the program has put its small frames
    # back on top (once it has handled its window coming up).
    for step in ("", "_later"):
        opened = shot(s, name + step + ".png")
        drawn = dark_pixels(opened, popup)
        check(drawn > 300, "the Edit popup shows as an empty box " + name + step, drawn)
        settle()
    xdotool("key", "Escape")
    settle()
    xdotool("key", "Escape")
    s.wait_for(lambda: s.probe("menu-rect", check=False).split(), lambda found: found[:1] != ["menu"], 10,
               "the Edit popup to close")
    settle()


def menus(s, view):
    """2. A popup opened with the mouse, then a new diagram."""
    bar = bar_rect(s, MENU_BAR)
    xdotool("mousemove", view[0] + 650, view[1] + 300)
    before = shot(s, "e2e_usermet_menubar.png")
    strip = (bar[0], bar[1], bar[2], bar[3])
    titles = text_columns(before, strip)
    check(len(titles) >= 9, "the menu bar does not show its titles", titles)
    open_edit_menu(s, "e2e_usermet_menu", titles, bar)

    # Back from another program: the click on the title brings the window
    # up and opens the popup in one go.
    other = subprocess.Popen(["xmessage", "-geometry", "+700+600", "Another program"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        x_window("xmessage", 30)
        settle()
        click(760, 640)
        open_edit_menu(s, "e2e_usermet_menu_from_other", titles, bar)
    finally:
        other.kill()
        other.wait(timeout=30)

    # File > New (Ctrl+N): a second diagram with its own floating pane.
    xdotool("key", "ctrl+n")
    s.wait_until(lambda st: len(st.docs) == 2, 60, "the second diagram")
    xdotool("mousemove", view[0] + 650, view[1] + 300)
    after = shot(s, "e2e_usermet_new.png")
    check(before.crop(strip).tobytes() == after.crop(strip).tobytes(),
          "after File > New the menu bar is not drawn as before")
    check("Pan & Zoom" not in focus(s), "the new diagram's Pan & Zoom pane took the focus")


def pan_zoom_rect(s):
    """The client part of the floating Pan & Zoom pane on the screen."""
    window = x_window("Pan & Zoom")
    out = subprocess.run(["xdotool", "getwindowgeometry", window], stdout=subprocess.PIPE).stdout.decode()
    position = [int(v) for v in out.split("Position:")[1].split()[0].split(",")]
    size = [int(v) for v in out.split("Geometry:")[1].split()[0].split("x")]
    # Below the small frame's own caption.
    return position[0] + 4, position[1] + 24, position[0] + size[0] - 4, position[1] + size[1] - 4


def black_pixels(image, box):
    left, top, right, bottom = box
    pixels = image.load()
    return sum(1 for y in range(max(top, 0), min(bottom, image.height))
               for x in range(max(left, 0), min(right, image.width)) if max(pixels[x, y]) < 80)


def explorer_selection(s):
    """3. The diagram's selection follows a plain click in the tree; the Pan
    & Zoom pane shows what was drawn."""
    view = view_rect(s)
    pane = pan_zoom_rect(s)
    empty = black_pixels(shot(s, "e2e_usermet_pan_zoom_empty.png"), pane)
    boxes = []
    for i in range(2):
        xdotool("key", "ctrl+5")
        settle()
        x0, y0 = view[0] + 300 + 260 * i, view[1] + 420
        drag(x0, y0, x0 + 150, y0 + 90)
        boxes.append((x0 - 12, y0 - 12, x0 + 162, y0 + 102))
    drawn = black_pixels(shot(s, "e2e_usermet_pan_zoom_drawn.png"), pane)
    check(drawn > empty + 20, "the Pan & Zoom pane does not show the ellipses", empty, drawn)
    s.probe("command", ID_VIEW_OBJECT_EXPLORER)
    settle()
    # The ellipses moved with the view if the pane took room from it.
    shown = view_rect(s)
    dx, dy = shown[0] - view[0], shown[1] - view[1]
    boxes = [(b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy) for b in boxes]
    view = shown
    # A click inside the first ellipse (filled white).
    click((boxes[0][0] + boxes[0][2]) // 2, (boxes[0][1] + boxes[0][3]) // 2)
    image = shot(s, "e2e_usermet_explorer_first.png")
    check(has_handles(image, boxes[0]), "the click did not select the first ellipse")
    pane = (2, view[1], view[0] - 4, view[3])
    selected = pixels_of(image, pane, HIGHLIGHT)
    check(len(selected) > 40, "the Object Explorer shows no selected entry")
    ys = sorted(set(y for _, y in selected))
    row_height = ys[-1] - ys[0] + 1
    check(10 <= row_height <= 30, "an entry's height", row_height)
    x = min(x for x, _ in selected) + 12
    # The second ellipse's entry is the one below.
    click(x, ys[-1] + row_height // 2 + 1)
    image = shot(s, "e2e_usermet_explorer_second.png")
    check(has_handles(image, boxes[1]), "the entry's click did not select the second ellipse")
    check(not has_handles(image, boxes[0]), "the first ellipse stayed selected in the diagram")
    # Both ellipses in a rubber band, then a plain click on the second's
    # entry (selected already): the first goes in the diagram too.
    drag(boxes[0][0] - 20, boxes[0][1] - 20, boxes[1][2] + 20, boxes[1][3] + 20)
    image = shot(s, "e2e_usermet_explorer_both.png")
    check(has_handles(image, boxes[0]) and has_handles(image, boxes[1]),
          "the rubber band did not select both ellipses")
    click(x, ys[-1] + row_height // 2 + 1)
    image = shot(s, "e2e_usermet_explorer_alone.png")
    check(has_handles(image, boxes[1]), "the second ellipse is not selected after its entry's click")
    check(not has_handles(image, boxes[0]),
          "after a plain click on the second entry the diagram kept the first ellipse selected")


def picture_editor_keys(s):
    """4. Cut, Copy and Paste from the keyboard in the picture editor."""
    s.probe("command", ID_INSERT_PICTURE_NEW)
    x_window("Image Editor", 60)
    settle()
    canvas = control_point(s, IDC_PAINT_CANVAS)
    area = (canvas[0] - 90, canvas[1] - 70, canvas[0] + 90, canvas[1] + 70)
    # The pencil is the editor's first tool: a thick diagonal of strokes.
    for k in range(3):
        drag(canvas[0] - 60, canvas[1] - 40 + k, canvas[0] + 60, canvas[1] + 40 + k, steps=10)
    drawn = shot(s, "e2e_usermet_editor_drawn.png")
    stroke = dark_pixels(drawn, area)
    check(stroke > 100, "the pencil drew no stroke", stroke)
    xdotool("key", "ctrl+c")
    settle()
    xdotool("key", "Delete")
    cleared = shot(s, "e2e_usermet_editor_cleared.png")
    check(dark_pixels(cleared, area) < stroke // 10, "Delete left the stroke")
    xdotool("key", "ctrl+v")
    pasted = shot(s, "e2e_usermet_editor_pasted.png")
    check(dark_pixels(pasted, area) > stroke // 2, "Ctrl+V did not bring the copied stroke back")
    xdotool("key", "ctrl+x")
    cut = shot(s, "e2e_usermet_editor_cut.png")
    check(dark_pixels(cut, area) < stroke // 10, "Ctrl+X did not take the stroke away")
    cancel = control_point(s, 2)
    click(cancel[0], cancel[1])
    wait_gone("Image Editor")


def run(s, _args):
    # The session gives the test a window manager that Wine leaves its
    # windows to, as on a user's desktop.
    check(window_manager_running(), "no window manager runs on the display")
    check((s.reg_value(WINE_X11, "Managed") or "Y").upper().startswith("Y"), "Wine's windows are not managed")
    process, view = tip_and_typing(s)
    menus(s, view)
    explorer_selection(s)
    picture_editor_keys(s)
    s.close(process)


if __name__ == "__main__":
    run_script("user's-eye end-to-end", run)

#!/usr/bin/python3
"""Objects of another program in the real Lorvane.exe, as a user meets them:

1. The tests' OLE server (LorvaneTestShape.dll) is registered in the session's
   Wine prefix with Wine's regsvr32.
2. Insert > Object, a rectangle dragged in the diagram, "Lorvane Test Shape"
   chosen in the Insert Object dialog: the object's presentation (a blue
   ellipse) shows in the diagram and its server's window opens.
   With the object selected, the Edit menu's "Test Shape Object" popup
   holds its verbs and Convert, whose dialog opens from there; Edit > OLE
   Properties opens its dialog over the diagram (each closed with Escape).
   A double click activates the object in place: its window in the view
   takes the focus and a click there changes its colour, while the panes
   give way; Escape ends the activation and brings the panes back.
3. Edit > Paste Special with a picture on the clipboard lists the clipboard's
   formats; the picture chosen is pasted.
4. Lorvane as the server: the tests' container (ole_container_tests.exe)
   embeds a new diagram, which the system starts Lorvane -Embedding for, and
   opens it; a rectangle drawn in Lorvane's window and File > Save update the
   container, which receives the change notice and the diagram's picture.
   When the container closes the object, Lorvane ends by itself.

Usage: e2e_ole.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe --server LorvaneTestShape.dll
                  --container ole_container_tests.exe --out FOLDER
"""
import os
import subprocess
import sys


HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lorvane_session import (check, click, control_point, drag, run_script, shot, view_rect,  # noqa: E402
                             visible_windows, wait_gone, windows_path, x_window, xdotool)

ID_INSERT_OBJECT = 33017
ID_EDIT_COPY = 0xE122
ID_EDIT_PASTE_SPECIAL = 0xE127
ID_TOOL_RECTANGLE = 32910
ID_FILE_SAVE = 0xE103
ID_OLE_EDIT_PROPERTIES = 0xE204
# The system's Insert Object dialog: its list of insertable classes, and OK.
INSERT_LIST = 1000
IDOK = 1
SHAPE_BLUE = (0, 128, 255)
SHAPE_ORANGE = (255, 64, 0)


def list_point(s, control, text):
    out = s.probe("list-point", control, text, check=False).split()
    check(len(out) == 3 and out[0] == "point", "no line %r in list %d" % (text, control), out)
    return int(out[1]), int(out[2])


def count_colour(image, box, colour, tolerance=12):
    left, top, right, bottom = box
    pixels = image.load()
    n = 0
    for y in range(top, bottom, 2):
        for x in range(left, right, 2):
            p = pixels[x, y]
            if all(abs(p[i] - colour[i]) <= tolerance for i in range(3)):
                n += 1
    return n


def inserted(s, server):
    s.run(["regsvr32", "/s", windows_path(server)])
    process, _, _ = s.start_and_wait_for_paint()
    view = view_rect(s)
    diagram = (view[0] + 20, view[1] + 20, view[2] - 20, view[3] - 20)

    # 2. Insert > Object over a dragged rectangle.
    s.probe("command", ID_INSERT_OBJECT)
    # Clear of the Pan & Zoom pane at the view's top-left.
    x0, y0 = view[0] + 400, view[1] + 300
    drag(x0, y0, x0 + 160, y0 + 90)
    shot(s, "e2e_ole_dragged.png")
    x_window("Insert Object")
    shot(s, "e2e_ole_insert_dialog.png")
    # The system's dialog: its list of classes and its OK button where the
    # dialog's own windows say they are on the screen. Under a window manager
    # the dialog's X window starts at its client area, below the frame's
    # caption, so points counted from that window's corner miss the buttons.
    click(*list_point(s, INSERT_LIST, "Lorvane Test Shape"))
    shot(s, "e2e_ole_insert_chosen.png")
    click(*control_point(s, IDOK))
    wait_gone("Insert Object")
    x_window("Lorvane Test Shape")
    image = shot(s, "e2e_ole_inserted.png")
    check(count_colour(image, (x0, y0, x0 + 160, y0 + 90), SHAPE_BLUE) > 200,
          "the object's presentation does not show in the diagram")
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Lorvane Test Shape$", "windowclose"],
                   stderr=subprocess.DEVNULL)
    s.settle()

    # Edit > "Test Shape Object" lists the object's verbs and Convert, which
    # opens its dialog from there. Keys only, as in a menu line.
    xdotool("key", "alt+e")
    check(s.probe("menu", check=False).strip() == "menu", "the Edit menu did not open")
    xdotool("key", "o")
    s.settle()
    shot(s, "e2e_ole_edit_verbs.png")
    xdotool("key", "c")
    x_window("Convert")
    shot(s, "e2e_ole_convert.png")
    xdotool("key", "Escape")
    wait_gone("Convert")

    # The object's dialogs, the new object still selected.
    # (Links stays disabled, and is not run, while the diagram holds no link:
    # its dialog is checked in-process with a linked object.)
    for command, title, name in ((ID_OLE_EDIT_PROPERTIES, "Object Properties", "e2e_ole_properties.png"),):
        s.probe("command", command)
        x_window(title)
        shot(s, name)
        xdotool("key", "Escape")
        wait_gone(title)

    # In place, inside the view, with the floating Pan & Zoom pane shown.
    s.wait_for(lambda: visible_windows("Pan & Zoom"), bool, 20, "the Pan & Zoom pane on the screen")
    xdotool("mousemove", x0 + 80, y0 + 45)
    xdotool("click", "--repeat", "2", "--delay", "80", "1")
    s.settle()
    check(s.probe("focus", check=False).startswith("focus LorvaneTestShapeWnd"), "the object is not active in place")
    # The panes give way: the view, and the object's window in it, move.
    moved = view_rect(s)
    s.wait_for(lambda: visible_windows("Pan & Zoom"), lambda found: not found, 20,
               "the Pan & Zoom pane to give way")
    x2, y2 = x0 + moved[0] - view[0], y0 + moved[1] - view[1]
    shot(s, "e2e_ole_activated.png")
    xdotool("mousemove", x2 + 80, y2 + 45)
    xdotool("click", "1")
    image = shot(s, "e2e_ole_in_place.png")
    check(count_colour(image, (x2, y2, x2 + 160, y2 + 90), SHAPE_ORANGE) > 200,
          "the object's window in the view does not take the click")
    xdotool("key", "Escape")
    s.settle()
    check(not s.probe("focus", check=False).startswith("focus LorvaneTestShapeWnd"),
          "Escape does not end the activation in place")
    # The panes come back: the Library pane beside the view, and the
    # floating Pan & Zoom pane on the screen.
    s.wait_for(lambda: view_rect(s), lambda now: now == view, 20, "the view's place before the activation")
    s.wait_for(lambda: visible_windows("Pan & Zoom"), bool, 20, "the Pan & Zoom pane back on the screen")
    shot(s, "e2e_ole_in_place_ended.png")

    # 3. Paste Special: a rectangle copied puts a picture of it on the
    # clipboard beside the diagram's own format.
    xdotool("key", "Escape")
    s.probe("command", ID_TOOL_RECTANGLE)
    x1, y1 = view[0] + 400, view[1] + 500
    drag(x1, y1, x1 + 80, y1 + 50)
    s.probe("command", ID_EDIT_COPY)
    s.probe("command", ID_EDIT_PASTE_SPECIAL)
    x_window("Paste Special")
    shot(s, "e2e_ole_paste_special.png")
    xdotool("key", "Return")
    wait_gone("Paste Special")
    shot(s, "e2e_ole_pasted.png")
    s.close(process)


def view_shown(s):
    out = s.probe("view", check=False).split()
    return len(out) == 5 and out[0] == "view"


def embedded(s, container):
    # 4. A container embeds a diagram and opens it.
    env = dict(os.environ, LORVANE_CONTAINER_SHOW=windows_path(s.out))
    process = subprocess.Popen([s.wine, container, "--gtest_filter=*ShownDiagram*"], cwd=s.out, env=env,
                               stdout=subprocess.PIPE, stderr=s.log)
    s.processes.append(process)
    # The container's own failure (an object that could not be made or
    # shown) ends it before any window shows: said with its output.
    s.wait_for(lambda: view_shown(s) or process.poll() is not None, lambda done: done, 90,
               "the embedded diagram's window")
    if process.poll() is not None:
        out = process.stdout.read().decode("cp1252", "replace")
        check(False, "the container ended (status %d) before the diagram showed" % process.returncode, out[-3000:])
    s.wait_splash_gone()
    view = view_rect(s)
    shot(s, "e2e_ole_server_shown.png")
    s.probe("command", ID_TOOL_RECTANGLE)
    x0, y0 = view[0] + 400, view[1] + 250
    drag(x0, y0, x0 + 200, y0 + 120)
    shot(s, "e2e_ole_server_drawn.png")
    s.probe("command", ID_FILE_SAVE)
    out, _ = process.communicate(timeout=120)
    out = out.decode("cp1252", "replace")
    check(process.returncode == 0 and "[  PASSED  ] 1 test" in out,
          "the container did not get the saved diagram", out[-3000:])
    from PIL import Image
    with Image.open(os.path.join(s.out, "container_presentation.bmp")) as picture:
        picture.save(os.path.join(s.out, "e2e_ole_container_presentation.png"))
    # The container let go: the program started for it ends by itself.
    s.wait_for(lambda: view_shown(s), lambda shown: not shown, 60, "the server to end")
    shot(s, "e2e_ole_server_gone.png")



def run(s, args):
    inserted(s, args.server)
    embedded(s, args.container)


if __name__ == "__main__":
    run_script("OLE end-to-end", run, extra=("server", "container"))

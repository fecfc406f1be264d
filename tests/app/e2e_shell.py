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
5. Drawn with the tools, saved through Save As and opened again, a diagram
   comes back as it was drawn (see draw_save_and_reopen); on the way
   Alt+Enter opens the Format sheet and File > Properties the document
   sheet, whose title reaches the saved summary information.
6. A user's first session (see first_session): a new diagram asks once to
   be saved; drawing, undo and redo by keys and through the menu bar
   opened from the keyboard, copy and paste, grouping, a colour command that
   changes nothing, Save As, Print Preview, printing to the file printer
   (the pages rendered by Ghostscript look like the drawing), closing with
   and without changes, and reopening; the saved file names the program's
   version in its summary information.
7. The splash shows at start-up and goes by itself; Help > About, opened
   from the keyboard, shows the version (see splash_and_about).
8. Started with the tests' fault switch, the program faults at Help > About
   with a changed diagram open: it writes a crash report beside itself, a
   fresh process offers the report, whose Send mails it through the tests'
   own MAPI32.DLL, then the faulting program asks to save the diagram, keeps
   its settings and ends (see crash_report).
9. Save As through the program's Open/Save dialog (see save_with_places):
   the diagrams place picked from the places bar empties the name box, a
   name with a space and accented letters typed there, the file on disk;
   Escape leaves it; saving
   again under the same name asks before replacing the file, "No" keeps the
   dialog open and "Yes" replaces it.

Usage: e2e_shell.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe
                    --bench open_bench.exe --mapi MAPI32.dll --out FOLDER
"""
import os
import shutil
import subprocess
import sys
import threading
import time

import olefile
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "oracles"))
import check_document_file  # noqa: E402
from lorvane_session import (APP_KEY, check, click, focus_is, key, menu_by_keys, run_script, type_into_edit,  # noqa: E402
                             view_rect, visible_windows, wait_file, windows_path, x_window, xdotool)

ID_VIEW_TB_ZOOM, ID_VIEW_PAN_ZOOM = 32918, 44680
ID_TOOL_TEXT, ID_TOOL_LINE_CONNECTOR, ID_TOOL_SNAP_POINT = 32834, 32905, 32906
ID_TOOL_RECTANGLE, ID_TOOL_ELLIPSE = 32910, 32911
ID_FILE_SAVE_AS = 57604
ID_PLACE_DIAGRAMS = 4100
ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_PREVIEW_CLOSE = 57607, 57609, 58112
ID_EDIT_SELECT_ALL, ID_LAYOUT_GROUP, ID_FORMAT_FILL_COLOR = 57642, 32883, 32924
ID_FILE_DOC_PROPERTIES = 33016
DOC_TITLE = "Two symbols and a link"
PRINTER_PORT = "LORVANE:"
# The set-up's file printer, not the default printer of the prefix.
PRINTER = "Lorvane File Printer,wineps.drv,LORVANE:"
WINDOWS_KEY = r"HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows"
READY = "Ready to select."
TEXT = "Plan B"
TB_ZOOM, TB_VIEW = 1016, 1017
SW_SHOWMAXIMIZED = 3
VERSION_TEXT = "Lorvane Version: 1.0.0.1 "
# Where the user puts the restored window (left, top, right, bottom).
PLACE = (60, 40, 1160, 900)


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


def status_is(s, text, timeout=30):
    """Waits until the status bar's message pane reads the text."""
    s.wait_for(lambda: s.probe("status", check=False).strip(), lambda shown: shown == text, timeout,
               "the status %r" % text)


def pan_zoom_shown(s, name="e2e_pan_zoom.png"):
    """Whether the floating Pan & Zoom pane is on the screen at (220, 150):
    its caption, not the white page with grey grid lines under it."""
    s.screenshot(name)
    with Image.open(os.path.join(s.out, name)) as shot:
        caption = shot.convert("RGB").crop((230, 152, 420, 166))
    return max(caption.getcolors(4096))[1] != (255, 255, 255)


def pan_zoom_in_place(s):
    """Once the floating Pan & Zoom pane shows, it stands where the program
    put it (220, 150), both on the screen and where the system holds it: a
    place that the system holds apart from the screen's is where the pane
    goes the next time it shows (over the menu bar's titles at the screen's
    corner)."""
    def seen():
        held = s.probe("window-rect", "Pan & Zoom", check=False).split()
        windows = visible_windows("Pan & Zoom")
        if not windows:
            return held, None
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", windows[0]],
                               stdout=subprocess.PIPE, check=True).stdout.decode().split()
        place = dict(line.split("=", 1) for line in shell)
        return held, [place["X"], place["Y"]]
    s.wait_for(seen, lambda seen: seen[0][:2] == ["window-rect", "1"] and seen[1] is not None,
               20, "the Pan & Zoom pane to show")
    # The window manager places a window it has just framed a moment after
    # it shows; a place the system holds wrongly stays wrong.
    s.wait_for(seen, lambda seen: seen[0][2:4] == ["220", "150"] and seen[1] == ["220", "150"],
               5, "the Pan & Zoom pane at its place (held, on the screen)")


def pan_zoom_aside(s):
    """The floating Pan & Zoom pane lies over the page where the user
    draws: the user closes it first (View > Pan & Zoom), as seen on the
    screen once the start has settled."""
    # The main window takes its small frames off the screen for a moment
    # after it shows: only a pane not seen twice in a row is gone.
    unseen = 0
    for _ in range(8):
        time.sleep(1.5)
        if pan_zoom_shown(s, "e2e_pan_zoom_aside.png"):
            unseen = 0
            s.probe("command", ID_VIEW_PAN_ZOOM)
        else:
            unseen += 1
            if unseen == 2:
                return
    raise AssertionError("the Pan & Zoom pane stays in the way")


def tool(s, command, ready):
    s.probe("command", command)
    status_is(s, ready)


def view_pixels(s, name, rect, rest):
    """The view's pixels once the screen has settled, the mouse resting on
    the point `rest`: the rulers mark where it is, and over nothing no tip
    shows."""
    xdotool("mousemove", *rest)
    last = None
    for _ in range(20):
        s.screenshot(name)
        with Image.open(os.path.join(s.out, name)) as shot:
            pixels = shot.convert("RGB").crop(rect)
        if last is not None and pixels.tobytes() == last.tobytes():
            return pixels
        last = pixels
    raise AssertionError("the screen did not settle (%s)" % name)


def dialog_title(s, timeout_ms=20000):
    return s.probe("dialog", timeout_ms, check=False).strip()


def wait_dialog_closed(s, title):
    s.wait_for(lambda: dialog_title(s, 300), lambda shown: shown != title, 20, "%r to close" % title)


def format_and_document_sheets(s, shape):
    """A click selects a shape and Alt+Enter opens the Format sheet on it;
    the arrow keys in its page tree go through the pages, Esc closes it
    without a change. File > Properties opens the document's sheet on its
    Summary page, where the typed title goes into the summary information."""
    click(*shape)
    key(s, "alt+Return")
    title = dialog_title(s, 60000)
    check(title == "dialog Object Properties", "Alt+Enter opened no Format sheet", title)
    s.screenshot("e2e_format_general.png")
    # A shape made a symbol by its port has two pages: General and Shape.
    key(s, "Down")
    s.screenshot("e2e_format_shape.png")
    key(s, "Escape")
    wait_dialog_closed(s, title)

    s.probe("command", ID_FILE_DOC_PROPERTIES)
    title = dialog_title(s)
    check(title.startswith("dialog ") and title.endswith(" Properties"), "no document properties sheet", title)
    focus_is(s, "Edit", "")
    xdotool("type", "--delay", 30, DOC_TITLE)
    focus_is(s, "Edit", DOC_TITLE)
    s.screenshot("e2e_document_summary.png")
    key(s, "Return")
    wait_dialog_closed(s, title)


def draw_save_and_reopen(s):
    """A user starts the program without a file, draws a rectangle, an
    ellipse and a text with their tools, makes the rectangle and the ellipse
    symbols by giving each a port with the snap point tool, draws a
    connector from the one port to the other, saves the diagram through
    Save As with the path typed into the file dialog and closes the program.
    Started again with the file, it shows the same drawing; the saved file
    holds the four objects and the connection."""
    path = os.path.join(s.out, "drawn.lvd")
    if os.path.exists(path):
        os.remove(path)
    process, _, _ = s.start_and_wait_for_paint()
    pan_zoom_aside(s)
    # The start leaves the status bar telling what the pointer tool does.
    status_is(s, READY)
    left, top, right, bottom = rect = view_rect(s)
    check(right - left > 700 and bottom - top > 450, "the view is too small to draw in", rect)

    def at(dx, dy):
        return left + dx, top + dy

    empty = at(650, 420)  # a place on the page that stays empty
    blank = view_pixels(s, "e2e_blank.png", rect, empty)
    tool(s, ID_TOOL_RECTANGLE, "Ready to create a rectangle.")
    s.drag(*at(120, 120), *at(280, 220))
    status_is(s, READY)
    tool(s, ID_TOOL_ELLIPSE, "Ready to create an ellipse.")
    s.drag(*at(440, 120), *at(600, 220))
    status_is(s, READY)
    tool(s, ID_TOOL_TEXT, "Ready to create a text.")
    s.drag(*at(150, 300), *at(450, 350))
    # The new text's editor opens with the keyboard.
    focus_is(s, "Edit")
    xdotool("type", "--delay", 50, TEXT)
    focus_is(s, "Edit", TEXT)
    click(*empty)  # away from everything: the editor closes
    status_is(s, READY)

    # Ports away from the shapes' centres, facing each other.
    rect_port, ellipse_port = at(260, 170), at(460, 170)
    for port in (rect_port, ellipse_port):
        tool(s, ID_TOOL_SNAP_POINT, "Ready to insert a snap point.")
        click(*port)
        status_is(s, READY)
    tool(s, ID_TOOL_LINE_CONNECTOR, "Ready to create a link.")
    click(*rect_port)
    status_is(s, "In the process of drawing a link.")
    click(*ellipse_port)
    status_is(s, READY)
    click(*empty)  # nothing selected
    drawn = view_pixels(s, "e2e_drawn.png", rect, empty)
    check(drawn.tobytes() != blank.tobytes(), "nothing was drawn")
    format_and_document_sheets(s, at(180, 140))
    click(*empty)

    s.probe("command", ID_FILE_SAVE_AS)
    title = s.probe("dialog", 20000, check=False).strip()
    check(title.startswith("dialog"), "no file dialog", title)
    typed = windows_path(path)
    # The proposed name goes: the typed path takes its place.
    key(s, "End", "shift+Home")
    xdotool("type", "--delay", 30, typed)
    focus_is(s, "Edit", typed)
    key(s, "Return")
    state = s.wait_until(lambda st: os.path.exists(path) and docs_named(st, "drawn"), 60, "the saved diagram")
    check(len(state.docs) == 1, "one diagram window", state)
    prompts = s.close(process)
    check(prompts == 0, "the saved diagram still asked to be saved", prompts)

    process, _, _ = s.start_and_wait_for_paint(windows_path(path))
    pan_zoom_aside(s)
    state = s.wait_until(lambda st: docs_named(st, "drawn"), 60, "the reopened diagram")
    check(len(state.docs) == 1, "one diagram window", state)
    status_is(s, READY)
    check(view_rect(s) == rect, "the view is not where it was", view_rect(s), rect)
    again = view_pixels(s, "e2e_reopened.png", rect, empty)
    check(again.tobytes() == drawn.tobytes(), "the reopened drawing looks different (e2e_drawn.png, e2e_reopened.png)")
    s.close(process)

    problems = check_document_file.check_drawing(path, TEXT)
    check(not problems, "the saved diagram", *problems)
    ole = olefile.OleFileIO(path)
    saved_title = ole.get_metadata().title
    ole.close()
    check(saved_title == DOC_TITLE.encode("cp1252"), "the summary's title is not what the sheet took", saved_title)


def settled_view(s, name, rect, rest):
    """The drawing area's pixels with nothing selected (a click on an empty
    place), without the rulers, whose marks follow the mouse."""
    click(*rest)
    left, top, right, bottom = rect
    return view_pixels(s, name, (left + 30, top + 30, right, bottom), rest)


def ink(image, background=None):
    """Black where the image is dark and the background image (when given)
    is not, white elsewhere: the drawn lines without the page's grid, which
    a shape's fill may cover."""
    dark = image.convert("L").point(lambda v: 255 if v < 128 else 0)
    if background is not None:
        from PIL import ImageChops
        dark = ImageChops.subtract(dark, background.convert("L").point(lambda v: 255 if v < 128 else 0))
    return dark.point(lambda v: 0 if v else 255)


def ink_box(image, background=None):
    """The bounding box of the image's ink, or None."""
    from PIL import ImageOps
    return ImageOps.invert(ink(image, background)).getbbox()


def drawing_distance(a, b):
    """How far apart two ink masks of one drawing are (black ink on white,
    each cropped to its ink): b is brought to a's size, and the answer is
    the larger of the two shares of ink pixels that lie more than two
    pixels from any ink of the other (0 the same drawing, 1 nothing in
    common)."""
    from PIL import ImageFilter
    b = b.resize(a.size, Image.NEAREST)

    def stray(x, y):
        near = y.filter(ImageFilter.MinFilter(5))  # the ink grown by two pixels
        xs, ns = x.tobytes(), near.tobytes()
        ink_count = sum(1 for v in xs if v < 128)
        return sum(1 for v, n in zip(xs, ns) if v < 128 and n >= 128) / max(1, ink_count)

    return max(stray(a, b), stray(b, a))


def render_postscript(path, out_png, dpi=96):
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r%d" % dpi,
                    "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1", "-sOutputFile=" + out_png, path],
                   check=True, timeout=60)
    return Image.open(out_png).convert("RGB")


def menu_by_keyboard(s, title_letter, item_letter, ready):
    """Alt alone marks the menu bar, the letters open the popup and choose
    the item: as a user without a mouse does."""
    menu_by_keys(s, title_letter, item_letter)
    status_is(s, ready)


def first_session(s):
    """What a user does in a first session, checked as the user sees it."""
    path = os.path.join(s.out, "first.lvd")
    printout = os.path.join(s.out, "first.ps")
    for old in (path, printout):
        if os.path.exists(old):
            os.remove(old)
    # The file printer is the default printer of this session.
    s.reg("add", WINDOWS_KEY, "/v", "Device", "/d", PRINTER, "/f", check=True)
    # A new diagram is modified from its creation (it holds the three default
    # libraries): it asks once when the program closes, untouched or not.
    process, _, _ = s.start_and_wait_for_paint()
    status_is(s, READY)
    check(s.close(process) == 1, "the new diagram did not ask once to be saved")

    process, _, _ = s.start_and_wait_for_paint()
    pan_zoom_aside(s)
    status_is(s, READY)
    left, top, right, bottom = rect = view_rect(s)

    def at(dx, dy):
        return left + dx, top + dy

    empty = at(650, 420)
    blank = settled_view(s, "e2e_first_blank.png", rect, empty)
    tool(s, ID_TOOL_RECTANGLE, "Ready to create a rectangle.")
    s.drag(*at(120, 120), *at(280, 220))
    status_is(s, READY)
    one = settled_view(s, "e2e_first_one.png", rect, empty)
    tool(s, ID_TOOL_ELLIPSE, "Ready to create an ellipse.")
    s.drag(*at(360, 150), *at(560, 300))
    status_is(s, READY)
    two = settled_view(s, "e2e_first_two.png", rect, empty)
    check(one.tobytes() != blank.tobytes() and two.tobytes() != one.tobytes(), "nothing was drawn")

    # Undo and redo by their keys, then through the Edit menu opened with
    # Alt alone and the letters.
    for undo, redo, how in ((("key", "ctrl+z"), ("key", "ctrl+y"), "keys"),
                            (("menu", "e", "u"), ("menu", "e", "r"), "menu")):
        for action, expected, what in ((undo, one, "undo"), (redo, two, "redo")):
            if action[0] == "key":
                key(s, action[1])
            else:
                menu_by_keyboard(s, action[1], action[2], READY)
            shown = settled_view(s, "e2e_first_%s_%s.png" % (what, how), rect, empty)
            check(shown.tobytes() == expected.tobytes(), "%s by %s did not give the drawing back" % (what, how))

    # Copy and paste: a second pair appears; undo takes it away again.
    s.probe("command", ID_EDIT_SELECT_ALL)
    key(s, "ctrl+c")
    s.settle()
    key(s, "ctrl+v")
    pasted = settled_view(s, "e2e_first_pasted.png", rect, empty)
    check(pasted.tobytes() != two.tobytes(), "the paste showed nothing")
    key(s, "ctrl+z")
    shown = settled_view(s, "e2e_first_unpasted.png", rect, empty)
    check(shown.tobytes() == two.tobytes(), "undo left the pasted copy")

    # Grouped, the drawing looks the same.
    s.probe("command", ID_EDIT_SELECT_ALL)
    s.probe("command", ID_LAYOUT_GROUP)
    grouped = settled_view(s, "e2e_first_grouped.png", rect, empty)
    check(grouped.tobytes() == two.tobytes(), "grouping changed the drawing")

    # Save As, with the path typed into the file dialog.
    s.probe("command", ID_FILE_SAVE_AS)
    title = s.probe("dialog", 20000, check=False).strip()
    check(title.startswith("dialog"), "no file dialog", title)
    key(s, "End", "shift+Home")
    xdotool("type", "--delay", 30, windows_path(path))
    key(s, "Return")
    s.wait_until(lambda st: os.path.exists(path) and docs_named(st, "first"), 60, "the saved diagram")

    # The fill colour of the group applied to the group changes nothing: the
    # diagram stays saved.
    s.probe("command", ID_EDIT_SELECT_ALL)
    s.probe("command", ID_FORMAT_FILL_COLOR)
    s.settle()
    click(*empty)

    # Print Preview shows the page with the drawing on it.
    s.probe("command", ID_FILE_PRINT_PREVIEW)
    pane = s.wait_for(lambda: s.probe("preview", check=False).split(), lambda out: out[:1] == ["preview"], 30,
                      "the print preview")
    box = tuple(int(v) for v in pane[1:])
    s.screenshot("e2e_first_preview.png")
    with Image.open(os.path.join(s.out, "e2e_first_preview.png")) as shot:
        preview = shot.convert("RGB").crop(box)
    # The sheet is the white in the grey around it; the drawing is on it.
    page = preview.convert("L").point(lambda v: 255 if v == 255 else 0).getbbox()
    check(page is not None, "the preview shows no page (e2e_first_preview.png)")
    sheet = preview.crop(page)
    drawn_on_page = ink_box(sheet)
    check(drawn_on_page is not None, "the previewed page is empty (e2e_first_preview.png)")
    s.probe("command", ID_PREVIEW_CLOSE)
    s.wait_for(lambda: s.probe("preview", check=False).split(), lambda out: out[:1] != ["preview"], 30,
               "the preview to close")
    status_is(s, READY)

    # Printed to the file printer through the print dialog's OK.
    s.reg("add", r"HKCU\Software\Wine\Printing\Spooler", "/v", PRINTER_PORT, "/d", printout, "/f", check=True)
    s.probe("command", ID_FILE_PRINT)
    title = s.probe("dialog", 20000, check=False).strip()
    check(title.startswith("dialog"), "no print dialog", title)
    s.settle()
    key(s, "Return")
    wait_file(printout)
    printed = render_postscript(printout, os.path.join(s.out, "e2e_first_printed.png"))
    # The drawing without the screen's grid: what differs from the blank
    # page; on paper, what is not white.
    printed_box = ink_box(printed)
    check(printed_box is not None, "the printed page is empty (e2e_first_printed.png)")
    screen = ink(two, blank)
    screen = screen.crop(ink_box(two, blank))
    paper = ink(printed).crop(printed_box)
    distance = drawing_distance(screen, paper)
    print("printed page against the screen: %.3f" % distance)
    check(distance < 0.05, "the printed page does not look like the drawing (e2e_first_printed.png)", distance)
    screen_ratio = screen.width / screen.height
    printed_ratio = paper.width / paper.height
    check(abs(screen_ratio / printed_ratio - 1) < 0.05, "the printed drawing has other proportions",
          screen_ratio, printed_ratio)

    # Nothing changed since the save: no prompt.
    check(s.close(process) == 0, "the saved diagram asked to be saved after preview, print and a colour")
    problems = []
    diagram = check_document_file.read_drawing(path, problems)
    check(not problems and diagram is not None, "the saved diagram", *problems)
    objects = diagram["children"]
    check(len(objects) == 1 and sorted(c["class"] for c in objects[0]["children"]) ==
          sorted([check_document_file.RECTANGLE, check_document_file.ELLIPSE]),
          "the saved diagram is not one group of a rectangle and an ellipse",
          [o["class"] for o in objects])
    # The summary information names the program and the version of its
    # version resource.
    import olefile
    with olefile.OleFileIO(path) as ole:
        creator = ole.get_metadata().creating_application
    creator = creator.decode("cp1252") if isinstance(creator, bytes) else creator
    check(creator == VERSION_TEXT, "the summary's application name", creator)

    # Reopened, it looks as it did; a change then asks once.
    process, _, _ = s.start_and_wait_for_paint(windows_path(path))
    pan_zoom_aside(s)
    s.wait_until(lambda st: docs_named(st, "first"), 60, "the reopened diagram")
    status_is(s, READY)
    again = settled_view(s, "e2e_first_reopened.png", rect, empty)
    check(again.tobytes() == two.tobytes(), "the reopened diagram looks different")
    tool(s, ID_TOOL_RECTANGLE, "Ready to create a rectangle.")
    s.drag(*at(150, 330), *at(250, 400))
    status_is(s, READY)
    check(s.close(process) == 1, "a changed diagram did not ask once to be saved")


ID_FORMAT_FILL_PATTERN, ID_VIEW_ZOOM_CUSTOM = 32853, 32885
TOOLBARS = {1011: "standard", 1012: "drawing", 1013: "format_text", 1014: "format_shape", 1015: "layout",
            1016: "zoom", 1017: "view"}


def combo(s, command):
    """A toolbar box: (enabled, selected index, selected value, rectangle,
    text)."""
    out = s.probe("combo", command, check=False).rstrip("\n").split(" ", 8)
    check(len(out) >= 8 and out[0] == "combo", "no box of command %d" % command, out)
    return (out[1] == "1", int(out[2]), int(out[3]), tuple(int(v) for v in out[4:8]),
            out[8] if len(out) > 8 else "")


def combo_is(s, command, condition, what, timeout=20):
    return s.wait_for(lambda: combo(s, command), condition, timeout, what)


def pick_in_box(s, command, downs):
    """Opens a drop-down list box with a click, moves down the list with the
    arrow key and takes the entry with Enter, as a user does."""
    box = combo(s, command)[3]
    click(box[2] - 8, (box[1] + box[3]) // 2)
    for _ in range(downs):
        key(s, "Down")
        s.settle()
    key(s, "Return")
    s.settle()


def toolbar_boxes(s):
    """Two rectangles, one with a hatch picked in the fill pattern box; both
    selected, the box shows no entry; a fill picked there fills both, undo
    takes it back; 150 typed into the zoom box zooms the view."""
    process, _, _ = s.start_and_wait_for_paint()
    pan_zoom_aside(s)
    status_is(s, READY)
    left, top, right, bottom = rect = view_rect(s)

    def at(dx, dy):
        return left + dx, top + dy

    empty = at(650, 420)
    for x in (120, 360):
        tool(s, ID_TOOL_RECTANGLE, "Ready to create a rectangle.")
        s.drag(*at(x, 120), *at(x + 160, 220))
        status_is(s, READY)
    # The second rectangle is still selected: its fill becomes the entry
    # after "Solid" (hatch 0), the first keeps the solid fill.
    _, _, value, _, _ = combo_is(s, ID_FORMAT_FILL_PATTERN, lambda c: c[0] and c[1] >= 0,
                                       "the fill pattern box to show the new rectangle's fill")
    check(value == 255, "a new rectangle is not filled solid", value)
    pick_in_box(s, ID_FORMAT_FILL_PATTERN, 1)
    combo_is(s, ID_FORMAT_FILL_PATTERN, lambda c: c[2] == 0, "the picked hatch")

    s.probe("command", ID_EDIT_SELECT_ALL)
    mixed = combo_is(s, ID_FORMAT_FILL_PATTERN, lambda c: c[0] and c[1] == -1, "the mixed fill shown empty")
    xdotool("mousemove", *empty)
    s.screenshot("e2e_toolbar_fill_mixed.png")
    before = settled_view(s, "e2e_toolbar_before.png", rect, empty)

    s.probe("command", ID_EDIT_SELECT_ALL)
    combo_is(s, ID_FORMAT_FILL_PATTERN, lambda c: c[1] == -1, "the mixed fill again")
    box = combo(s, ID_FORMAT_FILL_PATTERN)[3]
    click(box[2] - 8, (box[1] + box[3]) // 2)
    s.screenshot("e2e_toolbar_fill_open.png")
    # Down from no entry and on to the fourth: hatch 1, which neither has.
    for _ in range(4):
        key(s, "Down")
        s.settle()
    key(s, "Return")
    picked = combo_is(s, ID_FORMAT_FILL_PATTERN, lambda c: c[1] >= 0, "the picked fill")
    print("fill pattern picked in the box: %d" % picked[2])
    filled = settled_view(s, "e2e_toolbar_filled.png", rect, empty)
    check(filled.tobytes() != before.tobytes(), "the picked fill changed nothing")
    key(s, "ctrl+z")
    undone = settled_view(s, "e2e_toolbar_undone.png", rect, empty)
    check(undone.tobytes() == before.tobytes(), "undo did not take the picked fill back in one step")
    s.probe("command", ID_EDIT_SELECT_ALL)
    combo_is(s, ID_FORMAT_FILL_PATTERN, lambda c: c[1] == -1, "the mixed fill after undo")
    click(*empty)

    # The zoom box: 150 typed and Enter. The first session hid the Zoom
    # toolbar: it is shown again first.
    shown = s.probe("bar", TB_ZOOM, check=False).split()
    if shown[:2] != ["bar", "1"]:
        s.probe("command", ID_VIEW_TB_ZOOM)
        s.wait_for(lambda: s.probe("bar", TB_ZOOM, check=False).split()[:2], lambda out: out == ["bar", "1"], 20,
                   "the Zoom toolbar shown")
    zoom = combo_is(s, ID_VIEW_ZOOM_CUSTOM, lambda c: c[0] and c[4] == "100%", "the zoom box at 100%")
    zbox = zoom[3]
    click(zbox[0] + 10, (zbox[1] + zbox[3]) // 2)
    key(s, "End", "shift+Home")
    xdotool("type", "--delay", 50, "150")
    key(s, "Return")
    combo_is(s, ID_VIEW_ZOOM_CUSTOM, lambda c: c[4] == "150%", "the zoom box at 150%")
    zoomed = settled_view(s, "e2e_toolbar_zoomed.png", rect, empty)
    check(zoomed.tobytes() != undone.tobytes(), "the zoom box did not zoom the view")

    # Each toolbar with its boxes, as pictures of their own.
    s.probe("command", ID_EDIT_SELECT_ALL)
    s.screenshot("e2e_toolbars.png")
    with Image.open(os.path.join(s.out, "e2e_toolbars.png")) as shot:
        for nID, name in TOOLBARS.items():
            out = s.probe("bar", nID, check=False).split()
            if len(out) == 6 and out[1] == "1":
                shot.crop(tuple(int(v) for v in out[2:])).save(os.path.join(s.out, "e2e_toolbar_%s.png" % name))
    s.close(process)
def open_save_as(s):
    """File > Save As, waited for; a screenshot shows what came instead."""
    s.probe("command", ID_FILE_SAVE_AS)
    title = s.probe("dialog", 30000, check=False).strip()
    if not title.startswith("dialog"):
        s.screenshot("e2e_save_no_dialog.png")
        print("no file dialog after 30 s (e2e_save_no_dialog.png), %r; the command once more" % (s.state(),))
        s.probe("command", ID_FILE_SAVE_AS)
        title = s.probe("dialog", 30000, check=False).strip()
    check(title.startswith("dialog"), "no file dialog (e2e_save_no_dialog.png)", title, s.state())
    # Keys go where the user sees the caret: the name.
    focus_is(s, "Edit")


def save_with_places(s):
    """Save As as a user does it in the program's own dialog."""
    diagrams = os.path.join(s.out, "My Diagrams e2e")
    os.makedirs(diagrams, exist_ok=True)
    name = "Plan \u00e9t\u00e9 2"
    path = os.path.join(diagrams, name + ".lvd")
    if os.path.exists(path):
        os.remove(path)
    s.reg("add", APP_KEY + r"\Settings", "/v", "FPathsDiagrams", "/t", "REG_SZ", "/d", windows_path(diagrams), "/f",
          check=True)
    process, _, _ = s.start_and_wait_for_paint()
    status_is(s, READY)
    try:
        # Escape closes the dialog and saves nothing.
        open_save_as(s)
        key(s, "Escape")
        s.wait_for(lambda: s.probe("dialog", 0, check=False).strip(), lambda out: out == "timeout", 20,
                   "the dialog to close")

        # The place goes by the name box and leaves it empty; the name typed
        # then goes there.
        open_save_as(s)
        type_into_edit(s, name)
        point = s.probe("control-point", ID_PLACE_DIAGRAMS, check=False).split()
        check(len(point) == 3 and point[0] == "point", "no diagrams place in the dialog", point)
        click(int(point[1]), int(point[2]))
        focus_is(s, "Edit", "")
        type_into_edit(s, name)
        focus_is(s, "Edit", name)
        s.screenshot("e2e_save_dialog.png")
        key(s, "Return")
        s.wait_until(lambda st: os.path.exists(path) and docs_named(st, name), 60, "the diagram saved in the place")
        with open(path, "rb") as f:
            check(f.read(8) == bytes.fromhex("D0CF11E0A1B11AE1"), "the saved diagram is no compound file")
        old = time.time() - 3600
        os.utime(path, (old, old))

        # Again under the same name: asked, "No" keeps the dialog, "Yes" replaces.
        open_save_as(s)
        type_into_edit(s, name)
        focus_is(s, "Edit", name)
        key(s, "Return")
        question = s.wait_for(lambda: s.probe("prompt", check=False).rstrip("\n"), lambda out: out != "none", 20,
                              "the replace question")
        check(name + ".lvd already exists." in question, "the question does not name the file", question)
        s.screenshot("e2e_save_replace.png")
        key(s, "n")
        s.wait_for(lambda: s.probe("prompt", check=False).strip(), lambda out: out == "none", 20, "the question to go")
        check(s.probe("dialog", 0, check=False).startswith("dialog"), "No closed the file dialog")
        check(os.path.getmtime(path) < old + 10, "No replaced the file")
        key(s, "Return")
        s.wait_for(lambda: s.probe("prompt", check=False).rstrip("\n"), lambda out: out != "none", 20,
                   "the question once more")
        key(s, "Return")  # Yes is the default answer
        s.wait_for(lambda: os.path.getmtime(path), lambda t: t > old + 10, 60, "the replaced file")
    except BaseException:
        # A program left running would stand in the way of what follows.
        process.kill()
        raise
    check(s.close(process) == 0, "the saved diagram asked to be saved")
def splash_and_about(s):
    """The splash at a plain start, then the About box through the keyboard."""
    watcher_seen = []
    process = s.start()
    end = time.monotonic() + 60
    while time.monotonic() < end and not watcher_seen:
        watcher_seen = s.splash_windows()
        time.sleep(0.1)
    check(watcher_seen, "no splash at start-up")
    shown = time.monotonic()
    # On the screen, above the main window: its navy frame at the corner of
    # its centred 400 x 260 picture.
    corner = ((1280 - 400) // 2 + 1, (1024 - 260) // 2 + 1)

    # Looked at, at once, for as long as the program keeps its splash: a
    # busy machine slows the looks, not what the program shows.
    path = os.path.join(s.out, "e2e_splash.png")
    seen = False
    while not seen and s.probe("window", "Splash", check=False).split() == ["window", "1"]:
        subprocess.run(["import", "-display", os.environ["DISPLAY"], "-window", "root", path],
                       stderr=subprocess.DEVNULL)
        with Image.open(path) as image:
            seen = image.convert("RGB").getpixel(corner) == (20, 40, 110)
    check(seen, "the splash was not seen on the screen while the program showed it (e2e_splash.png)")
    s.wait_splash_gone(what="the splash to go by itself")
    lasted = time.monotonic() - shown
    check(lasted < 6, "the splash stayed %.1f s" % lasted)
    s.wait_until(lambda st: st.windows == 1 and st.docs, 60, "the first diagram")
    status_is(s, READY)
    # The Pan & Zoom pane, checked in the View menu, floats at (220, 150)
    # in sight: its caption, not the page under it.
    # The main window takes its small frames off the screen for a moment
    # after it shows (as in pan_zoom_aside): the pane is to be seen within
    # a few seconds, not at one given moment.
    xdotool("mousemove", 900, 900)
    pane_seen = False
    for _ in range(6):
        time.sleep(1.5)
        pane_seen = pan_zoom_shown(s)
        if pane_seen:
            break
    check(pane_seen, "the Pan & Zoom pane is not on the screen (e2e_pan_zoom.png)")
    menu_by_keys(s, "h")
    key(s, "a")
    title = s.probe("dialog", 20000, check=False).strip()
    check(title == "dialog About Lorvane", "no About box", title)
    s.screenshot("e2e_about.png")
    key(s, "Return")
    s.wait_for(lambda: s.probe("dialog", 500, check=False).strip(), lambda out: out == "timeout", 20,
               "the About box to close")
    check(s.close(process) == 1, "the new diagram did not ask once to be saved")


def crash_report(s, exe, mapi):
    """A fault inside the program while a changed diagram is open: the
    report beside the program, offered by a fresh process (its Send mails it
    through the tests' mail system), then the faulting program closes as a
    user closes it, asking to save the diagram and keeping its settings."""
    folder = os.path.join(s.out, "crashing")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    program = os.path.join(folder, "Lorvane.exe")
    shutil.copy(exe, program)
    shutil.copy(mapi, os.path.join(folder, "MAPI32.dll"))
    report = os.path.join(folder, "Lorvane.RPT")
    mail = os.path.join(s.out, "crash_mail.txt")
    if os.path.exists(mail):
        os.remove(mail)
    # The system's profile says a mail system is there.
    win_ini = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "win.ini")
    with open(win_ini, "a", newline="\r\n") as f:
        f.write("\n[Mail]\nMAPI=1\n")
    # No settings before the run: those found after it were written by the
    # faulting program's close.
    s.reg("delete", APP_KEY, "/f")
    s.reg("add", APP_KEY + r"\TipOfDay", "/v", "StartUp", "/t", "REG_DWORD", "/d", "0", "/f")
    env = dict(os.environ, WINEDLLOVERRIDES=os.environ.get("WINEDLLOVERRIDES", "") + ";mapi32=n",
               LORVANE_TEST_MAIL_OUT=windows_path(mail))
    process = subprocess.Popen([s.wine, program, "/InduceFault"], cwd=folder, env=env, stdout=s.log, stderr=s.log)
    s.processes.append(process)
    threading.Thread(target=s.answer_chooser, args=(process,), daemon=True).start()
    s.wait_until(lambda st: st.windows == 1 and st.docs, 120, "the first diagram")
    s.wait_splash_gone()
    pan_zoom_aside(s)
    status_is(s, READY)
    left, top, _, _ = view_rect(s)
    tool(s, ID_TOOL_RECTANGLE, "Ready to create a rectangle.")
    s.drag(left + 120, top + 120, left + 280, top + 220)
    status_is(s, READY)
    s.screenshot("e2e_crash_before.png")

    # The tests' fault comes with Help > About, chosen from the keyboard.
    menu_by_keys(s, "h")
    key(s, "a")
    # The report's own process offers it while the faulting one waits.
    dialog = x_window("Lorvane - Critical Error")
    check(dialog, "no report dialog")
    check(process.poll() is None, "the faulting program ended before its windows were closed")
    check(os.path.exists(report), "no crash report beside the program")
    with open(report, "rb") as f:
        text = f.read().decode("cp1252")
    print(text)
    for expected in ("//Report started ", "Exception code: C0000005 ACCESS_VIOLATION", "Fault address:  ",
                     "Version: 1.0.0.1 ", "Registers:", "Call stack:", "Systems info", "Operating system: ",
                     "Processor", "Display: ", "Memory:", "//Report ended "):
        check(expected in text, "the report lacks %r" % expected)
    fault = [line for line in text.split("\r\n") if line.startswith("Fault address:")][0]
    check(" 01:" in fault and fault.endswith("Lorvane.exe"), "the fault is not in the program's code", fault)
    s.screenshot("e2e_crash_report.png")

    # The report's process is not the one the probe watches: the display's
    # own focus says where its keys go.
    def keys_reach(window, what):
        s.wait_for(lambda: subprocess.run(["xdotool", "getwindowfocus"], stdout=subprocess.PIPE,
                                          stderr=subprocess.DEVNULL).stdout.decode().split()[:1],
                   lambda focus: focus == [window], 30, what)
    keys_reach(dialog, "the report dialog to take the keyboard")
    xdotool("key", "Return")  # Send Error Report, the default button
    describe = x_window("What were you doing...")
    keys_reach(describe, "the description box to take the keyboard")
    xdotool("type", "--delay", 30, "Drawing a box")
    s.screenshot("e2e_crash_describe.png")
    xdotool("key", "Tab", "Return")
    wait_file(mail)
    with open(mail, "rb") as f:
        sent = f.read().decode("cp1252")
    check("to: 1 Technical Support Department <SMTP:" in sent, "the mail's recipient", sent[:300])
    check("subject: Lorvane: An Exception has occurred" in sent, "the mail's subject", sent[:300])
    check("Drawing a box" in sent and "//Report started " in sent, "the mail's text", sent[:600])
    check("flags: 9" in sent, "the mail was not sent with the mail system's dialog", sent[:100])

    # The report dialog gone, the faulting program closes its main window:
    # the changed diagram asks to be saved.
    prompt = s.wait_for(lambda: s.probe("prompt", check=False).strip(), lambda out: out.startswith("prompt"), 60,
                        "the save prompt")
    check("Save changes" in prompt, "not a save prompt", prompt)
    s.screenshot("e2e_crash_save_prompt.png")
    check(process.poll() is None, "the program ended without waiting for the answer")
    key(s, "n")
    process.wait(timeout=60)
    check(process.returncode != 0, "the faulting program ended as if nothing happened", process.returncode)
    # Its failing status is this test's own doing: the session's final check
    # of how the program ended leaves it out.
    s.processes.remove(process)
    check(s.reg_value(APP_KEY + r"\Settings", "GridVisible") is not None, "the settings were not kept")
    check("_Default" in s.reg("query", APP_KEY + r"\Workspace2.16"), "the workspace was not kept")
    shutil.rmtree(folder, ignore_errors=True)


def run(s, args):

    # Two small diagrams in the output folder, made by the scale drawing's
    # own writer.
    s.run([args.bench, "make", "10"])
    s.run([args.bench, "make", "12"])
    small, other = (os.path.join(args.out, "open_%d.lvd" % n) for n in (10, 12))

    # A first start with settings of a user before: two changed values and a
    # library list that does not decode.
    settings = APP_KEY + r"\Settings"
    s.reg("add", settings, "/v", "GridVisible", "/t", "REG_DWORD", "/d", "0", "/f", check=True)
    s.reg("add", settings, "/v", "ColorPageBreaks", "/t", "REG_DWORD", "/d", str(0x070809), "/f", check=True)
    s.reg("add", settings, "/v", "FPathLibraries", "/t", "REG_BINARY", "/d", "DEADBEEF", "/f", check=True)
    before, prompts = session_one(s, small, other)
    print("first session closed, %d save prompts answered" % prompts)
    check_registry(s, small)
    session_two(s, before)
    # The second start wrote back what it had read: had a setting or the
    # recent files not come back, its close would have written defaults.
    check_registry(s, small)
    draw_save_and_reopen(s)
    first_session(s)
    toolbar_boxes(s)
    save_with_places(s)
    splash_and_about(s)
    crash_report(s, args.exe, args.mapi)


if __name__ == "__main__":
    run_script("end-to-end", run, extra=("bench", "mapi"),
               clean_up=lambda s, args: s.reg("delete", WINDOWS_KEY, "/v", "Device", "/f"))

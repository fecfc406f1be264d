#!/usr/bin/python3
"""The Customize sheet in the real Lorvane.exe, as a user meets it:

1. Tools > Customize opens the sheet (the frame's bars enter customisation).
2. On the Menus page a context menu is chosen: it opens for editing and
   goes again with the dashes. On the Commands page the File category's
   first command is dragged onto the View toolbar: it becomes a button
   there; dragged onto the menu bar's File title, it opens that menu for
   editing and goes to its end (seen in the File menu after the sheet and
   after the restart).
3. On the Command Bars page New makes a toolbar named "My Bar"; it floats.
   From the Commands page New (Standart toolbar), Font (Format text
   toolbar), Zoom Level (Zoom toolbar) and Line Color (Format shape toolbar)
   are dragged onto it: they arrive as the New menu button, the font box,
   the zoom box and the line colour button. With
   the sheet closed they are used on a drawn rectangle and text: a colour
   picked from the palette draws the rectangle's line in it, the font box
   shows the selection's font, 150 typed into the zoom box zooms the view.
4. On the Keyboard page Ctrl+Shift+K is assigned to the first command of
   the File category (Close).
5. On the Tools page a new tool runs Notepad with a file name argument
   that holds a blank and an ampersand. On the Options page Large Icons
   doubles the bars' pictures.
6. Close, then the program is closed and started again: the button, the
   toolbar, the key, the tool, the File menu's new item and the large
   icons are all still there (registry below
   "Workspace2.16"), Ctrl+Shift+K closes the diagram, and the tool's
   command starts Notepad with its file. My Bar floats with its four
   special buttons, as wide as before, which work as before (New drops its
   menu). Reset of the
   Standard toolbar on
   the Command Bars page gives it back its own size, and the Help button
   stays clear of the next bar.

Usage: e2e_customize.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe --out FOLDER
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lorvane_session import (APP_KEY, check, click, drag, focus_is, run_script, view_rect,  # noqa: E402
                             visible_windows, wait_gone, windows_path, x_window, xdotool)
from lorvane_session import key as send_keys  # noqa: E402
from e2e_shell import pan_zoom_aside, pan_zoom_in_place, status_is, tool  # noqa: E402
from PIL import Image  # noqa: E402

ID_VIEW_CUSTOMIZE = 32805
ID_TOOL_FIRST = 32818
VIEW_BAR = 1017
MENU_BAR = 0xE806
IDC_MENU_CONTEXT = 28714
PROFILE = APP_KEY + r"\Workspace2.16\_Default"
IDC_TREE = 28768
IDC_CATEGORIES = 28703
IDC_COMMANDS = 28704
IDC_TB_NEW = 28710
IDC_TB_NAME = 28689
IDC_KB_COMMANDS = 28723
IDC_KB_NEW_KEY = 28726
IDC_KB_ASSIGN = 28727
# The hot-key control's Ctrl+Shift+K: the modifiers (Shift 1, Ctrl 2) above the key.
CTRL_SHIFT_K = (0x02 | 0x01) << 8 | 0x4B
# The New button of the editable list of tools (a child of the list box).
IDC_TOOLS_NEW = 101
IDC_TOOLS_COMMAND = 2017
IDC_TOOLS_ARGUMENTS = 2019
IDC_CUST_OPT_LARGE = 28732
TOOL_FILE = "tool arg & more.txt"
MY_BAR = 32807
STANDARD_BAR = 1011
FORMAT_TEXT_BAR = 1013
ZOOM_BAR = 1016
ID_FORMAT_FONT = 32837
ID_VIEW_ZOOM_CUSTOM = 32885
ID_TOOL_RECTANGLE = 32910
ID_TOOL_TEXT = 32834
ID_EDIT_SELECT_ALL = 57642
IDC_TB_LIST = 28706
IDC_TB_RESET = 28708
IDCANCEL = 2
READY = "Ready to select."
# Catalogue category, command line, and the box it becomes (0: a button).
USER_BAR_COMMANDS = (("Standart toolbar", "New", 0),
                     ("Format text toolbar", "Font", ID_FORMAT_FONT),
                     ("Zoom toolbar", "Zoom Level", ID_VIEW_ZOOM_CUSTOM),
                     ("Format shape toolbar", "Line Color", 0))


def point(s, control):
    out = s.probe("control-point", control, check=False).split()
    check(len(out) == 3 and out[0] == "point", "no control %d in a dialog" % control, out)
    return int(out[1]), int(out[2])


def shot(s, name):
    s.screenshot(name)


def wait_value(s, control, value, what):
    """Waits until a control of the dialog holds the value (a list box's
    selected line, a hot-key control's key)."""
    s.wait_for(lambda: s.probe("control-value", control, check=False).split(),
               lambda seen: seen == ["value", str(value)], 20, what)


def choose_in_box(s, control, key, chosen, what):
    """Drops a box's list with a click and moves in it with the key, until
    chosen() holds; Return then closes the list if it is still down. The
    window a choice opens may take the focus from the list (the window
    manager gives new windows the focus), closing it: a Return sent then
    would press the sheet's default button."""
    click(*point(s, control))
    s.wait_for(lambda: s.probe("control-value", control, check=False).split(),
               lambda seen: seen[-1:] == ["down"], 20, "the box's list to drop")
    send_keys(s, key)
    s.wait_for(chosen, bool, 20, what)
    s.settle()
    if s.probe("control-value", control, check=False).split()[-1:] == ["down"]:
        send_keys(s, "Return")
        s.settle()


def next_page(s, key="Down"):
    """The tree's empty middle takes the focus; the key moves to the next
    page (the page then has the focus)."""
    click(*point(s, IDC_TREE))
    send_keys(s, key)
    s.settle()


def drag_to(s, x0, y0, x1, y1, steps=12, name="e2e_customize_dragging.png"):
    """A left-button drag, shown on the screen just before the drop."""
    drag(x0, y0, x1, y1, steps, before_release=lambda: shot(s, name))


def bar_rect(s, bar):
    out = s.probe("bar", bar, check=False).split()
    check(len(out) == 6 and out[0] == "bar", "no bar %d" % bar, out)
    return tuple(int(v) for v in out[2:])


def list_point(s, control, text):
    out = s.probe("list-point", control, text, check=False).split()
    check(len(out) == 3 and out[0] == "point", "no line %r in list %d" % (text, control), out)
    return int(out[1]), int(out[2])


def combo(s, command, bar):
    """A box on a bar: (enabled, rectangle, text)."""
    out = s.probe("combo", command, bar, check=False).rstrip("\n").split(" ", 8)
    check(len(out) >= 8 and out[0] == "combo", "no box %d on bar %d" % (command, bar), out)
    return out[1] == "1", tuple(int(v) for v in out[4:8]), out[8] if len(out) > 8 else ""


def bar_buttons(s, bar):
    out = s.probe("button-row", bar, check=False).split()
    check(len(out) == 5 and out[0] == "buttons", "no buttons on bar %d" % bar, out)
    return tuple(int(v) for v in out[1:])


def fill_user_bar(s):
    """On the Command Bars page: My Bar, new and floating, moves clear of the
    sheet; from the Commands page a command of each special kind is dragged
    onto it."""
    x_window("My Bar")
    s.probe("move", "My Bar", 300, 780)
    s.settle()
    for _ in range(2):
        next_page(s)
    for category, command, box in USER_BAR_COMMANDS:
        click(*list_point(s, IDC_CATEGORIES, category))
        before = bar_rect(s, MY_BAR)
        x, y = list_point(s, IDC_COMMANDS, command)
        drag_to(s, x, y, before[2] - 4, (before[1] + before[3]) // 2,
                name="e2e_customize_user_bar_dragging.png")
        after = bar_rect(s, MY_BAR)
        check(after[2] - after[0] > before[2] - before[0], "My Bar did not take %s at once" % command, before, after)
        if box:
            combo(s, box, MY_BAR)
    shot(s, "e2e_customize_user_bar.png")


def orange_pixels(s, name, rect):
    """How many pixels of the screen's rectangle are the palette's Orange."""
    s.screenshot(name)
    with Image.open(os.path.join(s.out, name)) as image:
        area = image.convert("RGB").crop(rect)
        return sum(1 for r, g, b in area.getdata() if abs(r - 255) < 24 and abs(g - 104) < 24 and abs(b - 32) < 24)


def user_bar_shown(s):
    """My Bar on the screen. A click into the main window leaves the small
    frames of floating bars under it on this display (the kit puts them up
    again only after the window was shown or activated anew): the user
    hides My Bar and shows it again from its toolbar command."""
    for _ in range(2):
        s.probe("command", MY_BAR)
        s.settle()
    s.wait_for(lambda: s.probe("bar", MY_BAR, check=False).split()[:2], lambda b: b == ["bar", "1"], 20,
               "My Bar on the screen")
    s.settle()


def use_user_bar(s, tag):
    """A rectangle and a text drawn and both selected; each special button
    of My Bar used on them: a line colour from its palette, the font box
    showing the selection's font, and 150 typed into its zoom box."""
    pan_zoom_aside(s)
    status_is(s, READY)
    left, top, right, bottom = view_rect(s)
    tool(s, ID_TOOL_RECTANGLE, "Ready to create a rectangle.")
    s.drag(left + 200, top + 150, left + 360, top + 250)
    status_is(s, READY)
    tool(s, ID_TOOL_TEXT, "Ready to create a text.")
    s.drag(left + 200, top + 320, left + 420, top + 370)
    s.settle()
    xdotool("type", "--delay", 50, "Font")
    click(left + 600, top + 450)  # away from everything: the editor closes
    status_is(s, READY)
    s.probe("command", ID_EDIT_SELECT_ALL)
    user_bar_shown(s)
    # The line colour: a swatch of the palette dropped from the button's
    # arrow (the last button of My Bar). The palette opens below the
    # button, which starts where the zoom box ends: tear-off strip, "No
    # Line", then rows of 18-pixel swatches; Orange is the second of the
    # second row.
    buttons = bar_buttons(s, MY_BAR)
    frame = (left + 190, top + 140, left + 370, top + 260)
    check(orange_pixels(s, "e2e_customize_%s_line_before.png" % tag, frame) == 0, "an orange line already")
    click(buttons[2] - 5, (buttons[1] + buttons[3]) // 2)
    s.settle()
    shot(s, "e2e_customize_%s_line_palette.png" % tag)
    zoom_box = combo(s, ID_VIEW_ZOOM_CUSTOM, MY_BAR)[1]
    click(zoom_box[2] + 1 + 3 + 18 + 9, buttons[3] + 1 + 9 + 3 + 22 + 3 + 18 + 9)
    s.wait_for(lambda: orange_pixels(s, "e2e_customize_%s_line_after.png" % tag, frame), lambda n: n > 100, 20,
               "the rectangle's line in the picked colour")
    # The font: My Bar's box follows the selection (the text's font).
    s.wait_for(lambda: combo(s, ID_FORMAT_FONT, MY_BAR), lambda c: c[0] and c[2] != "", 20,
               "My Bar's font box to show the text's font")
    # The zoom: 150 typed into My Bar's zoom box.
    box = combo(s, ID_VIEW_ZOOM_CUSTOM, MY_BAR)[1]
    click(box[0] + 10, (box[1] + box[3]) // 2)
    xdotool("key", "End", "shift+Home")
    xdotool("type", "--delay", 50, "150")
    xdotool("key", "Return")
    s.wait_for(lambda: combo(s, ID_VIEW_ZOOM_CUSTOM, ZOOM_BAR), lambda c: c[2].startswith("150"), 20,
               "the view zoomed to 150%")
    shot(s, "e2e_customize_%s_used.png" % tag)


def new_menu_drops(s):
    """The arrow of My Bar's first button (New, just before the font box)
    drops the New menu below it."""
    buttons = bar_buttons(s, MY_BAR)
    font_box = combo(s, ID_FORMAT_FONT, MY_BAR)[1]
    click(font_box[0] - 7, (buttons[1] + buttons[3]) // 2)
    s.probe("menu")
    shot(s, "e2e_customize_new_menu.png")
    out = s.probe("menu-rect", check=False).split()
    check(len(out) == 5 and out[0] == "menu", "New dropped no menu", out)
    left, top = int(out[1]), int(out[2])
    check(abs(left - buttons[0]) < 40 and buttons[3] - 4 <= top <= buttons[3] + 40,
          "the New menu is not below its button", buttons, out)
    xdotool("key", "Escape")
    s.settle()


def reset_standard(s):
    """Command Bars page: the Standard toolbar, reset, keeps its own size and
    stays clear of the bar after it in its row."""
    own = bar_rect(s, STANDARD_BAR)
    s.probe("command", ID_VIEW_CUSTOMIZE)
    x_window("Customize")
    next_page(s)
    click(*point(s, IDC_TB_LIST))
    xdotool("type", "Standart")
    s.settle()
    click(*point(s, IDC_TB_RESET))
    x_window("Lorvane")
    click(*point(s, 6))  # Yes
    s.settle()
    shot(s, "e2e_customize_standard_reset.png")
    reset = bar_rect(s, STANDARD_BAR)
    check(reset == own, "the Standard toolbar changed its size with Reset", own, reset)
    for bar in (1012, 1013, 1014, 1015, 1016, 1017):
        other = bar_rect(s, bar)
        if other[1] == reset[1] and other[0] >= reset[0]:
            check(other[0] >= reset[2], "the Help button lies under bar %d" % bar, reset, other)
    click(*point(s, IDCANCEL))
    wait_gone("Customize")


def open_file_menu(s, name):
    """A click on the menu bar's first title (File) opens its menu once the
    program has taken the click."""
    s.settle()
    menu = bar_rect(s, MENU_BAR)
    click(menu[0] + 24, (menu[1] + menu[3]) // 2)
    shot(s, name)
    s.wait_for(lambda: s.probe("menu", check=False).strip(), lambda m: m == "menu", 10, "the File menu to open")


def close_notepad():
    notepad = ".* - Notepad"
    for window in visible_windows(notepad):
        xdotool("windowclose", window.decode())
    wait_gone(notepad)


def customise(s):
    s.probe("command", ID_VIEW_CUSTOMIZE)
    x_window("Customize")
    shot(s, "e2e_customize_customization.png")

    # 2. Menus page (Command Bars, Menus): the first context menu opens as a
    # window of its own and closes with the dashes.
    for _ in range(2):
        next_page(s)
    choose_in_box(s, IDC_MENU_CONTEXT, "Down", lambda: visible_windows("Diagram menu"),
                  "the context menu did not open for editing")
    shot(s, "e2e_customize_menus.png")
    choose_in_box(s, IDC_MENU_CONTEXT, "Home", lambda: not visible_windows("Diagram menu"),
                  "the context menu stayed open")
    # Commands page.
    next_page(s)
    click(*point(s, IDC_CATEGORIES))
    xdotool("key", "Home")
    shot(s, "e2e_customize_commands.png")
    lx, ly = point(s, IDC_COMMANDS)
    before = bar_rect(s, VIEW_BAR)
    # The first line of the command list, dragged past the bar's last button.
    commands_top = ly - 100
    drag_to(s, lx - 60, commands_top + 12, before[2] - 6, (before[1] + before[3]) // 2)
    after = bar_rect(s, VIEW_BAR)
    check(after[2] - after[0] > before[2] - before[0], "the View bar did not grow", before, after)
    shot(s, "e2e_customize_dropped.png")
    # The same command onto the menu bar's first title (File).
    menu = bar_rect(s, MENU_BAR)
    drag_to(s, lx - 60, commands_top + 12, menu[0] + 24, (menu[1] + menu[3]) // 2,
            name="e2e_customize_menu_dragging.png")
    check(visible_windows("&File"), "the File menu did not open for editing")
    shot(s, "e2e_customize_menu_dropped.png")

    # 3. Command Bars page: Up three times from Commands.
    for _ in range(2):
        next_page(s, "Up")
    shot(s, "e2e_customize_toolbars.png")
    click(*point(s, IDC_TB_NEW))
    x_window("Toolbar Name")
    xdotool("type", "My Bar")
    xdotool("key", "Return")
    shot(s, "e2e_customize_new_toolbar.png")
    fill_user_bar(s)

    # 4. Keyboard page: on from Commands.
    next_page(s)
    click(*point(s, IDC_KB_COMMANDS))
    focus_is(s, "ListBox")
    xdotool("key", "Home")
    wait_value(s, IDC_KB_COMMANDS, 0, "the first command to be chosen")
    click(*point(s, IDC_KB_NEW_KEY))
    focus_is(s, "msctls_hotkey32")
    xdotool("key", "ctrl+shift+k")
    wait_value(s, IDC_KB_NEW_KEY, CTRL_SHIFT_K, "the new key field to hold Ctrl+Shift+K")
    s.settle()
    shot(s, "e2e_customize_keyboard.png")
    click(*point(s, IDC_KB_ASSIGN))

    # 5. Tools page: Mouse, Tools.
    next_page(s)
    shot(s, "e2e_customize_mouse.png")
    next_page(s)
    # New opens the name of a new line for typing; Return keeps it.
    click(*point(s, IDC_TOOLS_NEW))
    xdotool("type", "Note Tool")
    shot(s, "e2e_customize_tools_naming.png")
    xdotool("key", "Return")
    s.settle()
    check(visible_windows("Customize"), "Return in the tool's name closed the sheet")
    click(*point(s, IDC_TOOLS_COMMAND))
    xdotool("type", "notepad.exe")
    click(*point(s, IDC_TOOLS_ARGUMENTS))
    xdotool("type", '"%s"' % windows_path(os.path.join(s.out, TOOL_FILE)))
    shot(s, "e2e_customize_tools.png")
    next_page(s)
    small = bar_rect(s, VIEW_BAR)
    click(*point(s, IDC_CUST_OPT_LARGE))
    large = bar_rect(s, VIEW_BAR)
    check(large[3] - large[1] >= small[3] - small[1] + 12, "Large Icons left the View bar as it was", small, large)
    shot(s, "e2e_customize_options.png")
    for _ in range(8):
        next_page(s, "Up")
    shot(s, "e2e_customize_workspace.png")
    xdotool("key", "Escape")
    s.settle()
    check(not visible_windows("Customize"), "the sheet stayed open")
    check(not visible_windows("&File"), "the File menu stayed open for editing")
    # The floating pane shows again after the sheet, where it stood.
    pan_zoom_in_place(s)
    # The File menu as the program shows it now ends with the command.
    open_file_menu(s, "e2e_customize_menu_after.png")
    xdotool("key", "Escape")
    s.settle()
    use_user_bar(s, "before")
    return small, bar_rect(s, MY_BAR)


def run(s, _args):
    with open(os.path.join(s.out, TOOL_FILE), "w") as f:
        f.write("written by the end-to-end test\n")
    process, _, _ = s.start_and_wait_for_paint()
    # The View bar as it was before Large Icons.
    before_restart, my_bar_before = customise(s)
    s.close(process)

    # 6. What survived, as stored.
    buttons = s.reg_value(PROFILE + r"\Toolbars", "Buttons%d" % VIEW_BAR) or ""
    check(buttons != "", "the View bar's buttons were not stored")
    check(s.reg_value(PROFILE + r"\Toolbars", "UserToolBar32807") == "My Bar", "the new toolbar was not stored")
    keys = (s.reg_value(PROFILE + r"\Keyboard", "Default") or "").lower()
    # Ctrl+Shift+K for command 32977: flags 0x0D, key 0x4B, command 0x80D1.
    check("0d004b00d180" in keys, "the shortcut key was not stored", keys)
    check(s.reg_value(PROFILE + r"\Tools", "Name2") == "Note Tool", "the tool was not stored")
    check("Frame" in s.reg("query", PROFILE + r"\Menus"), "the edited File menu was not stored")
    # My Bar's first button: command 57600 (Diagram) stored as a menu button (flag 0x10).
    my_buttons = (s.reg_value(PROFILE + r"\Toolbars", "Buttons%d" % MY_BAR) or "").upper()
    check(my_buttons.startswith("00E1000010000000"), "New was not stored as a menu button", my_buttons)

    process, _, _ = s.start_and_wait_for_paint()
    after = bar_rect(s, VIEW_BAR)
    shot(s, "e2e_customize_restart.png")
    # My Bar floats where the program puts it again; out of the menu bar's
    # and the sheet's way.
    x_window("My Bar")
    s.probe("move", "My Bar", 300, 780)
    # Pictures twice their size make the bar taller by their height.
    check(after[3] - after[1] >= before_restart[3] - before_restart[1] + 12,
          "the icons are small after the restart", before_restart, after)
    pan_zoom_in_place(s)
    open_file_menu(s, "e2e_customize_menu_restart.png")
    xdotool("key", "Escape")
    s.settle()
    check(after[2] - after[0] > 0, "the View bar is gone")
    # My Bar floats with its boxes and its colour button.
    # (The main window puts its floating bars up again a moment after a menu
    # closes.)
    s.wait_for(lambda: s.probe("bar", MY_BAR, check=False).split()[:2], lambda b: b == ["bar", "1"], 20,
               "My Bar shown after the restart")
    for _, _, box in USER_BAR_COMMANDS:
        if box:
            combo(s, box, MY_BAR)
    # Its buttons as wide as before (New and Line Color with large icons).
    my_bar_after = bar_rect(s, MY_BAR)
    check(my_bar_after[2] - my_bar_after[0] == my_bar_before[2] - my_bar_before[0],
          "My Bar changed its width with the restart", my_bar_before, my_bar_after)
    new_menu_drops(s)
    reset_standard(s)
    use_user_bar(s, "restart")
    state = s.state()
    check(len(state.docs) == 1, "one diagram at start", state)
    # The keys go to the diagram the user clicked into.
    view = [int(v) for v in s.probe("view").split()[1:]]
    click((view[0] + view[2]) // 2, (view[1] + view[3]) // 2)
    xdotool("key", "ctrl+shift+k")
    shot(s, "e2e_customize_key_pressed.png")
    # The new diagram asks whether to keep it: No.
    if visible_windows("Lorvane"):
        xdotool("key", "n")
    s.wait_until(lambda st: len(st.docs) == 0, 20, "Ctrl+Shift+K to close the diagram")
    s.probe("command", ID_TOOL_FIRST + 2)
    x_window("%s - Notepad" % TOOL_FILE.replace("&", "."), timeout=40)
    shot(s, "e2e_customize_tool_ran.png")
    close_notepad()
    s.close(process)


if __name__ == "__main__":
    run_script("customize end-to-end", run, clean_up=lambda s, args: close_notepad())

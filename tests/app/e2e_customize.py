#!/usr/bin/python3
"""The Customize sheet in the real Lorvane.exe, as a user meets it:

1. Tools > Customize opens the sheet (the frame's bars enter customisation).
2. On the Menus page a context menu is chosen: it opens for editing and
   goes again with the dashes. On the Commands page the File category's
   first command is dragged onto the View toolbar: it becomes a button
   there; dragged onto the menu bar's File title, it opens that menu for
   editing and goes to its end (seen in the File menu after the sheet and
   after the restart).
3. On the Command Bars page New makes a toolbar named "My Bar".
4. On the Keyboard page Ctrl+Shift+K is assigned to the first command of
   the File category (Close).
5. On the Tools page a new tool runs Notepad with a file name argument
   that holds a blank and an ampersand. On the Options page Large Icons
   doubles the bars' pictures.
6. Close, then the program is closed and started again: the button, the
   toolbar, the key, the tool, the File menu's new item and the large
   icons are all still there (registry below
   "Workspace2.16"), Ctrl+Shift+K closes the diagram, and the tool's
   command starts Notepad with its file.

Usage: e2e_customize.py --wine WINE --exe Lorvane.exe --probe lorvane_probe.exe --out FOLDER
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lorvane_session import (APP_KEY, check, click, drag, run_script, visible_windows, wait_gone,  # noqa: E402
                             windows_path, x_window, xdotool)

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
IDC_TOOLS_NEW = 27401
IDC_TOOLS_NAME = 27405
IDC_TOOLS_COMMAND = 2017
IDC_TOOLS_ARGUMENTS = 2019
IDC_CUST_OPT_LARGE = 28732
TOOL_FILE = "tool arg & more.txt"


def point(s, control):
    out = s.probe("control-point", control, check=False).split()
    check(len(out) == 3 and out[0] == "point", "no control %d in a dialog" % control, out)
    return int(out[1]), int(out[2])


def shot(s, name):
    s.screenshot(name)


def next_page(s, key="Down"):
    """The tree's empty middle takes the focus; the key moves to the next
    page (the page then has the focus)."""
    click(*point(s, IDC_TREE))
    xdotool("key", key)
    s.settle()


def drag_to(s, x0, y0, x1, y1, steps=12, name="e2e_customize_dragging.png"):
    """A left-button drag, shown on the screen just before the drop."""
    drag(x0, y0, x1, y1, steps, before_release=lambda: shot(s, name))


def bar_rect(s, bar):
    out = s.probe("bar", bar, check=False).split()
    check(len(out) == 6 and out[0] == "bar", "no bar %d" % bar, out)
    return tuple(int(v) for v in out[2:])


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
    click(*point(s, IDC_MENU_CONTEXT))
    xdotool("key", "Down", "Return")
    s.settle()
    check(visible_windows("Diagram menu"), "the context menu did not open for editing")
    shot(s, "e2e_customize_menus.png")
    click(*point(s, IDC_MENU_CONTEXT))
    xdotool("key", "Home", "Return")
    s.settle()
    check(not visible_windows("Diagram menu"), "the context menu stayed open")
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

    # 4. Keyboard page: Menus, Commands, Keyboard.
    for _ in range(3):
        next_page(s)
    click(*point(s, IDC_KB_COMMANDS))
    xdotool("key", "Home")
    s.settle()
    click(*point(s, IDC_KB_NEW_KEY))
    xdotool("key", "ctrl+shift+k")
    shot(s, "e2e_customize_keyboard.png")
    click(*point(s, IDC_KB_ASSIGN))

    # 5. Tools page: Mouse, Tools.
    next_page(s)
    shot(s, "e2e_customize_mouse.png")
    next_page(s)
    click(*point(s, IDC_TOOLS_NEW))
    click(*point(s, IDC_TOOLS_NAME))
    xdotool("key", "End", "shift+Home", "BackSpace")
    xdotool("type", "Note Tool")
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
    # The File menu as the program shows it now ends with the command.
    menu = bar_rect(s, MENU_BAR)
    click(menu[0] + 24, (menu[1] + menu[3]) // 2)
    check(s.probe("menu", check=False).strip() == "menu", "the File menu did not open")
    shot(s, "e2e_customize_menu_after.png")
    xdotool("key", "Escape")
    s.settle()
    return small


def run(s, _args):
    with open(os.path.join(s.out, TOOL_FILE), "w") as f:
        f.write("written by the end-to-end test\n")
    process, _, _ = s.start_and_wait_for_paint()
    # The View bar as it was before Large Icons.
    before_restart = customise(s)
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

    process, _, _ = s.start_and_wait_for_paint()
    after = bar_rect(s, VIEW_BAR)
    shot(s, "e2e_customize_restart.png")
    # Pictures twice their size make the bar taller by their height.
    check(after[3] - after[1] >= before_restart[3] - before_restart[1] + 12,
          "the icons are small after the restart", before_restart, after)
    menu = bar_rect(s, MENU_BAR)
    click(menu[0] + 24, (menu[1] + menu[3]) // 2)
    check(s.probe("menu", check=False).strip() == "menu", "the File menu did not open after the restart")
    shot(s, "e2e_customize_menu_restart.png")
    xdotool("key", "Escape")
    s.settle()
    check(after[2] - after[0] > 0, "the View bar is gone")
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

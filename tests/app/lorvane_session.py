"""Drives the real Lorvane.exe from the Linux side, under the display and Wine
prefix of the calling session (DISPLAY, WINEPREFIX... in the environment).

The program is seen from outside only: through lorvane_probe.exe (a small
Windows program that reads and posts to the program's windows), the
registry through Wine's reg tool, and the X display through xdotool."""
import argparse
import atexit
import os
import shutil
import subprocess
import sys
import threading
import time

APP_KEY = r"HKCU\Software\Brenmoor Systems\Lorvane"


def windows_path(path):
    """The Unix path as the program sees it (Wine maps / to drive Z:)."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def check(condition, message, *details):
    if not condition:
        raise AssertionError(message + ("" if not details else ": " + " ".join(repr(d) for d in details)))


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True)


def run_script(title, steps, extra=(), clean_up=None):
    """The frame of an end-to-end script: its arguments (--wine, --exe,
    --probe, --out and the names in extra), a session on them with the
    program's settings cleared before and after, and its verdict.
    steps(s, args) runs the script's steps. Whatever happens, every program
    the session started is ended, then clean_up(s, args) (when given) takes
    away what the script placed. Ends the script: "TITLE: pass", or
    "TITLE: FAIL: why" and a failing status."""
    parser = argparse.ArgumentParser()
    for name in ("wine", "exe", "probe") + tuple(extra) + ("out",):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    s = Session(args.wine, args.exe, args.probe, args.out)
    s.reg("delete", APP_KEY, "/f")
    try:
        steps(s, args)
    except AssertionError as e:
        print("%s: FAIL: %s" % (title, e))
        sys.exit(1)
    finally:
        s.end_all()
        if clean_up is not None:
            clean_up(s, args)
        s.reg("delete", APP_KEY, "/f")
    print("%s: pass" % title)
    sys.exit(0)


# The session of the running script, for the helpers that wait on the program.
_session = None


def settle(timeout=20):
    """Waits until the program has taken the input sent to it so far and
    waits for more (lorvane_probe's idle)."""
    if _session is not None:
        _session.settle(timeout)


def _screen():
    """The whole screen's pixels as raw bytes."""
    return subprocess.run(["import", "-display", os.environ.get("DISPLAY", ""), "-window", "root", "rgb:-"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout


def wait_screen_still(timeout=5):
    """Waits until two looks at the screen a moment apart are alike (a
    blinking caret keeps each of its states longer than that moment)."""
    end = time.monotonic() + timeout
    last = _screen()
    while time.monotonic() < end:
        time.sleep(0.15)
        now = _screen()
        if now == last:
            return
        last = now


def drag(x0, y0, x1, y1, steps=14, before_release=None, every_step=False):
    """A left-button drag in steps, as a hand makes it. The program has
    taken the press and the first step (which starts its drag, or the
    system's drag loop) before the rest of the way comes, and the whole way
    before the button goes up; before_release() runs with the button still
    down. Returns once the program has let the mouse go (its own drag, or a
    drag loop that dropped where the pointer is) and taken it all.
    every_step: the program takes each step before the next comes, for a
    drag that starts the system's drag loop only part-way (a library item
    leaving its pane): the loop sees the pointer over the target only when
    the pointer moves after it started."""
    xdotool("mousemove", x0, y0)
    settle()
    xdotool("mousedown", 1)
    settle()
    for i in range(1, steps + 1):
        xdotool("mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        if every_step or i == 1 or i == steps:
            settle()
    if before_release is not None:
        before_release()
    xdotool("mouseup", 1)
    if _session is not None:
        _session.probe("released", 20000)
    settle()


def click(x, y, button=1):
    """A click at the point, once the program has seen the pointer there;
    returns once the program has taken it."""
    xdotool("mousemove", x, y)
    settle()
    xdotool("click", button)
    settle()


def visible_windows(name):
    """The X windows (xdotool's ids) of the visible windows of that title."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.split()


def x_window(name, timeout=60):
    """The X window of a visible window of that title (xdotool's id)."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        found = visible_windows(name)
        if found:
            return found[0].decode()
        time.sleep(0.2)
    raise AssertionError("no window %r" % name)


def wait_gone(name, timeout=30):
    end = time.monotonic() + timeout
    while visible_windows(name):
        if time.monotonic() > end:
            raise AssertionError("the window %r stayed" % name)
        time.sleep(0.2)


def keys_reach_program(s, timeout=20):
    """Waits until the display gives the keys to the window the program has
    made active. When a window closes or opens, a window manager first
    gives the keyboard to a window of its own and hands it to the program's
    window only once the program has taken the focus it is offered: keys
    typed meanwhile go nowhere, though the program already shows the new
    window as active."""
    def read():
        x_focus = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL).stdout.decode("utf-8", "replace").rstrip("\n")
        return x_focus, s.probe("active", check=False).rstrip("\n")
    s.wait_for(read, lambda seen: seen[1] == "active " + seen[0], timeout,
               "the display to give the keys to the program's active window (X focus, program)")


def key(s, *keys):
    """Presses the keys once the display gives them to the program's active
    window."""
    keys_reach_program(s)
    xdotool("key", *keys)


def keys_report(s):
    """Where the keys go now, for a failure's message: the display's focus,
    the program's active and focused windows and its menu bar's mark."""
    x_focus = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL).stdout.decode("utf-8", "replace").strip()
    program = [s.probe(verb, check=False).strip() for verb in ("active", "focus", "menu-mark")]
    taken = []
    if os.path.exists(s.key_log()):
        with open(s.key_log(), errors="replace") as log:
            taken = log.read().splitlines()[-8:]
    return "X gives the keys to %r; the program: %s; the last keys it took: %s" % (
        x_focus, "; ".join(program), " | ".join(taken) or "none")


def menu_by_keys(s, *letters, alt_alone=True):
    """Opens a menu of the menu bar from the keyboard as a user without a
    mouse does, and chooses in it: Alt alone marks the bar and the first
    letter opens that menu (Alt and the letter together when alt_alone is
    false); the other letters choose in the menus opened. Each key goes
    once the program has taken the one before; a step that does not come
    says where the keys were, with a screenshot."""
    def failed(what):
        report = keys_report(s)
        s.screenshot("keys_lost_%s.png" % letters[0])
        raise AssertionError("%s (keys_lost_%s.png); %s" % (what, letters[0], report))

    if alt_alone:
        key(s, "alt")
        end = time.monotonic() + 10
        while s.probe("menu-mark", check=False).strip() in ("menu-mark -1", ""):
            if time.monotonic() > end:
                failed("Alt did not mark the menu bar")
            time.sleep(0.1)
        key(s, letters[0])
    else:
        key(s, "alt+" + letters[0])
    if s.probe("menu", check=False).strip() != "menu":
        failed("the menu of %r did not open" % letters[0])
    for letter in letters[1:]:
        key(s, letter)
        s.settle()


def focus_is(s, kind, text=None, timeout=20):
    """Waits until the program's keyboard focus is a window of the class
    holding the text (any text for None), and the display gives it the keys."""
    s.wait_for(lambda: s.probe("focus", check=False).rstrip("\n").split(" ", 2),
               lambda shown: shown[:2] == ["focus", kind] and (text is None or shown[2:] == [text]), timeout,
               "%s %r with the keyboard" % (kind, text))
    keys_reach_program(s, timeout)


def wait_file(path, timeout=60):
    """Waits until the file is there and written whole: not empty, and of
    the same size at two looks a moment apart."""
    end = time.monotonic() + timeout
    size = -1
    while True:
        now = os.path.getsize(path) if os.path.exists(path) else 0
        if now > 0 and now == size:
            return
        if time.monotonic() > end:
            raise AssertionError("no file %s written whole (%d bytes)" % (path, now))
        size = now
        time.sleep(0.3)


def view_rect(s):
    """The diagram view's client rectangle on the screen (left, top, right, bottom)."""
    out = s.probe("view", check=False).split()
    check(len(out) == 5 and out[0] == "view", "no diagram view", out)
    return tuple(int(v) for v in out[1:])


def type_into_edit(s, text):
    """Types the text over what the focused edit box holds and waits until
    it holds exactly that. A letter the US keyboard lacks is typed through a
    key of its own in the display's map (scripts/wine-session.sh): xdotool
    types it as any other key."""
    keys_reach_program(s)
    xdotool("key", "End", "shift+Home")
    xdotool("type", "--delay", 30, text)
    settle()
    s.wait_for(lambda: s.probe("focus", check=False).rstrip("\n").split(" ", 2),
               lambda shown: shown[:2] == ["focus", "Edit"] and shown[2:] == [text], 20,
               "the edit box to hold %r" % text)


def shot(s, name):
    """The screen, once it has settled, saved under the name: an RGB image."""
    from PIL import Image
    s.screenshot(name)
    with Image.open(os.path.join(s.out, name)) as image:
        return image.convert("RGB")


def context_menu(s, x, y):
    """Right-clicks at the point and waits for the program's popup menu."""
    xdotool("mousemove", x, y)
    settle()
    xdotool("click", 3)
    if s.probe("menu", 20000, check=False).strip() != "menu":
        raise AssertionError("no popup menu at %d, %d" % (x, y))
    settle()


def control_point(s, control):
    """The screen point at the centre of a control of the open dialog."""
    out = s.probe("control-point", control, check=False).split()
    check(len(out) == 3 and out[0] == "point", "no control %d in a dialog" % control, out)
    return int(out[1]), int(out[2])


class State:
    """What lorvane_probe.exe state printed."""

    def __init__(self, text):
        self.windows = 0
        self.placement = None  # (show command, left, top, right, bottom)
        self.bars = {}  # id -> (visible, side, row, position in row)
        self.docs = []
        for line in text.splitlines():
            key, _, rest = line.partition(" ")
            values = rest.split()
            if key == "windows":
                self.windows = int(values[0])
            elif key == "placement":
                self.placement = tuple(int(v) for v in values)
            elif key == "bar":
                self.bars[int(values[0])] = (values[1] == "1", values[2], int(values[3]), int(values[4]))
            elif key == "doc":
                self.docs.append(rest)

    def __repr__(self):
        return "State(windows=%d, placement=%s, bars=%s, docs=%s)" % (
            self.windows, self.placement, self.bars, self.docs)


class Session:
    def __init__(self, wine, exe, probe, out):
        self.wine, self.probe_exe, self.out = wine, probe, out
        os.makedirs(out, exist_ok=True)
        self.exe = self.program_copy(exe)
        self.log = open(os.path.join(out, "lorvane.log"), "ab")
        if os.path.exists(self.key_log()):
            os.remove(self.key_log())
        # A script that fails half-way leaves no program running: a window
        # left behind would stand in the way of every later test.
        self.processes = []
        atexit.register(self.check_ended_well)
        atexit.register(self.end_all)
        global _session
        _session = self

    def settle(self, timeout=20):
        """Waits until the program has taken the input sent to it so far and
        waits for more; at once when it does not run."""
        self.probe("idle", int(timeout * 1000), check=False, timeout=timeout + 30)

    def program_copy(self, exe):
        """The program in a folder of this test's own, with the files it
        reads and writes beside itself (its libraries, its tips, a crash
        report): other end-to-end tests run the same build side by side."""
        source = os.path.dirname(os.path.abspath(exe))
        folder = os.path.join(self.out, "program")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        copy = os.path.join(folder, os.path.basename(exe))
        os.link(os.path.abspath(exe), copy)
        for name in os.listdir(source):
            path = os.path.join(source, name)
            if name in ("Lib", "Templates") and os.path.isdir(path):
                shutil.copytree(path, os.path.join(folder, name))
            elif name.endswith(".tip"):
                shutil.copyfile(path, os.path.join(folder, name))
        return copy

    def crash_report(self):
        """The crash report the program wrote beside itself, or None."""
        path = os.path.splitext(self.exe)[0] + ".RPT"
        return path if os.path.exists(path) else None

    def check_ended_well(self):
        """At the script's end: a crash report of the program, or a program
        that ended by itself with a failing status (a fault ends it with the
        fault's code), fails the run."""
        faults = []
        report = self.crash_report()
        if report:
            faults.append("Lorvane wrote a crash report, %s:\n%s" % (report, open(report, errors="replace").read()))
        for process in self.processes:
            # A status below zero is a kill from here (a script ending early).
            if process.poll() is not None and process.returncode > 0:
                faults.append("Lorvane (%s) ended with status %d" % (" ".join(process.args[2:]) or "plain start",
                                                                     process.returncode))
        if faults:
            print("\n".join(faults))
            sys.stdout.flush()
            os._exit(1)

    def end_all(self):
        """Ends every program this session started that still runs."""
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                try:
                    process.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    pass
        self.processes = []

    def run(self, args, timeout=120, check=True):
        """A Windows program run to its end in the output folder: its output."""
        result = subprocess.run([self.wine] + args, cwd=self.out, stdout=subprocess.PIPE,
                                stderr=self.log, timeout=timeout)
        if check and result.returncode != 0:
            raise RuntimeError("%s ended with %d: %s" % (args, result.returncode, result.stdout))
        return result.stdout.decode("cp1252", "replace").replace("\r", "")

    def key_log(self):
        """The file of the keys and clicks the started programs took."""
        return os.path.join(self.out, "keys.log")

    def probe(self, *args, timeout=120, check=True):
        return self.run([self.probe_exe] + [str(a) for a in args], timeout=timeout, check=check)

    def start(self, *args, prefix=(), tips=False, chooser="blank"):
        """Lorvane started with the arguments; the process, not waited for.

        Unless tips is set, the tip of the day is switched off for the start.
        A plain start shows the chooser of diagram kinds: with chooser
        "blank" it is answered with Return (a new blank diagram) as soon as
        it shows; with None the caller answers it."""
        if not tips:
            self.reg("add", APP_KEY + r"\TipOfDay", "/v", "StartUp", "/t", "REG_DWORD", "/d", "0", "/f")
        # The keys and clicks the program takes go to a file, for a failure
        # to say what reached the program.
        environment = dict(os.environ, LORVANE_KEY_LOG=windows_path(self.key_log()))
        process = subprocess.Popen(list(prefix) + [self.wine, self.exe] + list(args), cwd=self.out,
                                   stdout=self.log, stderr=self.log, env=environment)
        self.processes.append(process)
        if not args and chooser == "blank":
            threading.Thread(target=self.answer_chooser, args=(process,), daemon=True).start()
        return process

    @staticmethod
    def answer_chooser(process, timeout=120):
        """Return in the chooser of diagram kinds once it shows and has the
        keyboard (the splash may hold it first); nothing once the program has
        ended. Return lost on the way is said, and pressed again."""
        end = time.monotonic() + timeout
        while time.monotonic() < end and process.poll() is None:
            found = visible_windows("Choose a diagram type")
            if not found:
                time.sleep(0.2)
                continue
            subprocess.run(["xdotool", "windowfocus", found[0]], stderr=subprocess.DEVNULL)
            focus = subprocess.run(["xdotool", "getwindowfocus"], stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL).stdout.split()
            if focus[:1] != found[:1]:
                time.sleep(0.2)
                continue
            subprocess.run(["xdotool", "key", "Return"], stderr=subprocess.DEVNULL)
            gone = time.monotonic() + 10
            while visible_windows("Choose a diagram type") and time.monotonic() < gone:
                time.sleep(0.2)
            if not visible_windows("Choose a diagram type"):
                return
            print("answer_chooser: the chooser stayed after Return; pressing it again")

    def start_and_wait_for_paint(self, *args, timeout_ms=120000, prefix=()):
        """Starts Lorvane once a waiting probe is ready and returns the
        process, the seconds from its start to the first painted diagram as
        seen from here, and the milliseconds the program counted itself."""
        watcher = subprocess.Popen([self.wine, self.probe_exe, "wait-paint", str(timeout_ms)], cwd=self.out,
                                   stdout=subprocess.PIPE, stderr=self.log)
        if watcher.stdout.readline().strip() != b"ready":
            raise RuntimeError("the paint watcher did not start")
        t0 = time.monotonic()
        process = self.start(*args, prefix=prefix)
        line = watcher.stdout.readline().decode().split()
        seconds = time.monotonic() - t0
        watcher.wait()
        if not line or line[0] != "painted":
            process.kill()
            raise RuntimeError("Lorvane painted no diagram: %s" % line)
        # The splash stands over the middle of the screen for its four
        # seconds and takes the clicks that reach it: the user waits. Asked
        # of the program, which made the splash (to show it a moment later)
        # before its first paint: a window manager may put it on the screen
        # later still.
        self.wait_splash_gone()
        return process, seconds, int(line[1])

    @staticmethod
    def splash_windows():
        """The X windows of a visible splash (xdotool's ids)."""
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Splash$"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return result.stdout.split()

    def wait_splash_gone(self, timeout=15, what="the splash to go"):
        """Waits until the program's splash has ended: the program holds no
        splash window any more. Off the screen is not enough: the main
        window takes its topmost windows off the display for a moment to
        bring them back above it, and a splash brought back takes the next
        key to close itself."""
        self.wait_for(lambda: (self.probe("window", "Splash", check=False).split(), self.splash_windows()),
                      lambda seen: seen[0] != ["window", "1"] and not seen[1], timeout, what)

    def state(self):
        return State(self.probe("state", check=False))

    def wait_until(self, condition, timeout=60, what="a condition"):
        return self.wait_for(self.state, condition, timeout, what)

    def wait_for(self, read, condition, timeout=60, what="a condition"):
        """Reads until the condition holds for what was read; the last read."""
        end = time.monotonic() + timeout
        while True:
            value = read()
            if condition(value):
                return value
            if time.monotonic() > end:
                raise AssertionError("timed out waiting for %s; last %r" % (what, value))
            time.sleep(0.3)

    def close(self, process, timeout=60):
        """Closes the program as a user does (WM_CLOSE, "No" to every save
        prompt) and waits for its end; the number of prompts answered."""
        out = self.probe("close", timeout * 1000, timeout=timeout + 30)
        process.wait(timeout=timeout)
        check(process.returncode == 0, "Lorvane ended with status %d" % process.returncode)
        return int(out.split()[1]) if out.startswith("prompts") else 0

    def reg(self, *args, check=False):
        result = subprocess.run([self.wine, "reg"] + list(args), cwd=self.out, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, timeout=120)
        if check and result.returncode != 0:
            raise RuntimeError("reg %s failed" % (args,))
        return result.stdout.decode("cp1252", "replace").replace("\r", "")

    def reg_value(self, key, name):
        """The data of a value as reg query prints it, or None."""
        for line in self.reg("query", key, "/v", name).splitlines():
            parts = line.split(None, 2)
            if len(parts) >= 2 and parts[0] == name and parts[1].startswith("REG_"):
                return parts[2] if len(parts) > 2 else ""
        return None

    def drag(self, x0, y0, x1, y1, steps=8):
        """A left-button drag with the real mouse of the display."""
        drag(x0, y0, x1, y1, steps)

    def screenshot(self, name):
        """The screen once the program has done with its input and the
        screen has stopped changing, saved under the name."""
        self.settle()
        wait_screen_still()
        subprocess.run(["import", "-display", os.environ.get("DISPLAY", ""), "-window", "root",
                        os.path.join(self.out, name)], stderr=subprocess.DEVNULL)

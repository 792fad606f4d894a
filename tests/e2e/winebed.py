"""End-to-end test bed: real programs under Wine on the run's Xvfb display.

scripts/test.sh exports DISPLAY, WINE_TEMPLATE and WINE_RUNS and the Wine settings of
scripts/wine-env.sh; CTest adds LARK_BIN (the mingw build folder) and LARK_SRC. A Session
is a private copy of the template prefix with its own wineserver:

    def check_menu(s):
        folder = s.mkdir("fixture")              # a real folder (unix path)
        s.reg_add(r"HKCU\\Software\\X", "V", "REG_DWORD", "7")
        mouse_move(300, 200)
        p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(folder)])
        menu, pixels = s.wait_shown("the menu", class_contains="larkspin", at=(300, 200))
        check("the menu is drawn", pixels[5][5] != (0, 0, 0), pixels[5][5])
        keys("Down", "Return")
        assert p.wait(20) == 0

    sys.exit(run_checks([check_menu], session="menu_"))

Everything the session started ends with it (wineserver -k).

Checks: check(name, condition, detail) reports one check; run_checks runs the check
functions (each in a Session of its own when asked) and gives the exit code. A function
that raises is one failed check; assert is fine inside.

Waits: nothing here sleeps for a fixed time before looking. wait_for polls a predicate
until it holds; the others are built on it: wait_window and wait_no_window (X windows),
Session.wait_idle (every process of the session waits for input: what it was told has
been done and drawn), wait_settled and Session.wait_shown (pixels that stay the same),
wait_records (the recorder's log), wait_tooltip, Process.wait (the program's end), and
never for what must not happen within a bounded time."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

CONVERT = "/usr/bin/convert"  # the real ImageMagick, not a stand-in earlier on the path
IMPORT = "/usr/bin/import"
BIN = os.environ.get("LARK_BIN", "")
SRC = os.environ.get("LARK_SRC", "")
SCREEN_WIDTH = 1280  # the test display; the programs' hidden forms lie beyond its right edge
# How long a wait goes on before it fails: generous, for a loaded machine. A wait ends as
# soon as its condition holds; only a failing test waits this long.
WAIT = 60.0

_WINE_NAMES = ("WINE", "WINESERVER", "WINEDEBUG", "WINEDLLOVERRIDES")


def _wine_settings():
    """The Wine settings of scripts/wine-env.sh: as the test scripts export them, or, when
    one is missing (this module used on its own), as that file gives them."""
    if all(os.environ.get(name) for name in _WINE_NAMES):
        return {name: os.environ[name] for name in _WINE_NAMES}
    src = SRC or os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)
    script = os.path.join(src, "scripts", "wine-env.sh")
    out = subprocess.run(["bash", "-c", '. "$1" && printf "%s\\0" "$WINE" "$WINESERVER" "$WINEDEBUG" '
                          '"$WINEDLLOVERRIDES"', "wine-env", script], check=True, capture_output=True).stdout
    return dict(zip(_WINE_NAMES, out.decode().split("\0")))


_WINE = _wine_settings()
WINE = _WINE["WINE"]
WINESERVER = _WINE["WINESERVER"]


def _env(extra=None):
    env = dict(os.environ)
    env.update(_WINE)
    if extra:
        env.update(extra)
    return env


# -- checks ----------------------------------------------------------------------------
class _Tally:
    passed = 0
    failed = 0


def check(name, condition, detail=""):
    """One check: prints "ok   name" or "FAIL name  detail" and counts it. Returns whether
    it passed."""
    if condition:
        _Tally.passed += 1
        print("ok   " + name)
    else:
        _Tally.failed += 1
        print("FAIL " + name + ("  " + repr(detail) if detail != "" else ""))
    sys.stdout.flush()
    return bool(condition)


def run_checks(checks, session=None):
    """Runs the checks in order, prints the count and returns the exit code: 0 when every
    check passed (and at least one ran).

    A check is a function, or a (name, function) pair. With session (a name prefix) each
    runs in a Session of its own, named session + the check's name, and gets it as its
    argument; without, it gets none. A function may report any number of checks through
    check(); an exception that ends it is one failed check of its name. One that ends
    normally without having reported any is one passed check of its name."""
    for entry in checks:
        name, run = entry if isinstance(entry, tuple) else (entry.__name__, entry)
        before = _Tally.passed + _Tally.failed
        try:
            if session is None:
                run()
            else:
                with Session(session + name) as s:
                    run(s)
        except Exception as e:  # report every check, then fail as a whole
            # Where in the scenario it broke: the innermost line outside this module.
            frames = [f for f in traceback.extract_tb(e.__traceback__) if f.filename != __file__]
            where = frames[-1] if frames else traceback.extract_tb(e.__traceback__)[-1]
            check(name, False, "%r at %s:%d" % (e, os.path.basename(where.filename), where.lineno))
            continue
        if _Tally.passed + _Tally.failed == before:
            check(name, True)
    if _Tally.passed + _Tally.failed == 0:
        check("at least one check ran", False)
    print("%d passed, %d failed" % (_Tally.passed, _Tally.failed))
    return 0 if _Tally.failed == 0 else 1


# -- waits -----------------------------------------------------------------------------
_RAISE = object()


def wait_for(predicate, timeout=WAIT, interval=0.1, what="condition", default=_RAISE):
    """The first true value of predicate(), asked every interval seconds. After timeout
    seconds: TimeoutError naming what, or default when one is given."""
    end = time.time() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.time() >= end:
            break
        time.sleep(interval)
    if default is _RAISE:
        raise TimeoutError("timed out after %ss waiting for %s" % (timeout, what))
    return default


def never(predicate, seconds, interval=0.1):
    """For what must not happen: None when predicate() stayed false for seconds, else
    its first true value, as soon as it comes. Only a bounded time can show that
    something does not happen; the wait ends early when it does."""
    return wait_for(predicate, timeout=seconds, interval=interval, default=None)


def wait_settled(grab, ready=None, timeout=WAIT, what="a settled picture", default=_RAISE):
    """grab() again and again until two grabs in a row give the same value that ready
    (when given) accepts: what a screen shows once its drawing has ended. That value;
    after timeout, TimeoutError or, when given, default."""
    last = [None]

    def settled():
        value = grab()
        same = value == last[0] and (ready is None or ready(value))
        last[0] = value
        return (value,) if same else None

    found = wait_for(settled, timeout=timeout, interval=0.05, what=what, default=None)
    if found is not None:
        return found[0]
    if default is _RAISE:
        raise TimeoutError("timed out after %ss waiting for %s (last: %s)" % (timeout, what, _short(last[0])))
    return default


def _short(value):
    text = repr(value)
    return text if len(text) < 200 else text[:200] + "..."


class Process:
    """A Windows program started under Wine; its output goes to files."""

    def __init__(self, popen, out, err):
        self.popen = popen
        self.out_path = out
        self.err_path = err

    def wait(self, timeout=30):
        """Exit code of the Windows program; raises TimeoutError when it is still running."""
        try:
            return self.popen.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError("program still running after %ss" % timeout)

    def ends_within(self, seconds):
        """The exit code when the program ends within seconds, else None."""
        try:
            return self.wait(seconds)
        except TimeoutError:
            return None

    def running(self):
        return self.popen.poll() is None

    def cpu_seconds(self):
        """Processor time the program has used so far (0 once it has ended)."""
        return _cpu_ticks([self.popen.pid]) / _TICKS

    def output(self):
        with open(self.out_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def errors(self):
        with open(self.err_path, errors="replace") as f:
            return f.read()


_TICKS = os.sysconf("SC_CLK_TCK")


def _cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        total += int(fields[11]) + int(fields[12])  # utime, stime
    return total


def _any_running(pids):
    """Whether a thread of one of the processes runs or waits for a processor now."""
    for pid in pids:
        try:
            tasks = os.listdir("/proc/%d/task" % pid)
        except OSError:
            continue
        for task in tasks:
            try:
                with open("/proc/%d/task/%s/stat" % (pid, task)) as f:
                    if f.read().rsplit(")", 1)[1].split()[0] == "R":
                        return True
            except (OSError, IndexError):
                continue
    return False


def _session_processes(prefix):
    """(pid, command line) of every process whose WINEPREFIX is prefix: the session's
    programs, Wine's own services and its wineserver."""
    mark = ("WINEPREFIX=" + prefix).encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as f:
                if mark not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                cmdline = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        found.append((int(entry), cmdline))
    return found


class Session:
    def __init__(self, name):
        runs = os.environ.get("WINE_RUNS") or tempfile.gettempdir()
        os.makedirs(runs, exist_ok=True)
        self.dir = tempfile.mkdtemp(prefix=name + ".", dir=runs)
        self.prefix = os.path.join(self.dir, "prefix")
        template = os.environ.get("WINE_TEMPLATE")
        if not template or not os.path.isdir(template):
            raise RuntimeError("WINE_TEMPLATE is not set: run through scripts/test.sh")
        subprocess.run(["cp", "-a", template, self.prefix], check=True)
        self.env = _env({"WINEPREFIX": self.prefix})
        self._count = 0

    # -- files -----------------------------------------------------------------
    def file(self, name):
        """A path (unix) inside the session's own folder."""
        return os.path.join(self.dir, name)

    def mkdir(self, name):
        path = self.file(name)
        os.makedirs(path, exist_ok=True)
        return path

    @staticmethod
    def bin(relative):
        """A build product, e.g. bin("menu/larkspin.exe")."""
        return os.path.join(BIN, relative)

    @staticmethod
    def winpath(unix_path):
        """The Windows path of a unix path through Wine's Z: drive."""
        return "Z:" + os.path.abspath(unix_path).replace("/", "\\")

    def drive_c(self, *parts):
        """Unix path inside the prefix's C: drive."""
        return os.path.join(self.prefix, "drive_c", *parts)

    # -- programs --------------------------------------------------------------
    def start(self, exe, args=(), cwd=None, env=None):
        self._count += 1
        out = self.file("p%d.out" % self._count)
        err = self.file("p%d.err" % self._count)
        popen = subprocess.Popen([WINE, exe] + list(args), cwd=cwd or self.dir, env=dict(self.env, **(env or {})),
                                 stdin=subprocess.DEVNULL, stdout=open(out, "wb"), stderr=open(err, "wb"))
        return Process(popen, out, err)

    def run(self, exe, args=(), timeout=60):
        p = self.start(exe, args)
        return p.wait(timeout)

    def reg_add(self, key, name, kind, data):
        """reg add KEY /v NAME /t KIND /d DATA /f (name None: the default value). A
        failed one is tried once more when the session has settled."""
        args = ["add", key]
        args += ["/ve"] if name is None else ["/v", name]
        args += ["/t", kind, "/d", data, "/f"]
        for attempt in range(2):
            p = self.start("reg", args)
            if p.wait(60) == 0:
                return
            print("     reg add: %s %s" % (p.output().strip(), p.errors().strip()[-300:]))
            if attempt == 0:
                self.wait_idle()
        raise RuntimeError("reg add failed: %s" % args)

    def reg_delete(self, key):
        self.run("reg", ["delete", key, "/f"])

    def restart_server(self):
        """Ends the session's wineserver and everything in it: the next program starts a
        new one, which reads the settings (LogPixels, the display's layout) afresh."""
        subprocess.run([WINESERVER, "-k"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def processes(self, name=None):
        """Process ids of the session's Wine processes; with name, those running the
        program file of that name."""
        return [pid for pid, cmdline in _session_processes(self.prefix)
                if name is None or name.lower() in cmdline.lower()]

    def wait_idle(self, timeout=WAIT, quiet=2, interval=0.15):
        """Waits until every process of the session waits for input: none of them, the
        wineserver included, runs or waits for a processor, nor has used one, over quiet
        intervals in a row (and none comes or goes). Input sent before has then been
        taken in and answered, and what it changed has been drawn and handed to the
        display."""
        calm, last = 0, None
        end = time.time() + timeout
        while time.time() < end:
            pids = sorted(pid for pid, _ in _session_processes(self.prefix))
            sample = (pids, _cpu_ticks(pids))
            # A thread that waits for a processor on a loaded machine uses none meanwhile:
            # its state tells. One tick per interval is a timer that woke a thread, not work.
            if last is not None and sample[0] == last[0] and sample[1] - last[1] <= 1 and not _any_running(pids):
                calm += 1
                if calm >= quiet:
                    return
            else:
                calm = 0
            last = sample
            time.sleep(interval)
        raise TimeoutError("timed out after %ss waiting for the session's programs to be idle" % timeout)

    def wait_shown(self, what, timeout=WAIT, ready=None, windows=None, tag="shown", **filters):
        """The first window that windows() (a list) or else visible_windows(**filters)
        finds, once the session is idle and the window's pixels have settled (and ready,
        when given, accepts them): (window, pixels). The screenshots are kept as tag.png."""
        find = windows or (lambda: visible_windows(**filters))
        wait_for(find, timeout=timeout, what=what)
        self.wait_idle(timeout=timeout)
        window = wait_for(find, timeout=timeout, what=what)[0]
        pixels = wait_settled(lambda: grab(self, window, tag), ready, timeout=timeout, what=what + " drawn")
        return window, pixels

    def close(self):
        self.restart_server()
        if os.environ.get("LARK_KEEP_RUNS") != "1":
            shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# -- display, pointer, keys ----------------------------------------------------
def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], check=True, capture_output=True,
                          text=True).stdout


def mouse_move(x, y):
    # "--sync" waits for the pointer to move, which it never does when it is already there.
    if mouse_pos() == (x, y):
        return
    xdotool("mousemove", "--sync", x, y)


def mouse_pos():
    # The query also names the window under the pointer, and fails when that window goes
    # away meanwhile (a menu closing): asked again then.
    out = wait_for(_mouse_location, timeout=5, interval=0.05, what="the pointer's place")
    vals = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(vals["X"]), int(vals["Y"])


def _mouse_location():
    try:
        return xdotool("getmouselocation", "--shell")
    except subprocess.CalledProcessError:
        return None


def click(button=1, x=None, y=None, repeat=1):
    if x is not None:
        mouse_move(x, y)
    args = ["click"]
    if repeat > 1:
        args += ["--repeat", repeat, "--delay", 80]
    xdotool(*(args + [button]))


def double_click(s, point, started, tries=3):
    """Double-clicks at point until started() gives a true value, and returns it. On a
    loaded machine xdotool's two clicks now and then come too far apart for the system
    to join them: once the session is idle with nothing started, that double click was
    lost and is given again (no more than tries times in all)."""
    for _ in range(tries):
        click(1, *point, repeat=2)
        s.wait_idle()
        value = started()
        if value:
            return value
    raise TimeoutError("%d double clicks at %s started nothing" % (tries, point))


def keys(*names, delay=0.15):
    """Keys go to the X window under the pointer (there is no window manager). One
    xdotool call types them all, delay seconds apart, so that a loaded machine does not
    stretch the gaps between them."""
    if names:
        xdotool("key", "--delay", int(delay * 1000), *names)


_WINDOW_LINE = re.compile(r'^\s*(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((?:"([^"]*)" "([^"]*)")?\)\s+'
                          r'(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+([+-]-?\d+)([+-]-?\d+)')


def top_windows():
    """(id, name, class, x, y, w, h) of the root's children, via xwininfo; x and y absolute."""
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    result = []
    for line in out.splitlines():
        m = _WINDOW_LINE.match(line)
        if not m:
            continue
        wid, name, _res, cls, w, h, x, y = m.groups()
        result.append((wid, name or "", cls or "", int(x.replace("+", "")), int(y.replace("+", "")),
                       int(w), int(h)))
    return result


def window_mapped(wid):
    out = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
    return "IsViewable" in out


def visible_windows(class_contains=None, name=None, at=None, on_screen=False, unnamed=False, exclude=()):
    """Mapped windows larger than a pixel, as (id, name, class, x, y, w, h), that match
    every filter given: a class holding class_contains, the name, the top-left corner at,
    lying left of the screen's right edge (on_screen), without a name (unnamed: menus),
    none of the ids in exclude."""
    wins = []
    for w in top_windows():
        if class_contains and class_contains.lower() not in w[2].lower():
            continue
        if name is not None and w[1] != name:
            continue
        if at is not None and (w[3], w[4]) != tuple(at):
            continue
        if on_screen and w[3] >= SCREEN_WIDTH:
            continue
        if unnamed and w[1]:
            continue
        if w[0] in exclude:
            continue
        if w[5] > 1 and w[6] > 1 and window_mapped(w[0]):
            wins.append(w)
    return wins


def on_screen(program, **filters):
    """The program's mapped windows that lie on the screen (its menus and boxes; its
    hidden form lies beyond the right edge), narrowed by the filters of visible_windows."""
    return visible_windows(class_contains=program, on_screen=True, **filters)


def answer_box(s, find, key="Return", tries=3, what="the box"):
    """Answers a message box with key and returns once it has gone. find() gives the box's
    window, a list whose first entry is it, or nothing once it has gone. Keys go to the
    window under the pointer: the pointer is put on the box and the key sent once the
    session is idle. A key that a loaded machine lost (the box still there when the
    session is idle again) is sent again, up to tries times in all; a key is never sent
    once the box has gone, so it can't reach the window beneath it."""
    def box():
        found = find()
        return found[0] if isinstance(found, list) and found else found or None

    for _ in range(tries):
        window = box()
        if window is None:
            return
        _, _, _, x, y, w, h = window
        mouse_move(x + w // 2, y + h // 2)
        s.wait_idle()
        if box() is None:
            return
        keys(key)
        s.wait_idle()
        if wait_for(lambda: box() is None, timeout=10, default=False):
            return
    wait_for(lambda: box() is None, what=what + " to close")


def wait_window(what, timeout=WAIT, **filters):
    """The first window that visible_windows(**filters) finds, once there is one."""
    return wait_for(lambda: visible_windows(**filters), timeout=timeout, what=what)[0]


def wait_no_window(what, timeout=WAIT, **filters):
    """Returns once visible_windows(**filters) finds none."""
    wait_for(lambda: not visible_windows(**filters), timeout=timeout, what=what)


# -- screenshots and pixels ------------------------------------------------------
def screenshot(path):
    subprocess.run([IMPORT, "-window", "root", path], check=True)
    return path


def crop_rgb(png, x, y, w, h):
    """Exact 24-bit colours of a rectangle: a list of rows of (r, g, b)."""
    raw = subprocess.run([CONVERT, png, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-depth", "8",
                          "rgb:-"], check=True, capture_output=True).stdout
    rows = []
    for row in range(h):
        rows.append([tuple(raw[(row * w + col) * 3:(row * w + col) * 3 + 3]) for col in range(w)])
    return rows


def pixel(png, x, y):
    return crop_rgb(png, x, y, 1, 1)[0][0]


def grab(s, box, tag):
    """The pixels of box (x, y, w, h), or of a window (id, name, class, x, y, w, h), in a
    screenshot taken now and kept in the session's folder as tag.png."""
    x, y, w, h = box[3:7] if len(box) == 7 else box
    return crop_rgb(screenshot(s.file(tag + ".png")), x, y, w, h)


def row_colours(s, menu, rows, height=20):
    """The colour at the right end of each of the first rows rows of a menu (rows of
    height pixels, 20 at 96 dpi with small icons), in a screenshot taken now: the menu's
    own colour, or the selection's."""
    _, _, _, x, y, w, _h = menu
    shot = screenshot(s.file("rows.png"))
    return [crop_rgb(shot, x + w - 6, y + 2 + height * k + 4, 1, 1)[0][0] for k in range(rows)]


def selected_row(s, menu, rows, height=20):
    """The row of a menu drawn selected: the one whose right end differs from the
    others' (the menu's own colour); None when not exactly one does."""
    colours = row_colours(s, menu, rows, height)
    common = max(set(colours), key=colours.count)
    odd = [k for k, colour in enumerate(colours) if colour != common]
    return odd[0] if len(odd) == 1 else None


# -- the programs --------------------------------------------------------------------
def start_larkspin(s, args, at, exe=None, timeout=WAIT, what="the menu at the pointer"):
    """larkspin (or a copy at exe) with args, the pointer at `at`: the process and its
    menu, which comes up there, once the program waits for input in it."""
    mouse_move(*at)
    p = s.start(exe or s.bin("menu/larkspin.exe"), args)
    menu = wait_window(what, timeout=timeout, class_contains="larkspin", at=at)
    s.wait_idle()
    return p, menu


def end_larkspin(s, p, timeout=30):
    """Closes larkspin's menus with Escape, lets another program take the foreground once
    they have gone, and waits for larkspin (the process p) to end; its exit code. An
    Escape that a loaded machine lost (a menu still up once the session is idle) is sent
    again, a few times at most."""
    for _ in range(4):
        menus = on_screen("larkspin")
        if not menus:
            break
        keys(*["Escape"] * len(menus))
        s.wait_idle()
        if wait_for(lambda: not on_screen("larkspin"), timeout=10, default=False):
            break
    wait_no_window("larkspin's menus closed", class_contains="larkspin", on_screen=True)
    s.start(s.bin("tests/e2e/grabfocus.exe")).wait(20)
    return p.wait(timeout)


def nimbeck_folder(s, entries, name="app", exe=None, copies=("tests/tray/red.ico",)):
    """A folder of the session holding nimbeck.exe (a copy of exe, or of the build's), the
    build products in copies (a path, or a (path, name) pair) and a list file of entries,
    "$APP" in it standing for the folder's Windows path. Its unix path."""
    app = s.mkdir(name)
    shutil.copy(exe or s.bin("tray/nimbeck.exe"), os.path.join(app, "nimbeck.exe"))
    for copy in copies:
        source, target = copy if isinstance(copy, tuple) else (copy, os.path.basename(copy))
        shutil.copy(s.bin(source), os.path.join(app, target))
    with open(os.path.join(app, "nimbeck.lst"), "w", newline="") as f:
        f.write(entries.replace("$APP", s.winpath(app)))
    return app


# -- the notification area (Wine's own tray window) -------------------------------
def tray_windows():
    return visible_windows(name="Wine System Tray")


def tray_window():
    wins = tray_windows()
    return wins[0] if wins else None


def tray_icon_point(tray, i):
    """The centre of icon i: the icons stand 20 pixels apart from the window's left."""
    return tray[3] + 10 + 20 * i, tray[4] + 10


def tray_icon_colours(s, tray, count):
    """The colour at the centre of each of the first count icons, in a screenshot taken now."""
    shot = screenshot(s.file("tray.png"))
    return [pixel(shot, *tray_icon_point(tray, i)) for i in range(count)]


def tooltip_lines(s, tiptext):
    """The texts of the visible tooltips, as the tiptext program (a copy at that path)
    reads them."""
    p = s.start(tiptext)
    p.wait(20)
    return [line for line in p.output().splitlines() if line]


def wait_tooltip(s, tiptext, point):
    """The tooltip shown while the pointer rests on point (none shown before): its lines,
    or [] when none comes."""
    mouse_move(700, 600)
    wait_for(lambda: not tooltip_lines(s, tiptext), timeout=15, interval=0.3, what="tooltip gone", default=None)
    mouse_move(point[0] + 2, point[1] + 2)
    mouse_move(*point)
    return wait_for(lambda: tooltip_lines(s, tiptext), timeout=30, interval=0.3, what="tooltip", default=[])


# -- the recorder's log ------------------------------------------------------------
def read_log(path):
    """Records of the recorder program: a list of dicts (cmdline, args, cwd). A recorder
    standing in for larkspin beside nimbeck is also started as nimbeck's standby
    (--standby=...), records that and ends: those records are left out, so that the
    records are the starts by a double click or a menu."""
    if not os.path.exists(path):
        return []
    records, cur = [], None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f.read().splitlines():
            if line.startswith("cmdline="):
                cur = {"cmdline": line[8:], "args": [], "cwd": ""}
            elif line.startswith("arg[") and cur is not None:
                cur["args"].append(line.split("=", 1)[1])
            elif line.startswith("cwd=") and cur is not None:
                cur["cwd"] = line[4:]
            elif line == "end" and cur is not None:
                if not (len(cur["args"]) == 1 and cur["args"][0].startswith("--standby=")):
                    records.append(cur)
                cur = None
    return records


def wait_records(path, count=1, timeout=WAIT, what=None, default=_RAISE):
    """The records of the recorder's log at path once it holds at least count."""
    def enough():
        records = read_log(path)
        return records if len(records) >= count else None

    return wait_for(enough, timeout=timeout, what=what or "%d record(s) in %s" % (count, os.path.basename(path)),
                    default=default)

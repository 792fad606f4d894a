"""End-to-end test bed: real programs under Wine on the run's Xvfb display.

scripts/test.sh exports DISPLAY, WINE_TEMPLATE and WINE_RUNS and the Wine settings of
scripts/wine-env.sh; CTest adds LARK_BIN (the mingw build folder) and LARK_SRC. A Session
is a private copy of the template prefix with its own wineserver:

    with Session("menu_basic") as s:
        folder = s.mkdir("fixture")              # a real folder (unix path)
        s.reg_add(r"HKCU\\Software\\X", "V", "REG_DWORD", "7")
        mouse_move(300, 200)
        p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(folder)])
        wait_for(lambda: visible_windows(class_contains="larkspin"))
        keys("Down", "Return")
        assert p.wait(20) == 0
        rgb = pixel(screenshot(s.file("shot.png")), 10, 10)

Everything the session started ends with it (wineserver -k).
"""
import os
import re
import shutil
import subprocess
import tempfile
import time

CONVERT = "/usr/bin/convert"  # the real ImageMagick, not a stand-in earlier on the path
IMPORT = "/usr/bin/import"
BIN = os.environ.get("LARK_BIN", "")
SRC = os.environ.get("LARK_SRC", "")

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

    def running(self):
        return self.popen.poll() is None

    def output(self):
        with open(self.out_path, errors="replace") as f:
            return f.read()

    def errors(self):
        with open(self.err_path, errors="replace") as f:
            return f.read()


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
    def start(self, exe, args=(), cwd=None):
        self._count += 1
        out = self.file("p%d.out" % self._count)
        err = self.file("p%d.err" % self._count)
        popen = subprocess.Popen([WINE, exe] + list(args), cwd=cwd or self.dir, env=self.env,
                                 stdin=subprocess.DEVNULL, stdout=open(out, "wb"), stderr=open(err, "wb"))
        return Process(popen, out, err)

    def run(self, exe, args=(), timeout=60):
        p = self.start(exe, args)
        return p.wait(timeout)

    def reg_add(self, key, name, kind, data):
        """reg add KEY /v NAME /t KIND /d DATA /f (name None: the default value)."""
        args = ["add", key]
        args += ["/ve"] if name is None else ["/v", name]
        args += ["/t", kind, "/d", data, "/f"]
        rc = self.run("reg", args)
        if rc != 0:
            raise RuntimeError("reg add failed: %s" % args)

    def reg_delete(self, key):
        self.run("reg", ["delete", key, "/f"])

    def close(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
    for attempt in range(5):
        try:
            out = xdotool("getmouselocation", "--shell")
            break
        except subprocess.CalledProcessError:
            if attempt == 4:
                raise
            time.sleep(0.1)
    vals = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(vals["X"]), int(vals["Y"])


def click(button=1, x=None, y=None, repeat=1):
    if x is not None:
        mouse_move(x, y)
    args = ["click"]
    if repeat > 1:
        args += ["--repeat", repeat, "--delay", 80]
    xdotool(*(args + [button]))


def keys(*names, delay=0.15):
    """Keys go to the X window under the pointer (there is no window manager)."""
    for name in names:
        xdotool("key", name)
        time.sleep(delay)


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


def visible_windows(class_contains=None, name=None):
    wins = []
    for w in top_windows():
        if class_contains and class_contains.lower() not in w[2].lower():
            continue
        if name is not None and w[1] != name:
            continue
        if w[5] > 1 and w[6] > 1 and window_mapped(w[0]):
            wins.append(w)
    return wins


def wait_for(predicate, timeout=20.0, interval=0.1, what="condition"):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    raise TimeoutError("timed out waiting for " + what)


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


def read_log(path):
    """Records of the recorder program: a list of dicts (cmdline, args, cwd)."""
    if not os.path.exists(path):
        return []
    records, cur = [], None
    with open(path, errors="replace") as f:
        for line in f.read().splitlines():
            if line.startswith("cmdline="):
                cur = {"cmdline": line[8:], "args": [], "cwd": ""}
            elif line.startswith("arg[") and cur is not None:
                cur["args"].append(line.split("=", 1)[1])
            elif line.startswith("cwd=") and cur is not None:
                cur["cwd"] = line[4:]
            elif line == "end" and cur is not None:
                records.append(cur)
                cur = None
    return records


def run_checks(prefix, checks):
    """Runs each check in a session of its own, named prefix + the check's name, reports
    every failure and then the count; the exit code: 0 when all passed. A check is a
    function taking the session, or a (name, function) pair."""
    passed = failed = 0
    for check in checks:
        name, run = check if isinstance(check, tuple) else (check.__name__, check)
        with Session(prefix + name) as s:
            try:
                run(s)
                passed += 1
            except Exception as e:  # report every check, then fail as a whole
                failed += 1
                print("FAILED %s: %r" % (name, e))
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1

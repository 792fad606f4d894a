"""The rounds of standby_click.sh for one size (N): three tray icons, each double-clicked
in turn. Prints "label N seconds" per run and "standby_kb N KB" (the waiting standby's
resident memory) per standby run. Run by standby_click.sh, which sets the test bed up."""
import os
import subprocess
import sys
import time

N = int(os.environ["N"])
RUN, WINE, WATCH, BUILD, GRAB = (os.environ[k] for k in ("RUN", "WINE", "WATCH", "BUILD", "GRAB"))
ROUNDS = int(os.environ["ROUNDS"])
PREFIX = os.environ["WINEPREFIX"]


def processes(name):
    """(pid, command line) of this prefix's processes running that program file."""
    mark = ("WINEPREFIX=" + PREFIX).encode()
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
        if name.lower() in cmdline.lower():
            found.append((int(entry), cmdline))
    return found


def ticks(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError):
        return None


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def wait(predicate, timeout=60, what="condition"):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise TimeoutError("%s (larkspins: %s)" % (what, processes("larkspin.exe")))


def settled(pid):
    """Waits until the process has used no processor time for half a second."""
    last, calm = None, 0
    while calm < 5:
        now = ticks(pid)
        calm = calm + 1 if now is not None and now == last else 0
        last = now
        time.sleep(0.1)


def tray():
    out = subprocess.run(["xwininfo", "-name", "Wine System Tray"], capture_output=True, text=True).stdout
    vals = {}
    for line in out.splitlines():
        if ":" in line:
            key, value = line.strip().split(":", 1)
            vals[key] = value.strip()
    return int(vals["Absolute upper-left X"]), int(vals["Absolute upper-left Y"])


def start(args):
    return subprocess.Popen([WINE] + args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def menus_closed():
    """Ends the larkspin left without its menu (Escape keeps it running until another
    program takes activation) and waits for it to go; the standby stays."""
    subprocess.run([WINE, GRAB], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


used = set()


def ready_standby():
    waiting = [pid for pid, _ in processes("--standby=") if pid not in used]
    return waiting[0] if len(waiting) == 1 and len(processes("larkspin.exe")) == 1 else None


def pixel(x, y):
    raw = subprocess.run(["/usr/bin/import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8",
                          "rgb:-"], capture_output=True).stdout
    return tuple(raw[:3])


def icon_shown(icon, colour):
    """Whether the tray shows icon number icon in that colour (None: any colour but the
    tray's own)."""
    try:
        x, y = tray()
    except (KeyError, ValueError):
        return False
    here = pixel(x + 10 + 20 * icon, y + 10)
    return here == colour if colour else here not in (pixel(x + 150, y + 10), ())


# Icons in the order started, each once the one before is shown: 0 the standby's
# nimbeck (red), 1 the cold one (blue), 2 the bound (the application icon).
programs = [start([os.path.join(RUN, "standby_%d" % N, "nimbeck.exe")])]
wait(lambda: icon_shown(0, (224, 0, 0)), what="the standby nimbeck's icon")
wait(ready_standby, what="the first standby")
programs.append(start([os.path.join(RUN, "cold_%d" % N, "nimbeck.exe")]))
wait(lambda: icon_shown(1, (0, 0, 224)), what="the cold nimbeck's icon")
programs.append(start([os.path.join(BUILD, "bench", "popup_min.exe"), str(N), "tray"]))
wait(lambda: icon_shown(2, None), what="the bare program's icon")
x0, y0 = tray()


def click(icon, cls):
    """The seconds from a double click on the icon to its menu mapped. Now and then the
    system does not join the two clicks (or a menu that just closed eats the first): a
    double click that brings no menu within 5 s is given again, at most three times."""
    for _ in range(3):
        out = subprocess.run([WATCH, "-t", "5", "-c", cls, str(x0 + 10 + 20 * icon), str(y0 + 10)],
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            if line.startswith("map ") and line.split()[1] != "none":
                return line.split()[1]
        print("standby_click: no menu after a double click on icon %d; again" % icon, file=sys.stderr)
    return "none"


def standby_run(label):
    pid = wait(ready_standby, what="a standby")
    settled(pid)
    kb = rss_kb(pid)
    result = click(0, "larkspin")
    used.add(pid)
    menus_closed()
    wait(lambda: pid not in [p for p, _ in processes("larkspin.exe")], what="the used standby ended")
    if label:
        print("standby %d %s" % (N, result))
        print("standby_kb %d %s" % (N, kb))


def cold_run(label):
    wait(ready_standby, what="only the standby")
    result = click(1, "larkspin")
    menus_closed()
    wait(ready_standby, what="the cold larkspin ended")
    if label:
        print("cold %d %s" % (N, result))


def resident_run(label):
    wait(ready_standby, what="only the standby")
    result = click(2, "popup_min")
    if label:
        print("resident %d %s" % (N, result))


arms = [standby_run, cold_run, resident_run]
for arm in arms:
    arm(False)  # one unmeasured run each
for r in range(ROUNDS):
    for k in range(len(arms)):
        arms[(r + k) % len(arms)](True)
    sys.stdout.flush()
    print("standby_click: %d files, round %d of %d" % (N, r + 1, ROUNDS), file=sys.stderr)
# Ended as a session ends them (WM_CLOSE to their windows): they remove their icons, and
# the next size starts from an empty tray.
for image in ("nimbeck.exe", "popup_min.exe"):
    subprocess.run([WINE, "taskkill", "/im", image], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
for p in programs:
    try:
        p.wait(30)
    except subprocess.TimeoutExpired:
        p.kill()
wait(lambda: not processes("larkspin.exe"), what="no larkspin left")

"""Long runs of both programs under Wine, by hand or with SOAK=1 bash scripts/test.sh
(never in the default test run). Prints the figures and fails when a count grows.

- nimbeck: 200 "TaskbarCreated" broadcasts, then 100 starts by double clicks on its
  icons, in a row. Its windows, kernel handles and GDI objects must be as many after as
  before, and every icon must still start its entry.
- larkspin, in one process (tests/soak/larkspin_soak.cpp): the main form opened, its
  menu and a submenu drawn, and closed, 100 times. Every identifier list goes back to the
  task allocator each time (checked by the allocator spy), no cycle after the first
  leaves a block behind, and windows, handles and GDI objects stay as they were after
  the first cycle.
- larkspin as a program: started on a folder, its menu up, dismissed and ended by
  another program taking activation, 100 times; every run ends with exit code 0.

GetGuiResources, the system's count of a process's USER and GDI objects, is a stub under
Wine (it answers 0 with ERROR_CALL_NOT_IMPLEMENTED); tests/soak/guicount.exe prints it
where it works. Here GDI objects are counted from Wine's own trace of GDI handles
(WINEDEBUG=+pid,trace+gdi: each line carries the process's live count), windows by
enumeration and kernel handles by duplicating every possible handle value.

    python3 tests/soak/soak.py [--broadcasts N] [--starts N] [--cycles N] [--runs N]
(with the test bed's environment: scripts/test.sh sets it up; see the README)."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from winebed import (WINE, check, click, keys, mouse_move, read_log, run_checks, tray_icon_colours,  # noqa: E402
                     tray_icon_point, wait_for, wait_window)

RED, BLUE, GREEN = (224, 0, 0), (0, 0, 224), (0, 192, 0)
COMPUTER = "1F50E04FD020EA3A6910A2D808002B30309D"
GDI_LINE = re.compile(r"^([0-9a-f]+):[0-9a-f]+:trace:gdi:\w+ (allocated|freed) \S+ \S+ (\d+)/\d+")


def start_traced(s, exe, args, name, extra_env=None):
    """Starts a program with Wine's GDI handle trace on; its output goes to files."""
    env = dict(s.env)
    env["WINEDEBUG"] = "+pid,trace+gdi"
    env.update(extra_env or {})
    out, err = s.file(name + ".out"), s.file(name + ".err")
    popen = subprocess.Popen([WINE, exe] + list(args), cwd=s.dir, env=env, stdin=subprocess.DEVNULL,
                             stdout=open(out, "wb"), stderr=open(err, "wb"))
    return popen, out, err


def gdi_count(err_path, pid):
    """The live GDI handle count of the process with this (decimal) id, as its last trace
    line reports it: an "allocated" line gives the count after, a "freed" one before."""
    want = "%04x" % pid
    count = None
    with open(err_path, errors="replace") as f:
        for line in f:
            m = GDI_LINE.match(line)
            if m and m.group(1) == want:
                count = int(m.group(3)) - (1 if m.group(2) == "freed" else 0)
    return count


def figures(s, name, err_path):
    """pid, windows, handles and GDI objects of the running program file name."""
    p = s.start(s.bin("tests/soak/guicount.exe"), [name])
    if p.wait(60) != 0:
        raise RuntimeError("guicount: " + p.errors())
    values = dict(item.split("=", 1) for item in p.output().split())
    pid = int(values["pid"])
    s.wait_idle()  # every trace line written
    return {"pid": pid, "windows": int(values["windows"]), "handles": int(values["handles"]),
            "gdi": gdi_count(err_path, pid), "user (GetGuiResources)": values["user"],
            "gdi (GetGuiResources)": values["gdi"]}


def show(label, f):
    print("     %-28s windows %3d  handles %4d  GDI objects %4s  (GetGuiResources: user %s, gdi %s)"
          % (label, f["windows"], f["handles"], f["gdi"], f["user (GetGuiResources)"], f["gdi (GetGuiResources)"]))


def soak_nimbeck(s, broadcasts, starts):
    app = s.mkdir("app")
    shutil.copy(s.bin("tray/nimbeck.exe"), app)
    # Witnesses in place of larkspin and a program: each start is written down.
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(app, "larkspin.exe"))
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(app, "tool.exe"))
    for colour in ("red", "blue", "green"):
        shutil.copy(s.bin("tests/tray/%s.ico" % colour), app)
    os.makedirs(os.path.join(app, "folder"))
    w = s.winpath(app)
    with open(os.path.join(app, "nimbeck.lst"), "w", newline="") as f:
        f.write("[Folder]\r\nParameter=%s\\folder\r\nIconFile=%s\\red.ico\r\n"
                "[Computer]\r\nParameter=pidl:%s\r\nIconFile=%s\\blue.ico\r\n"
                "[Tool]\r\nType=app\r\nFilename=%s\\tool.exe\r\nIconFile=%s\\green.ico\r\n"
                % (w, w, COMPUTER, w, w, w))
    logs = [os.path.join(app, "larkspin.exe.log")] * 2 + [os.path.join(app, "tool.exe.log")]

    def started():
        return len(read_log(logs[0])) + len(read_log(logs[2]))

    retries = [0]

    def double_click(i):
        """A start from icon i, once the one before has come and gone. On a loaded
        machine the two clicks now and then come too far apart for a double click:
        that one is given a second try."""
        wait_for(lambda: not s.processes("larkspin.exe") and not s.processes("tool.exe"),
                 what="the started program gone")
        before = started()
        for attempt in range(2):
            if attempt:
                retries[0] += 1
                # Apart by more than the double-click time, a time the system measures:
                # these two clicks must not join the two before.
                time.sleep(1.0)
            click(1, *tray_icon_point(tray, i), repeat=2)
            if wait_for(lambda: started() > before, timeout=15, what="a start from icon %d" % i, default=False):
                return True
        return False

    def all_answer(label):
        colours = tray_icon_colours(s, tray, 3)
        check("%s: the three icons in the tray %s" % (label, colours), colours == [RED, BLUE, GREEN])
        answered = [double_click(i) for i in range(3)]
        check("%s: every icon starts its entry %s" % (label, answered), all(answered))

    mouse_move(700, 600)
    popen, _, err = start_traced(s, os.path.join(app, "nimbeck.exe"), [], "nimbeck")
    tray = wait_window("the tray window", name="Wine System Tray")
    s.wait_idle()
    first = figures(s, "nimbeck.exe", err)
    show("at start", first)

    p = s.start(s.bin("tests/soak/taskbarcreated.exe"), [str(broadcasts)])
    check("%d TaskbarCreated broadcasts answered (%s)" % (broadcasts, p.output().strip()), p.wait(600) == 0)
    s.wait_idle()
    after_broadcasts = figures(s, "nimbeck.exe", err)
    show("after %d broadcasts" % broadcasts, after_broadcasts)
    all_answer("after the broadcasts")

    base = started()
    misses = 0
    began = time.time()
    for n in range(starts):
        if not double_click(n % 3):
            misses += 1
        # Apart by more than the double-click time, a time the system measures: the
        # next two clicks must not join these into one triple click.
        time.sleep(0.6)
    check("%d starts by double click (%d missed, %d tried twice, %d recorded, %.0f s)"
          % (starts, misses, retries[0], started() - base, time.time() - began),
          misses == 0 and started() - base >= starts)
    wait_for(lambda: not s.processes("larkspin.exe") and not s.processes("tool.exe"),
             what="the started program gone")
    s.wait_idle()
    last = figures(s, "nimbeck.exe", err)
    show("after %d starts" % starts, last)
    all_answer("after the starts")
    check("nimbeck still running", popen.poll() is None)
    for key in ("windows", "handles", "gdi"):
        check("nimbeck's %s flat: %s, %s, %s" % (key, first[key], after_broadcasts[key], last[key]),
              after_broadcasts[key] == first[key] and last[key] == first[key])
    popen.kill()


def soak_larkspin_form(s, cycles):
    mouse_move(400, 300)
    popen, out, err = start_traced(s, s.bin("tests/soak/larkspin_soak.exe"), [], "larkspin_soak",
                                   {"LARK_SOAK_CYCLES": str(cycles)})
    code = popen.wait(60 + 10 * cycles)
    with open(out, errors="replace") as f:
        output = f.read()
    check("larkspin's form opened and closed %d times, every list freed once (exit %s)" % (cycles, code),
          code == 0)
    if code != 0:
        print(output[-3000:])
    # The GDI count at each cycle's line: the test program's own trace lines come
    # before it in the same stream.
    rows, count, pid = [], None, None
    with open(err, errors="replace") as f:
        for line in f:
            m = GDI_LINE.match(line)
            if m:
                pid = pid or m.group(1)
                if m.group(1) == pid:
                    count = int(m.group(3)) - (1 if m.group(2) == "freed" else 0)
            elif line.startswith("cycle="):
                row = dict(item.split("=", 1) for item in line.split())
                row["gdi"] = count
                rows.append(row)
    if len(rows) < 2:
        check("larkspin soak printed its cycles", False)
        return
    first, last = rows[0], rows[-1]
    for label, row in (("after cycle 1", first), ("after cycle %s" % last["cycle"], last)):
        print("     %-20s lists %s  blocks left %s  windows %s  handles %s  GDI objects %s"
              % (label, row["lists"], row["left"], row["windows"], row["handles"], row["gdi"]))
    left = sum(int(r["left"]) for r in rows[1:])
    check("no task-allocator block left behind by cycles 2 to %s (%d)" % (last["cycle"], left), left == 0)
    for key in ("windows", "handles", "gdi"):
        values = [r[key] for r in rows[1:]]
        check("larkspin's %s flat over the cycles: %s .. %s" % (key, first[key], last[key]),
              all(v == first[key] for v in values))


def soak_larkspin_runs(s, runs):
    folder = s.mkdir("menu root")
    for i in range(6):
        with open(os.path.join(folder, "file%d.txt" % i), "w") as f:
            f.write("x")
    codes = []
    began = time.time()
    for n in range(runs):
        at = (300 + (n % 5) * 20, 200 + (n % 5) * 20)
        mouse_move(*at)
        p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(folder)])
        try:
            wait_window("the menu", class_contains="larkspin", at=at)
            s.wait_idle()
            keys("Escape")
            s.start(s.bin("tests/e2e/grabfocus.exe"))
            codes.append(p.wait(30))
        except TimeoutError as e:
            codes.append(repr(e))
            p.popen.kill()
    bad = [(i, c) for i, c in enumerate(codes) if c != 0]
    check("larkspin started and ended %d times, every run with exit code 0 (%.0f s; %s)"
          % (runs, time.time() - began, bad[:5]), not bad)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--broadcasts", type=int, default=200)
    parser.add_argument("--starts", type=int, default=100)
    parser.add_argument("--cycles", type=int, default=100)
    parser.add_argument("--runs", type=int, default=100)
    args = parser.parse_args()
    return run_checks([("nimbeck", lambda s: soak_nimbeck(s, args.broadcasts, args.starts)),
                       ("larkspin_form", lambda s: soak_larkspin_form(s, args.cycles)),
                       ("larkspin_runs", lambda s: soak_larkspin_runs(s, args.runs))], session="soak_")


if __name__ == "__main__":
    sys.exit(main())

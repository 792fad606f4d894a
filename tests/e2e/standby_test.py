"""The standby larkspin beside nimbeck, end to end: with an "lk" entry nimbeck keeps one
larkspin waiting; a double click hands it the entry's folder, and that process shows the
folder's menu at the pointer, starts the chosen item and ends as any larkspin does. Two
quick double clicks each give a menu; with the standby killed a double click still gives
one, by starting larkspin; banner settings and view settings changed after the standby
started show on its menu; "Schließen" and a killed nimbeck leave no larkspin; and after many double clicks
exactly one standby and no other larkspin is left."""
import os
import shutil
import signal
import subprocess
import sys
import time

from banner_test import write_bmp24
from winebed import (check, click, double_click, keys, mouse_move, never, nimbeck_folder, on_screen,
                     run_checks, tray_icon_point, wait_for, wait_records, wait_window)

STANDBY = "--standby="
KEY = r"HKCU\Software\Orrinwick Software\Larkspin"
# The shell's view settings: "Hidden" 1 shows hidden files, 2 does not.
ADVANCED = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Advanced"


def setup(s, files=()):
    """nimbeck and the real larkspin in one folder, one "lk" entry for "my folder", which
    holds a recorder copy (rec.exe) and the given plain files. The folder and the
    recorder's log."""
    app = nimbeck_folder(s, "[Folder]\r\nParameter=$APP\\my folder\r\nIconFile=$APP\\red.ico\r\n",
                         copies=["tests/tray/red.ico", "menu/larkspin.exe"])
    folder = os.path.join(app, "my folder")
    os.makedirs(folder)
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(folder, "rec.exe"))
    for name in files:
        with open(os.path.join(folder, name), "w") as f:
            f.write("x")
    return app, os.path.join(folder, "rec.exe.log")


def standbys(s):
    return s.processes(STANDBY)


def others(s):
    """Process ids of larkspins that are not waiting in standby."""
    waiting = set(standbys(s))
    return [pid for pid in s.processes("larkspin.exe") if pid not in waiting]


def start(s, app):
    """nimbeck from app with its standby ready: the process, the tray window and the
    standby's process id."""
    mouse_move(700, 600)
    p = s.start(os.path.join(app, "nimbeck.exe"))
    tray = wait_window("tray window", name="Wine System Tray")
    pid = wait_standby(s)
    return p, tray, pid


def wait_standby(s, old=()):
    """The process id of the one standby, not one of old, once it waits for input."""
    found = wait_for(lambda: [pid for pid in standbys(s) if pid not in old], what="a standby larkspin")
    s.wait_idle()
    return found[0]


def window_pid(window):
    out = subprocess.run(["xprop", "-id", window[0], "_NET_WM_PID"], capture_output=True, text=True).stdout
    try:
        return int(out.split("=")[1])
    except (IndexError, ValueError):
        return None


def menus():
    return on_screen("larkspin", unnamed=True)


def menu_from(pid=None, exclude=()):
    """The larkspin menus on the screen, of the process pid when given, none of whose
    processes is in exclude."""
    return [m for m in menus() if (pid is None or window_pid(m) == pid) and window_pid(m) not in exclude]


def grab_focus(s):
    s.start(s.bin("tests/e2e/grabfocus.exe")).wait(20)


def through_standby(s):
    app, log = setup(s)
    p, tray, pid = start(s, app)
    point = tray_icon_point(tray, 0)
    menu = double_click(s, point, lambda: menus())[0]
    check("the menu comes from the standby process", window_pid(menu) == pid, (window_pid(menu), pid))
    check("the menu stands at the pointer", tuple(menu[3:5]) == point, (menu, point))
    # A used standby keeps its command line: the only larkspins are it and, perhaps
    # already, the next standby, which shows no menu.
    check("no larkspin was started for it", set(s.processes("larkspin.exe")) - set(standbys(s)) == set(),
          (s.processes("larkspin.exe"), standbys(s)))
    # The folder holds only rec.exe: one item, which starts the recorder.
    keys("Down", "Return")
    records = wait_records(log, what="the chosen item started")
    check("choosing the item starts it", len(records) == 1 and "rec.exe" in records[0]["cmdline"].lower(), records)
    grab_focus(s)
    check("that larkspin ends when it loses activation",
          wait_for(lambda: pid not in s.processes(), what="the used standby ended", default=False))
    nxt = wait_standby(s, old=[pid])
    check("the next standby is there, and only it", standbys(s) == [nxt] and not others(s),
          (standbys(s), others(s)))
    check("nimbeck runs on", p.running())


def two_quick_double_clicks(s):
    app, _ = setup(s)
    _, tray, pid = start(s, app)
    point = tray_icon_point(tray, 0)
    first = window_pid(double_click(s, point, lambda: menu_from(pid))[0])
    # The menu stands at the pointer, over the icon: Escape, and at once a second double
    # click. Its menu comes from another process, the next standby or a larkspin started
    # for it.
    keys("Escape")
    second = window_pid(double_click(s, point, lambda: menu_from(exclude=[pid]))[0])
    check("each of two quick double clicks gives a menu", first == pid and second not in (None, pid),
          (first, second, pid))
    grab_focus(s)
    wait_for(lambda: not others(s), what="the menus' larkspins ended")


def standby_killed(s):
    app, log = setup(s)
    _, tray, pid = start(s, app)
    os.kill(pid, signal.SIGKILL)
    wait_for(lambda: pid not in s.processes(), what="the standby gone")
    menu = double_click(s, tray_icon_point(tray, 0), lambda: menus())[0]
    check("with the standby killed a double click still gives a menu", window_pid(menu) not in (None, pid), menu)
    keys("Down", "Return")
    check("and it chooses", wait_records(log, what="the chosen item started", default=[]))
    grab_focus(s)
    wait_standby(s, old=[pid])


def banner_fill(s, pid, tag):
    """The banner's colour above its picture on the menu of process pid, once drawn: the
    menu is taller than the picture, which stands on the bottom edge."""
    _, pixels = s.wait_shown("the menu of %d" % pid, windows=lambda: menu_from(pid), tag=tag)
    return pixels[8][6]


def banner_changed(s):
    # A picture lower than the menu, and the colour above it from the settings.
    picture = s.file("banner.bmp")
    write_bmp24(picture, [[(0, 160, 0)] * 25 for _ in range(30)])
    s.reg_add(KEY, "Bitmap", "REG_SZ", s.winpath(picture))
    s.reg_add(KEY, "Color", "REG_SZ", "$FF")
    app, _ = setup(s, ["item%02d.txt" % i for i in range(12)])
    _, tray, pid = start(s, app)
    point = tray_icon_point(tray, 0)
    double_click(s, point, lambda: menu_from(pid))
    colour = banner_fill(s, pid, "red")
    check("the first menu's banner is red", colour == (255, 0, 0), colour)
    keys("Escape")
    grab_focus(s)
    wait_for(lambda: pid not in s.processes(), what="the first menu's larkspin ended")
    nxt = wait_standby(s, old=[pid])
    # Changed while the next standby waits: it reads the settings when the folder comes.
    s.reg_add(KEY, "Color", "REG_SZ", "$FF0000")
    double_click(s, point, lambda: menu_from(nxt))
    colour = banner_fill(s, nxt, "blue")
    check("settings changed after the standby started show on its menu", colour == (0, 0, 255), colour)
    keys("Escape")
    grab_focus(s)


def view_settings_changed(s):
    # A file the shell counts as hidden (a dot file, under Wine) beside the recorder:
    # the first menu is made with hidden files not shown, the second after the setting
    # was changed while the next standby waited, so it has one item more.
    s.reg_add(ADVANCED, "Hidden", "REG_DWORD", "2")
    app, _ = setup(s, [".hidden.txt"])
    _, tray, pid = start(s, app)
    point = tray_icon_point(tray, 0)
    first = double_click(s, point, lambda: menu_from(pid))[0]
    keys("Escape")
    grab_focus(s)
    wait_for(lambda: pid not in s.processes(), what="the first menu's larkspin ended")
    nxt = wait_standby(s, old=[pid])
    s.reg_add(ADVANCED, "Hidden", "REG_DWORD", "1")
    second = double_click(s, point, lambda: menu_from(nxt))[0]
    check("view settings changed after the standby started show on its menu: the hidden file is listed",
          second[6] > first[6], (first, second))
    keys("Escape")
    grab_focus(s)


def close_leaves_none(s):
    app, _ = setup(s)
    p, tray, pid = start(s, app)
    click(3, *tray_icon_point(tray, 0))
    menu = wait_window("tray menu", class_contains="nimbeck", on_screen=True)
    s.wait_idle()
    _, _, _, mx, my, mw, mh = menu
    click(1, mx + mw // 2, my + mh // 4)
    check("Schließen ends nimbeck", p.ends_within(30) == 0)
    check("Schließen leaves no larkspin",
          wait_for(lambda: not s.processes("larkspin.exe"), what="no larkspin", default=False),
          s.processes("larkspin.exe"))


def killed_nimbeck_leaves_none(s):
    app, _ = setup(s)
    p, _, pid = start(s, app)
    os.kill(p.popen.pid, signal.SIGKILL)
    check("a killed nimbeck leaves no larkspin",
          wait_for(lambda: not s.processes("larkspin.exe"), what="no larkspin", default=False),
          s.processes("larkspin.exe"))


def many_double_clicks(s):
    app, _ = setup(s)
    p, tray, _ = start(s, app)
    point = tray_icon_point(tray, 0)
    seen = set()
    for _ in range(50):
        # Each menu stands over the icon: Escape closes it first.
        keys("Escape")
        click(1, *point, repeat=2)
        # A user's pace, quick but not machine-gun: the pace is what is tested.
        time.sleep(0.3)
        seen.update(window_pid(m) for m in menus())
    s.wait_idle(timeout=120)
    grab_focus(s)
    print("     menus seen from %d processes" % len(seen - {None}))
    settled = wait_for(lambda: len(standbys(s)) == 1 and not others(s), what="one standby left", default=False)
    check("after many double clicks exactly one standby and no other larkspin", settled,
          (standbys(s), others(s)))
    # And it stays so: no standby comes or goes afterwards.
    check("and no other comes", never(lambda: len(s.processes("larkspin.exe")) != 1, 2.0) is None)
    check("nimbeck runs on", p.running())


CHECKS = [through_standby, two_quick_double_clicks, standby_killed, banner_changed, view_settings_changed,
          close_leaves_none,
          killed_nimbeck_leaves_none, many_double_clicks]


def main():
    only = sys.argv[1:]
    return run_checks([c for c in CHECKS if not only or c.__name__ in only], session="standby_")


if __name__ == "__main__":
    sys.exit(main())

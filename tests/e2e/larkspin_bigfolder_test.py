"""larkspin.exe end to end under Wine on big folders: a submenu of thousands of entries
opens and its last entry is started; Escape while such a submenu is read and made stops
that work, and the menu goes on working (the next item chosen is started).

The busy cursor that such work shows is set through the system (the unit tests of the
long work check it); under Wine the X display takes a new cursor only when the
program's message loop runs again, so it can't be seen during the work from outside.
"""
import os
import shutil
import sys
import time

from winebed import keys, mouse_move, read_log, run_checks, visible_windows, wait_for

SCREEN_WIDTH = 1280


def on_screen_windows():
    """Mapped windows of larkspin that lie on the screen (the form itself is beyond its
    right edge)."""
    return [w for w in visible_windows(class_contains="larkspin") if w[3] < SCREEN_WIDTH]


def menu_at(x, y):
    wins = [w for w in on_screen_windows() if (w[3], w[4]) == (x, y)]
    return wins[0] if wins else None


def fixture(s, count, recorder_in_big=False):
    """A folder holding the folder Big (count empty files) and a recorder copy, in Big
    or beside it; Big comes first in the menu, as folders come before files, and in Big
    the recorder comes last."""
    top = s.mkdir("menu root")
    big = os.path.join(top, "Big")
    os.makedirs(big)
    for k in range(count):
        open(os.path.join(big, "file%05d.txt" % k), "w").close()
    rec = os.path.join(big if recorder_in_big else top, "rec.exe")
    shutil.copy(s.bin("tests/e2e/recorder.exe"), rec)
    return top, rec + ".log"


def start_menu(s, top, x, y):
    mouse_move(x, y)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(top)])
    wait_for(lambda: menu_at(x, y), what="menu at the pointer")
    time.sleep(0.3)
    return p


def check_big_submenu_opens_and_starts_its_last_entry(s):
    top, log = fixture(s, 4000, recorder_in_big=True)
    p = start_menu(s, top, 200, 150)
    keys("Down", "Right")
    # The submenu of Big: a second menu window, as tall as the screen allows.
    wait_for(lambda: [w for w in on_screen_windows() if w[4] >= 0 and w[6] > 200], timeout=240,
             what="submenu of Big")
    time.sleep(0.3)
    # Up from the first entry goes round to the last one: the recorder, after the files.
    keys("Up", "Return")
    records = wait_for(lambda: read_log(log), timeout=30, what="the recorder started by the shell")
    assert len(records) == 1, records
    wait_for(lambda: not on_screen_windows(), what="menu closed")
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0


def check_escape_stops_a_big_submenu(s):
    # So many entries that making their submenu takes a minute or more under Wine: only
    # a stopped one lets the menu answer the next keys within the waits below.
    top, log = fixture(s, 20000)
    p = start_menu(s, top, 300, 250)
    keys("Down", "Right")
    # Long enough for the work to have begun (a press from before it is not for it).
    time.sleep(1.5)
    keys("Escape")
    # The menu is still up and answers: the next item is chosen and started.
    time.sleep(0.5)
    assert menu_at(300, 250)
    keys("Down", "Return")
    records = wait_for(lambda: read_log(log), what="the recorder started by the shell")
    assert len(records) == 1, records
    assert not [w for w in on_screen_windows() if w[6] > 200], "the submenu of Big was shown"
    wait_for(lambda: not on_screen_windows(), what="menu closed")
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0


def main():
    checks = [check_big_submenu_opens_and_starts_its_last_entry, check_escape_stops_a_big_submenu]
    return run_checks("larkspin_", checks)


if __name__ == "__main__":
    sys.exit(main())

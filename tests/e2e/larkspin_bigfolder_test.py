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

from winebed import (keys, on_screen, row_colours, run_checks, start_larkspin, wait_for, wait_no_window,
                     wait_records)


def menu_at(x, y):
    wins = on_screen("larkspin", at=(x, y))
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
    return start_larkspin(s, [s.winpath(top)], (x, y))


def check_big_submenu_opens_and_starts_its_last_entry(s):
    top, log = fixture(s, 4000, recorder_in_big=True)
    p, _ = start_menu(s, top, 200, 150)
    keys("Down", "Right")
    # The submenu of Big: a second menu window, as tall as the screen allows.
    wait_for(lambda: [w for w in on_screen("larkspin") if w[4] >= 0 and w[6] > 200], timeout=240,
             what="submenu of Big")
    s.wait_idle(timeout=120)
    # Up from the first entry goes round to the last one: the recorder, after the files.
    keys("Up", "Return")
    records = wait_records(log, what="the recorder started by the shell")
    assert len(records) == 1, records
    wait_no_window("menu closed", class_contains="larkspin", on_screen=True)
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0


def check_escape_stops_a_big_submenu(s):
    # So many entries that making their submenu takes a minute or more under Wine: only
    # a stopped one lets the menu answer the next keys within the waits below.
    top, log = fixture(s, 20000)
    p, menu = start_menu(s, top, 300, 250)
    used = p.cpu_seconds()
    keys("Down", "Right")
    # The work has begun once the program keeps the processor busy: an Escape from
    # before it would not be for it.
    wait_for(lambda: p.cpu_seconds() - used >= 0.3, what="the reading of Big under way")
    keys("Escape")
    # The menu is still up and answers: Down selects the recorder, which is chosen and started.
    before = row_colours(s, menu, 2)[1]
    keys("Down")
    wait_for(lambda: row_colours(s, menu, 2)[1] != before, what="the recorder's row selected")
    assert menu_at(300, 250)
    keys("Return")
    records = wait_records(log, what="the recorder started by the shell")
    assert len(records) == 1, records
    assert not [w for w in on_screen("larkspin") if w[6] > 200], "the submenu of Big was shown"
    wait_no_window("menu closed", class_contains="larkspin", on_screen=True)
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0


def main():
    checks = [check_big_submenu_opens_and_starts_its_last_entry, check_escape_stops_a_big_submenu]
    return run_checks(checks, session="larkspin_")


if __name__ == "__main__":
    sys.exit(main())

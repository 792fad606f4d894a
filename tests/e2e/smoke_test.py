"""The test bed works: a program runs under Wine with its command line recorded, a
window appears on the display and shows in a screenshot, the pointer lands where
xdotool puts it."""
import os
import shutil
import sys

from winebed import mouse_move, mouse_pos, pixel, read_log, run_checks, screenshot, wait_for, wait_window


def check_test_bed(s):
    folder = s.mkdir("with blank")
    exe = os.path.join(folder, "larkspin.exe")
    shutil.copy(s.bin("tests/e2e/recorder.exe"), exe)
    assert s.run(exe, ["pidl:14", "two words"]) == 0
    records = read_log(exe + ".log")
    assert len(records) == 1, records
    assert records[0]["args"] == ["pidl:14", "two words"], records

    mouse_move(321, 234)
    assert mouse_pos() == (321, 234)

    p = s.start(s.bin("tests/e2e/grabfocus.exe"))
    win = wait_window("grabfocus window", name="grabfocus")
    _, _, _, x, y, w, h = win
    assert w >= 100 and h >= 50, win
    # The bare X root is black: the window's own colour shows once it is drawn.
    wait_for(lambda: pixel(screenshot(s.file("shot.png")), x + w // 2, y + h - 5) != (0, 0, 0),
             what="the window drawn")
    assert p.wait(20) == 0


if __name__ == "__main__":
    sys.exit(run_checks([check_test_bed], session="smoke_"))

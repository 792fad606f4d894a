"""The test bed works: a program runs under Wine with its command line recorded, a
window appears on the display and shows in a screenshot, the pointer lands where
xdotool puts it."""
import os
import shutil
import sys
import time

from winebed import Session, mouse_move, mouse_pos, read_log, screenshot, pixel, visible_windows, wait_for


def main():
    with Session("smoke") as s:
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
        win = wait_for(lambda: visible_windows(name="grabfocus"), what="grabfocus window")[0]
        time.sleep(0.3)
        shot = screenshot(s.file("shot.png"))
        _, _, _, x, y, w, h = win
        assert w >= 100 and h >= 50, win
        r, g, b = pixel(shot, x + w // 2, y + h - 5)
        assert (r, g, b) != (0, 0, 0), "window not drawn"
        assert p.wait(20) == 0
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main())

"""nimbeck's tray icons have the size the notification area shows, the small-icon size
at its DPI: with the prefix at 96, 120, 144 and 192 dpi (LogPixels), an entry whose
icon file holds only 16- and 32-pixel images shows a solid 16, 20, 24 and 32 pixel
square in Wine's tray."""
import os
import shutil
import subprocess
import sys
import time

from winebed import WINESERVER, Session, crop_rgb, mouse_move, screenshot, visible_windows, wait_for

RED = (224, 0, 0)
CASES = ((96, 16), (120, 20), (144, 24), (192, 32))

passed = 0
failed = 0


def check(name, condition, detail=""):
    global passed, failed
    if condition:
        passed += 1
        print("ok   " + name)
    else:
        failed += 1
        print("FAIL " + name + ("  " + str(detail) if detail else ""))


def red_square(s, dpi):
    """Left, top, width and height of the red pixels in the tray window, and their count."""
    s.reg_add(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", str(dpi))
    subprocess.run([WINESERVER, "-k"], env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run([WINESERVER, "-w"], env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    app = s.mkdir("app")
    shutil.copy(s.bin("tray/nimbeck.exe"), app)
    shutil.copy(s.bin("tests/tray/red.ico"), app)
    with open(os.path.join(app, "nimbeck.lst"), "w", newline="") as f:
        f.write("[Red]\r\nParameter=%s\r\nIconFile=%s\\red.ico\r\n" % (s.winpath(app), s.winpath(app)))
    mouse_move(700, 600)
    s.start(os.path.join(app, "nimbeck.exe"))
    tray = wait_for(lambda: visible_windows(name="Wine System Tray"), timeout=30, what="tray window")[0]
    time.sleep(1.5)
    _, _, _, x, y, w, h = tray
    rows = crop_rgb(screenshot(s.file("tray.png")), x, y, w, h)
    red = [(cx, cy) for cy, row in enumerate(rows) for cx, pixel in enumerate(row) if pixel == RED]
    if not red:
        return None, 0
    xs, ys = [p[0] for p in red], [p[1] for p in red]
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1), len(red)


def main():
    for dpi, size in CASES:
        with Session("tray_dpi_%d" % dpi) as s:
            try:
                square, count = red_square(s, dpi)
            except Exception as error:  # a case that breaks counts as one failure
                square, count = repr(error), 0
            check("%d dpi: the icon is a solid %d-pixel square" % (dpi, size),
                  square is not None and not isinstance(square, str) and square[2:] == (size, size) and
                  count == size * size, (square, count))
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

"""nimbeck's tray icons have the size the notification area shows, the small-icon size
at its DPI: with the prefix at 96, 120, 144 and 192 dpi (LogPixels), an entry whose
icon file holds only 16- and 32-pixel images shows a solid 16, 20, 24 and 32 pixel
square in Wine's tray."""
import os
import sys

from winebed import check, mouse_move, nimbeck_folder, run_checks, tray_windows

RED = (224, 0, 0)
CASES = ((96, 16), (120, 20), (144, 24), (192, 32))


def red_square(s, dpi):
    """Left, top, width and height of the red pixels in the tray window, and their count."""
    s.reg_add(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", str(dpi))
    s.restart_server()
    app = nimbeck_folder(s, "[Red]\r\nParameter=$APP\r\nIconFile=$APP\\red.ico\r\n")
    mouse_move(700, 600)
    s.start(os.path.join(app, "nimbeck.exe"))
    # The icon drawn: red pixels that stay as they are.
    _, rows = s.wait_shown("tray window", windows=tray_windows,
                           ready=lambda rows: any(RED in row for row in rows), tag="tray")
    red = [(cx, cy) for cy, row in enumerate(rows) for cx, pixel in enumerate(row) if pixel == RED]
    xs, ys = [p[0] for p in red], [p[1] for p in red]
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1), len(red)


def check_dpi(s, dpi, size):
    square, count = red_square(s, dpi)
    check("%d dpi: the icon is a solid %d-pixel square" % (dpi, size),
          square[2:] == (size, size) and count == size * size, (square, count))


def main():
    checks = [(str(dpi), lambda s, dpi=dpi, size=size: check_dpi(s, dpi, size)) for dpi, size in CASES]
    return run_checks(checks, session="tray_dpi_")


if __name__ == "__main__":
    sys.exit(main())

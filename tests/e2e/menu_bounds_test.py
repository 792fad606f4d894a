"""Extreme but valid settings on the real menu: a banner picture of 16384 x 1 or of
4096 x 4096 pixels is scaled down to the margin's bound (an eighth of the 1280-pixel
screen: a margin of 160), and a 250-character file name is cut in the middle to half the
screen, so the menu stays on the screen with the name's start and end in it. Prints the
memory that larkspin holds with each banner."""
import os
import struct
import sys

from banner_test import KEY, MENU_AT, find_banner_bottom_left, menu_windows, show_menu
from winebed import SCREEN_WIDTH, check, keys, mouse_move, run_checks

MARGIN_BOUND = SCREEN_WIDTH // 8      # 160: the picture 158 wide, and the etched line
CAPTION_BOUND = SCREEN_WIDTH // 2     # 640
GREEN = (0, 160, 0)
BLUE = (0, 0, 192)
RED = (192, 0, 0)

def write_two_colour_bmp(path, width, height, top, bottom):
    """A 24-bit picture: the upper half of its rows top, the rest bottom (bottom-up rows)."""
    stride = (width * 3 + 3) & ~3
    pad = b"\0" * (stride - width * 3)
    line = lambda rgb: bytes((rgb[2], rgb[1], rgb[0])) * width + pad
    upper = height // 2
    pixels = line(bottom) * (height - upper) + line(top) * upper
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def memory_mb(pid):
    """Resident and peak resident memory of a process, in MB (None when unknown)."""
    try:
        with open("/proc/%d/status" % pid) as f:
            fields = dict(line.split(":", 1) for line in f if ":" in line)
        return int(fields["VmRSS"].split()[0]) / 1024.0, int(fields["VmHWM"].split()[0]) / 1024.0
    except (OSError, KeyError, ValueError):
        return None


def show_banner(s, name, path):
    """The menu with the picture as its banner; prints larkspin's memory while it is up."""
    p, win, pixels, _ = show_menu(s, name, [("Bitmap", "REG_SZ", s.winpath(path))] if path else [])
    mem = memory_mb(p.popen.pid)
    if mem:
        print("%s: larkspin holds %.1f MB (peak %.1f MB) with its menu up" % (name, mem[0], mem[1]))
    return p, win, pixels


def check_banners(s):
    p, win, _ = show_banner(s, "built-in", None)
    width_builtin = win[5]

    path = s.file("row.bmp")
    write_two_colour_bmp(path, 16384, 1, GREEN, GREEN)
    _, win, pixels = show_banner(s, "16384 x 1", path)
    check("16384 x 1: margin of %d (the menu %d wider than with the built-in picture)"
          % (MARGIN_BOUND, win[5] - width_builtin), win[5] - width_builtin == MARGIN_BOUND - 27)
    check("16384 x 1: the menu on the screen: %s" % (win[3:7],), win[3] + win[5] <= SCREEN_WIDTH)
    corner = find_banner_bottom_left(pixels, GREEN)
    check("16384 x 1: the picture's row at the margin's bottom", corner is not None)
    if corner:
        x0, yb = corner
        row = pixels[yb][x0:x0 + MARGIN_BOUND]
        green = sum(1 for c in row if c == GREEN)
        check("16384 x 1: the row scaled to %d columns (%d green)"
              % (MARGIN_BOUND - 2, green), green == MARGIN_BOUND - 2)

    path = s.file("square.bmp")
    write_two_colour_bmp(path, 4096, 4096, BLUE, RED)
    _, win, pixels = show_banner(s, "4096 x 4096", path)
    check("4096 x 4096: margin of %d (%d wider)" % (MARGIN_BOUND, win[5] - width_builtin),
          win[5] - width_builtin == MARGIN_BOUND - 27)
    check("4096 x 4096: the menu on the screen: %s" % (win[3:7],), win[3] + win[5] <= SCREEN_WIDTH)
    corner = find_banner_bottom_left(pixels, RED)
    check("4096 x 4096: the picture at the margin's bottom (menu %d high)"
          % win[6], corner is not None and win[6] > 200)
    if corner:
        x0, yb = corner
        # 158 x 158: the lower 79 rows red, the upper ones blue, the fill blue above.
        reds = sum(1 for y in range(yb, yb - 200, -1) if pixels[y][x0 + 100] == RED)
        check("4096 x 4096: %d red rows, about half of 158" % reds, 77 <= reds <= 80)
        check("4096 x 4096: red to column 157", all(pixels[yb - k][x0 + 157] == RED for k in (0, 40, 70)))
        check("4096 x 4096: blue above", pixels[yb - 120][x0 + 100] == BLUE and pixels[yb - 190][x0 + 100] == BLUE)


def check_long_name(s):
    folder = s.mkdir("names")
    start, end = "Start of the name ", " the end.txt"
    long_name = start + "m" * (250 - len(start) - len(end)) + end
    assert len(long_name) == 250
    for name in (long_name, "short.txt"):
        with open(os.path.join(folder, name), "w") as f:
            f.write("x")
    s.reg_add(KEY, "ShowBorder", "REG_DWORD", "0")
    mouse_move(*MENU_AT)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(folder)])
    win, pixels = s.wait_shown("the menu", windows=menu_windows, tag="name")
    _, _, _, x, y, w, h = win
    check("250-character name: the menu %d wide, within half the screen and the "
          "item's fixed parts" % w, w <= CAPTION_BOUND + 60)
    check("250-character name: the menu on the screen at %d..%d" % (x, x + w), x >= 0 and x + w <= SCREEN_WIDTH)
    check("250-character name: the menu at the pointer: %s" % ((x, y),), (x, y) == MENU_AT)
    # The long name's text runs from just after the image column to just before the
    # menu's right edge: the start and the end of the name are both drawn.
    background = pixels[h // 2][w - 3]
    ink = [xx for yy in range(2, h - 2) for xx in range(w)
           if pixels[yy][xx] != background and sum(pixels[yy][xx]) < 300]
    check("250-character name: text from column %s to %s of %d" % (min(ink) if ink else None,
                                                                   max(ink) if ink else None, w),
          ink and min(ink) < 40 and max(ink) > w - 30)
    keys("Escape")
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    check("larkspin ends", p.wait(20) == 0)


def main():
    return run_checks([("banner", check_banners), ("name", check_long_name)], session="bounds_")


if __name__ == "__main__":
    sys.exit(main())

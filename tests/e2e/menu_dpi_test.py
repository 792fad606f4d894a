"""larkspin's menu at the prefix's DPI (LogPixels 96, 120, 144 and 192, one prefix, the
server restarted between): read from screenshots, the banner's picture is its width
scaled by the DPI (25, 31, 38 and 50 pixels), its etched line and the gap after it are
one pixel wide up to 144 dpi and two at 192, the picture's pixels are the built-in
picture's (at 192 dpi each one a 2 x 2 block), the items' heights follow (the
highlighted first and second items: 20, 25, 30 and 40 pixels) and so does the
captions' text (its ink's height, printed). At 600 and 960 dpi a 250-character name
takes at most half the 1,280-pixel screen; at 600 dpi the menu with it stays on the
screen at the pointer (at 960 dpi the banner, the image column and the gaps alone take
most of the screen)."""
import os
import sys

from banner_test import builtin_picture
from winebed import check, end_larkspin, grab, keys, mouse_move, on_screen, run_checks, wait_settled

MENU_AT = (200, 60)
RED = (192, 0, 0)
ITEMS = 12  # a menu taller than the picture at every DPI
# DPI: banner width, line width, item height.
CASES = ((96, 25, 1, 20), (120, 31, 1, 25), (144, 38, 1, 30), (192, 50, 2, 40))

def set_dpi(s, dpi):
    s.reg_add(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", str(dpi))
    # The server reads LogPixels when it starts.
    s.restart_server()


def menu_windows():
    return [w for w in on_screen("larkspin") if w[5] > 10 and w[6] > 10]


def runs(row, start):
    """(colour, length) runs of a row from column start."""
    result = []
    for c in row[start:]:
        if result and result[-1][0] == c:
            result[-1][1] += 1
        else:
            result.append([c, 1])
    return result


def highlighted_rows(pixels, x, colour):
    return [y for y in range(len(pixels)) if pixels[y][x] == colour]


def measure(s, dpi, folder, builtin, line_expected):
    """Pops the menu up at dpi; returns what the screenshots show."""
    mouse_move(*MENU_AT)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(folder)])
    win, plain = s.wait_shown("the menu at %d dpi" % dpi, windows=menu_windows, tag="menu%d" % dpi)
    _, _, _, x, y, w, h = win
    # Each Down moves the highlight: the picture changes, then settles.
    keys("Down")
    s.wait_idle()
    first = wait_settled(lambda: grab(s, win, "first%d" % dpi), lambda pixels: pixels != plain,
                         what="the first item highlighted")
    keys("Down")
    s.wait_idle()
    second = wait_settled(lambda: grab(s, win, "second%d" % dpi), lambda pixels: pixels != first,
                          what="the second item highlighted")
    end_larkspin(s, p)

    found = {"menu": (w, h)}
    # The lowest row of the menu's inside: the border, the menu's padding, the
    # picture's bottom row (red), the shadow line, then the highlight line and the
    # menu's background (both white here).
    bottom = next(yy for yy in range(h - 1, 0, -1) if RED in plain[yy][:12])
    r = runs(plain[bottom], 0)
    red = next(i for i, (c, _) in enumerate(r) if c == RED)
    left = sum(n for _, n in r[:red])
    width = r[red][1]
    found["banner"] = width
    found["shadow"] = r[red + 1][1] if len(r) > red + 1 else 0
    factor = dpi // 96 if dpi % 96 == 0 else 0
    if factor:
        ph = len(builtin) * factor
        bad = [(px, py) for py in range(ph) for px in range(width)
               if plain[bottom - ph + 1 + py][left + px] != builtin[py // factor][px // factor]]
        found["picture_bad"] = bad[:5]
    # The highlighted item: its rows in a column near the menu's right edge (past the
    # icon and the caption), and the column it starts at.
    column = w - 6
    back = plain[h // 2][column]
    colours = [c for c in set(first[yy][column] for yy in range(h)) if c != back]
    chosen = None
    for c in colours:
        rows = highlighted_rows(first, column, c)
        if rows and rows[-1] - rows[0] + 1 == len(rows) and len(rows) >= 10:
            chosen = c
            break
    if chosen is not None:
        rows1 = highlighted_rows(first, column, chosen)
        rows2 = highlighted_rows(second, column, chosen)
        found["item1"] = (rows1[0], len(rows1))
        found["item2"] = (rows2[0], len(rows2)) if rows2 else None
        item_row = first[rows1[0] + 1]
        found["item_left"] = next(i for i, c in enumerate(item_row) if c == chosen)
        found["gap"] = found["item_left"] - (left + width + 2 * line_expected)
        # The caption of the second item (not highlighted in this shot): the rows with
        # dark ink right of the image column.
        top2, high = rows1[0] + len(rows1), len(rows1)
        ink = [yy for yy in range(top2, top2 + high)
               if any(sum(c) < 200 for c in first[yy][found["item_left"] + 2 * high:column])]
        found["text"] = ink[-1] - ink[0] + 1 if ink else 0
    return found


# DPI, and whether the whole menu fits beside the pointer (at 960 dpi the menu with a
# short name is already about 1,190 pixels wide).
LONG_NAME_DPIS = ((600, True), (960, False))
SCREEN_WIDTH = 1280
CAPTION_BOUND = SCREEN_WIDTH // 2


def check_dpis(s):
    builtin = builtin_picture()
    folder = s.mkdir("fixture")
    for i in range(ITEMS):
        with open(os.path.join(folder, "item%02d.txt" % i), "w") as f:
            f.write("x")
    texts = []
    for dpi, banner, line, height in CASES:
        set_dpi(s, dpi)
        try:
            found = measure(s, dpi, folder, builtin, line)
        except Exception as error:  # a case that breaks counts as one failure
            check("%d dpi: %r" % (dpi, error), False)
            continue
        print("%d dpi: %s" % (dpi, found))
        texts.append(found.get("text", 0))
        check("%d dpi: the banner is %d pixels wide (%s)" % (dpi, banner, found.get("banner")),
              found.get("banner") == banner)
        check("%d dpi: the shadow line is %d wide (%s)" % (dpi, line, found.get("shadow")),
              found.get("shadow") == line)
        # The highlight line is the menu's background colour here: where the items
        # start tells its width and the gap's together.
        check("%d dpi: the items start %d after the highlight line of %d (%s)"
              % (dpi, line, line, found.get("gap")), found.get("gap") == line)
        if dpi % 96 == 0:
            check("%d dpi: the picture's pixels (%s)" % (dpi, found.get("picture_bad")),
                  found.get("picture_bad") == [])
        item1, item2 = found.get("item1"), found.get("item2")
        check("%d dpi: the items are %d pixels high (%s, %s)" % (dpi, height, item1, item2),
              item1 is not None and item1[1] == height and item2 is not None and item2 == (item1[0] + height, height))
    texts = [t for t in texts if t]
    check("the captions' text grows with the DPI (%s pixels high)" % texts,
          len(texts) == len(CASES) and texts == sorted(texts) and texts[-1] >= 2 * texts[0] - 2)


def menu_with_name(s, dpi, folder, what):
    """The menu of folder at dpi once its names are drawn: (x, y, w, h); the menu closed
    again and larkspin ended."""
    mouse_move(*MENU_AT)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(folder)])

    def drawn(pixels):
        # Dark ink right of the banner: the captions are drawn.
        h, w = len(pixels), len(pixels[0])
        return any(sum(c) < 200 for row in pixels[2:h - 2] for c in row[w // 3:w - 4])

    win, _ = s.wait_shown("the menu of %s at %d dpi" % (what, dpi), windows=menu_windows, ready=drawn,
                          tag="%s%d" % (what, dpi))
    end_larkspin(s, p)
    return tuple(win[3:7])


def check_long_name(s, dpi, fits, long_folder, short_folder):
    """A name far wider than the screen at dpi: the menu no wider than with a short name
    and half the screen; when it fits, on the screen at the pointer."""
    set_dpi(s, dpi)
    short = menu_with_name(s, dpi, short_folder, "short")
    long = menu_with_name(s, dpi, long_folder, "long")
    print("%d dpi: the menu is %d pixels wide with a short name, %d with a long one at %s"
          % (dpi, short[2], long[2], long[:2]))
    check("%d dpi: the long name takes at most half the screen (%d wider than a short one)"
          % (dpi, long[2] - short[2]), long[2] - short[2] <= CAPTION_BOUND)
    if not fits:
        return
    check("%d dpi: the menu on the screen at %d..%d" % (dpi, long[0], long[0] + long[2]),
          long[0] >= 0 and long[0] + long[2] <= SCREEN_WIDTH)
    check("%d dpi: the menu at the pointer: %s" % (dpi, long[:2]), long[:2] == MENU_AT)


def check_long_names(s):
    long_folder = s.mkdir("long")
    short_folder = s.mkdir("short")
    start, end = "Start of the name ", " the end.txt"
    for folder, name in ((long_folder, start + "m" * (250 - len(start) - len(end)) + end),
                         (long_folder, "short.txt"), (short_folder, "short.txt")):
        with open(os.path.join(folder, name), "w") as f:
            f.write("x")
    for dpi, fits in LONG_NAME_DPIS:
        try:
            check_long_name(s, dpi, fits, long_folder, short_folder)
        except Exception as error:  # a case that breaks counts as one failure
            check("%d dpi, long name: %r" % (dpi, error), False)


def main():
    return run_checks([("dpi", check_dpis), ("long_name", check_long_names)], session="menu_")


if __name__ == "__main__":
    sys.exit(main())

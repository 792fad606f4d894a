"""The side banner on the real menu: the built-in picture on white with no settings key,
a file's picture on its top-left pixel's colour, no margin with "ShowBorder" 0, and the
"Larkspin" error box for a bad picture or a wrong-typed value, after which the menu comes
up without a banner."""
import os
import struct
import sys

from winebed import SCREEN_WIDTH, answer_box, check, keys, mouse_move, run_checks, visible_windows, wait_for

KEY = r"HKCU\Software\Orrinwick Software\Larkspin"
MENU_AT = (300, 200)
RED = (192, 0, 0)
WHITE = (255, 255, 255)


def read_bmp24(path):
    """Rows top-down of (r, g, b) of an uncompressed 24-bit bitmap file."""
    with open(path, "rb") as f:
        data = f.read()
    off = struct.unpack_from("<I", data, 10)[0]
    w, h = struct.unpack_from("<ii", data, 18)
    stride = (w * 3 + 3) & ~3
    rows = []
    for y in range(abs(h)):
        src = (abs(h) - 1 - y) if h > 0 else y
        line = data[off + src * stride:off + src * stride + w * 3]
        rows.append([(line[x * 3 + 2], line[x * 3 + 1], line[x * 3]) for x in range(w)])
    return rows


def write_bmp24(path, rows):
    h, w = len(rows), len(rows[0])
    stride = (w * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b in row:
            pixels += bytes((b, g, r))
        pixels += b"\0" * (stride - w * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)


def menu_window():
    """The popup menu: a window of the program on the screen that is not the error box."""
    wins = [w for w in visible_windows(class_contains="larkspin", on_screen=True)
            if w[1] != "Larkspin" and w[5] > 10 and w[6] > 10]
    return wins[0] if wins else None


def menu_windows():
    window = menu_window()
    return [window] if window else []


def error_box():
    wins = [w for w in visible_windows(name="Larkspin", on_screen=True) if w[5] > 10 and w[6] > 10]
    return wins[0] if wins else None


def reg_import_string(s, key, name, text):
    """Sets a string value of any length: reg add takes its data on a command line, which
    holds at most 32,767 characters, so a .reg file goes through regedit."""
    path = s.file("value.reg")
    with open(path, "w", encoding="utf-16") as f:
        f.write("Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n\"%s\"=\"%s\"\r\n"
                % (key.replace("HKCU", "HKEY_CURRENT_USER"), name, text))
    if s.run("regedit", ["/S", s.winpath(path)]) != 0:
        raise RuntimeError("regedit failed")


# The last error box seen by show_menu: (id, name, class, x, y, w, h).
last_box = [None]


def fixture(s, items=12):
    folder = s.mkdir("fixture%d" % items)
    for i in range(items):  # 12: a menu taller than the built-in picture
        with open(os.path.join(folder, "item%02d.txt" % i), "w") as f:
            f.write("x")
    return folder


def show_menu(s, name, settings=(), expect_error=False, items=12):
    """Starts larkspin on the fixture with the settings; returns the process, the menu's
    window and pixels, and the error box's text (after closing the box with Return)."""
    for value, kind, data in settings:
        s.reg_add(KEY, value, kind, data)
    mouse_move(*MENU_AT)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(fixture(s, items))])
    box = None
    if expect_error:
        box = wait_for(error_box, what="the Larkspin error box")
        last_box[0] = box
        check(name + ": no menu before the error box is closed", menu_window() is None)
        reader = s.start(s.bin("tests/e2e/banner_boxtext.exe"))
        check(name + ": the box is a message box captioned Larkspin", reader.wait(30) == 0)
        box_text = reader.output().strip()
        answer_box(s, error_box, what="the error box")
        mouse_move(*MENU_AT)
    win, pixels = s.wait_shown(name + ": the menu", windows=menu_windows, tag=name)
    keys("Escape")
    return p, win, pixels, box_text if expect_error else None


def find_banner_bottom_left(pixels, colour):
    """(x, y) of the lowest, leftmost pixel of the given colour in the menu's left columns."""
    h = len(pixels)
    for y in range(h - 1, h // 2, -1):
        for x in range(0, 8):
            if pixels[y][x] == colour:
                return x, y
    return None


def check_banner(name, pixels, picture, fill):
    """The picture stands on the margin's bottom edge with the fill above it and the etched
    line (shadow, then highlight) beside it over the margin's full height."""
    pw, ph = len(picture[0]), len(picture)
    corner = find_banner_bottom_left(pixels, picture[-1][0])
    check(name + ": banner found", corner is not None)
    if corner is None:
        return
    x0, yb = corner
    top = yb - ph + 1
    bad = [(x, y) for y in range(ph) for x in range(pw) if pixels[top + y][x0 + x] != picture[y][x]]
    check(name + ": picture pixels (first differences %s)" % bad[:5], not bad)
    # The margin's top: as far up as the shadow line runs.
    shadow = pixels[yb][x0 + pw]
    highlight = pixels[yb][x0 + pw + 1]
    margin_top = yb
    while margin_top > 0 and pixels[margin_top - 1][x0 + pw] == shadow:
        margin_top -= 1
    check(name + ": margin over the menu's height (rows %d..%d of %d)" % (margin_top, yb, len(pixels)),
          margin_top <= 4 and yb >= len(pixels) - 5)
    check(name + ": shadow %s and highlight %s lines" % (shadow, highlight),
          shadow != highlight and all(pixels[y][x0 + pw + 1] == highlight for y in range(margin_top, yb + 1)))
    above = [pixels[y][x0 + x] for y in range(margin_top, top) for x in range(pw)]
    check(name + ": fill %s above the picture" % (fill,), len(above) > 0 and all(c == fill for c in above))
    # The column after the line is the menu's own background, like the padding left of the margin.
    check(name + ": the column after the line is not painted", x0 == 0 or pixels[yb][x0 + pw + 2] == pixels[yb][x0 - 1])


# What one check finds and a later one compares with: the menu's width with the built-in
# picture and without a banner.
widths = {}


def builtin_picture():
    src = os.environ.get("LARK_SRC", os.path.join(os.path.dirname(__file__), "..", ".."))
    return read_bmp24(os.path.join(src, "resources", "lkbitmap.bmp"))


def check_no_key(s):
    builtin = builtin_picture()
    _, win, pixels, _ = show_menu(s, "nokey")
    check("menu at the pointer: %s" % (win[3:5],), win[3:5] == MENU_AT)
    check_banner("no key", pixels, builtin, WHITE)
    widths["builtin"] = win[5]

    # A menu lower than the picture shows the picture's lowest rows, standing on its bottom edge.
    _, win, pixels, _ = show_menu(s, "short", items=3)
    corner = find_banner_bottom_left(pixels, RED)
    check("short menu (%d high) with the banner" % win[6], corner is not None and win[6] < 140)
    if corner is not None:
        x0, yb = corner
        shadow = pixels[yb][x0 + 25]
        margin_top = yb
        while margin_top > 0 and pixels[margin_top - 1][x0 + 25] == shadow:
            margin_top -= 1
        shown = yb - margin_top + 1
        bad = [(x, y) for y in range(shown) for x in range(25)
               if pixels[margin_top + y][x0 + x] != builtin[140 - shown + y][x]]
        check("short menu: the lowest %d rows of the picture (%s)" % (shown, bad[:5]), margin_top <= 4 and not bad)


def check_file(s):
    # 40 x 60 with a pattern and a blue-green top-left pixel.
    rows = [[(10, 120, 200) if (x, y) == (0, 0) else ((x * 6) % 256, (y * 4) % 256, 90)
             for x in range(40)] for y in range(60)]
    path = s.file("banner.bmp")
    write_bmp24(path, rows)
    _, win, pixels, _ = show_menu(s, "file", [("Bitmap", "REG_SZ", s.winpath(path))])
    check_banner("file picture", pixels, rows, (10, 120, 200))
    wider = win[5] - widths["builtin"]
    check("a wider picture makes a wider menu (%d)" % wider, wider == 40 - 25)
    # With "Color" too, that colour is used: red in the lowest byte.
    s.reg_add(KEY, "Color", "REG_SZ", "$FF")
    _, win, pixels, _ = show_menu(s, "file_color")
    check_banner("file picture with Color $FF", pixels, rows, (255, 0, 0))


def check_off(s):
    path = s.file("banner.bmp")
    write_bmp24(path, [[RED] * 30 for _ in range(30)])
    _, win, pixels, _ = show_menu(s, "off", [("ShowBorder", "REG_DWORD", "0"), ("Bitmap", "REG_SZ", s.winpath(path))])
    widths["plain"] = win[5]
    narrower = widths["builtin"] - widths["plain"]
    check("no margin with ShowBorder 0 (%d narrower)" % narrower, narrower == 27)
    check("no banner with ShowBorder 0", all(c != RED for row in pixels for c in row[:40]))


def check_badfile(s):
    path = s.file("broken.bmp")
    with open(path, "wb") as f:
        f.write(b"BM" + b"\0" * 40)
    _, win, pixels, text = show_menu(s, "badfile", [("Bitmap", "REG_SZ", s.winpath(path))], expect_error=True)
    check("error box text for a broken picture: %r" % text, text == "Bitmap image is not valid.")
    check("menu without banner after the error (%d)" % win[5], win[5] == widths["plain"])


def check_wrongtype(s):
    cases = [
        ("ShowBorder", "REG_BINARY", "0102030405", "Failed to get data for 'ShowBorder'"),
        ("Color", "REG_DWORD", "255", "Invalid data type for 'Color'"),  # no "." after a quote
        ("Color", "REG_SZ", "light red", "'light red' is not a valid integer value."),
    ]
    for value, kind, data, message in cases:
        s.reg_delete(KEY)
        _, win, pixels, text = show_menu(s, "wrong_" + value, [(value, kind, data)], expect_error=True)
        check("error box text for %s %s %r: %r" % (value, kind, data, text), text == message)
        check("menu without banner after the error (%d)" % win[5], win[5] == widths["plain"])


def check_longcolor(s):
    # 60,000 characters faulted after the box (the system's ANSI message box can't
    # convert a text of more than 32,767); 1,000,000 made a box 7,000 pixels wide.
    for length in (60000, 1000000):
        s.reg_delete(KEY)
        reg_import_string(s, KEY, "Color", "a" * length)
        p, win, pixels, text = show_menu(s, "long_color_%d" % length, expect_error=True)
        check("error box text for a Color of %d characters: %r" % (length, text[:200]),
              text == "'%s...' is not a valid integer value." % ("a" * 64))
        _, _, _, x, y, w, h = last_box[0]
        check("the box fits the screen: x %d, width %d" % (x, w), 0 <= x and x + w <= SCREEN_WIDTH)
        check("menu without banner after the error (%d)" % win[5], win[5] == widths["plain"])
        s.start(s.bin("tests/e2e/grabfocus.exe"))
        check("larkspin ends cleanly after the long Color value", p.wait(30) == 0)


def main():
    checks = [("nokey", check_no_key), ("file", check_file), ("off", check_off), ("badfile", check_badfile),
              ("wrongtype", check_wrongtype), ("longcolor", check_longcolor)]
    return run_checks(checks, session="banner_")


if __name__ == "__main__":
    sys.exit(main())

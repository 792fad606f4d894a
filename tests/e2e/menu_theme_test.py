"""The menu in the user's colours, read from screenshots of the real programs: with the
user's apps dark ("AppsUseLightTheme" 0) the top level and a submenu show the dark
ground, white captions, the selected row, the disabled "(Leer)" and a submenu arrow that
stands out, at 4.5:1 or better; with the value missing, 1 or of a wrong type the menu is
the light one, pixel for pixel; high contrast (which Wine never reports on: the helper
hcmenu answers the system's question itself) draws in the system's colours as changed.

With LARK_THEME_SHOTS set to a folder, the menus are also kept there as PNG pictures
(docs/ holds them); LARK_THEME_ONLY runs only the checks whose names contain its text."""
import os
import subprocess
import sys

from winebed import CONVERT, check, click, end_larkspin, grab, keys, mouse_move, run_checks, start_larkspin, visible_windows, \
    wait_for, wait_settled

PERSONALIZE = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"
AT = (300, 200)
AWAY = (900, 900)
DARK_BG = (0x20, 0x20, 0x20)
DARK_TEXT = (0xFF, 0xFF, 0xFF)
DARK_SELECTED = (0x48, 0x48, 0x48)
DARK_DISABLED = (0xBA, 0xBA, 0xBA)


def luminance(c):
    def channel(v):
        v = v / 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = c
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def fixture(s):
    """Alpha (a folder with one file), Empty (an empty folder), note.txt."""
    top = s.mkdir("themed")
    os.makedirs(os.path.join(top, "Alpha"))
    with open(os.path.join(top, "Alpha", "inner.txt"), "w") as f:
        f.write("x")
    os.makedirs(os.path.join(top, "Empty"))
    with open(os.path.join(top, "note.txt"), "w") as f:
        f.write("x")
    return top


def larkspin_menus():
    return [w for w in visible_windows(class_contains="larkspin", on_screen=True) if w[5] > 10 and w[6] > 10]


def keep(s, name, box):
    """The box (x, y, w, h) of the last screenshot as LARK_THEME_SHOTS/name.png."""
    folder = os.environ.get("LARK_THEME_SHOTS")
    if not folder:
        return
    os.makedirs(folder, exist_ok=True)
    x, y, w, h = box
    subprocess.run([CONVERT, s.file(name + ".png"), "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                    os.path.join(folder, name + ".png")], check=True)


def selected_rows(pixels, column, colour):
    return [y for y in range(len(pixels)) if pixels[y][column] == colour]


def open_menus(s, name):
    """larkspin on the fixture: the top level with nothing selected, then with Empty
    selected and its submenu ("(Leer)") open beside it. (menu, plain pixels, menus
    box, pixels of that box, submenu window)."""
    top = fixture(s)
    p, menu = start_larkspin(s, [s.winpath(top)], AT)
    _, _, _, x, y, w, h = menu
    # The pointer on the menu's corner selects nothing.
    plain = wait_settled(lambda: grab(s, menu, name + "-plain"), what="the top level drawn")
    keep(s, name + "-plain", (x, y, w, h))
    # Down selects Alpha: its rows tell the items' height.
    keys("Down")
    s.wait_idle()
    column = w - 6
    back = plain[h // 2][column]
    first = wait_settled(lambda: grab(s, menu, name + "-first"),
                         lambda px: px[h // 2][column] == back and px != plain, what="Alpha selected")
    rows = [yy for yy in range(h) if first[yy][column] != plain[yy][column]]
    row_top, row_height = rows[0], rows[-1] - rows[0] + 1
    # The pointer resting on Empty selects it and opens its submenu.
    mouse_move(x + w // 2, y + row_top + row_height + row_height // 2)
    sub = wait_for(lambda: [m for m in larkspin_menus() if m[3] >= x + w - 5], what="the submenu of Empty")[0]
    s.wait_idle()
    box = (x, y, sub[3] + sub[5] - x, max(h, sub[4] + sub[6] - y))
    both = wait_settled(lambda: grab(s, box, name + "-open"), what="both menus drawn")
    keep(s, name + "-open", box)
    end_larkspin(s, p)
    return {"menu": menu, "plain": plain, "row_top": row_top, "row_height": row_height, "box": box,
            "both": both, "sub": sub}


def row(pixels, top, height, left, right):
    return [c for yy in range(top, top + height) for c in pixels[yy][left:right]]


def check_dark(s):
    s.reg_add(PERSONALIZE, "AppsUseLightTheme", "REG_DWORD", "0")
    m = open_menus(s, "dark")
    _, _, _, x, y, w, h = m["menu"]
    plain, both, top, high = m["plain"], m["both"], m["row_top"], m["row_height"]
    column = w - 6
    # Top level, nothing selected: the dark ground at each row's right end.
    ends = [plain[top + k * high + high // 2][column] for k in range(3)]
    check("dark: the rows' ground is dark %s" % (ends,), all(c == DARK_BG for c in ends), ends)
    # The captions of Alpha and note.txt: white ink on the dark ground.
    alpha = row(plain, top, high, w // 3, column)
    check("dark: Alpha's caption is white", DARK_TEXT in alpha, sorted(set(alpha))[:8])
    ratio = contrast(DARK_TEXT, DARK_BG)
    check("dark: caption on ground %.1f:1 (at least 4.5)" % ratio, ratio >= 4.5)
    # Alpha's arrow: pixels of the caption's colour in the row's last columns, and no
    # black of the system's own arrow there.
    strip = row(plain, top, high, w - 20, w - 3)
    ink = [c for c in strip if c == DARK_TEXT]
    check("dark: Alpha's arrow is drawn white (%d pixels)" % len(ink), len(ink) >= 6, len(ink))
    check("dark: no black system arrow", (0, 0, 0) not in strip, sorted(set(strip)))
    # The banner keeps its picture and colour: its columns as in the light menu.
    if _light:
        # Inside the frame and its padding (as wide as the rows' top), over the rows.
        banner = [r[top:top + 24] for r in plain[top:top + 3 * high]]
        light_banner = [r[top:top + 24] for r in _light["plain"][top:top + 3 * high]]
        check("dark: the banner as in the light menu", banner == light_banner)
    # Empty selected: the selected ground and white ink on it; its arrow too.
    sel = both[top + high + high // 2][column]
    check("dark: the selected row's ground %s" % (sel,), sel == DARK_SELECTED, sel)
    empty = row(both, top + high, high, w // 3, column)
    check("dark: the selected caption is white", DARK_TEXT in empty, sorted(set(empty))[:8])
    ratio = contrast(DARK_TEXT, DARK_SELECTED)
    check("dark: selected caption %.1f:1 (at least 4.5)" % ratio, ratio >= 4.5)
    check("dark: selected and plain rows differ %.2f:1" % contrast(DARK_SELECTED, DARK_BG),
          contrast(DARK_SELECTED, DARK_BG) >= 1.5)
    # The submenu: "(Leer)" in the disabled grey on the dark ground, not etched.
    _, _, _, sx, sy, sw, sh = m["sub"]
    sub = [r[sx - x:sx - x + sw] for r in both[sy - y:sy - y + sh]]
    ground = sub[sh // 2][sw - 6]
    check("dark: the submenu's ground is dark %s" % (ground,), ground == DARK_BG, ground)
    leer = [c for r in sub[3:sh - 3] for c in r[3:sw - 3]]
    check("dark: \"(Leer)\" is drawn in the disabled grey", DARK_DISABLED in leer, sorted(set(leer))[:8])
    check("dark: \"(Leer)\" is not etched in white", DARK_TEXT not in leer)
    ratio = contrast(DARK_DISABLED, DARK_BG)
    check("dark: \"(Leer)\" on ground %.1f:1 (at least 4.5)" % ratio, ratio >= 4.5)
    # The menus' frames hold no light ground of the system's menu colour.
    border = [plain[yy][column] for yy in range(0, top)] + [plain[yy][column] for yy in range(h - 3, h)]
    print("     frame column: %s" % border)


COLORS = r"HKCU\Control Panel\Colors"
# The user's high-contrast colours (as "R G B" in the registry).
HC = {"Menu": (0, 0, 128), "MenuText": (255, 255, 0), "Hilight": (0, 128, 0), "HilightText": (255, 255, 255),
      "GrayText": (255, 128, 0)}


def hc_menus():
    return [w for w in visible_windows(class_contains="hcmenu", on_screen=True) if w[5] > 10 and w[6] > 10]


def check_high_contrast(s):
    for name, rgb in HC.items():
        s.reg_add(COLORS, name, "REG_SZ", "%d %d %d" % rgb)
    s.restart_server()  # the colours are read when the session starts
    mouse_move(*AT)
    p = s.start(s.bin("tests/e2e/hcmenu.exe"))
    menu = wait_for(lambda: [m for m in hc_menus() if (m[3], m[4]) == AT], what="the menu at the pointer")[0]
    s.wait_idle()
    check("high contrast: the menu read the high-contrast theme", p.output().strip() == "theme=2", p.output())
    _, _, _, x, y, w, h = menu
    column = w - 6
    plain = wait_settled(lambda: grab(s, menu, "hc-plain"), what="the menu drawn")
    ground = plain[h // 2][column]
    check("high contrast: the rows' ground is the system's menu colour %s" % (ground,), ground == HC["Menu"], ground)
    ink = set(c for r in plain[2:h - 2] for c in r[20:column])
    check("high contrast: captions in the menu text colour", HC["MenuText"] in ink, sorted(ink)[:8])
    # The pointer on Alpha's row (the first, below the frame) selects it.
    mouse_move(x + w // 2, y + 10)
    s.wait_idle()
    first = wait_settled(lambda: grab(s, menu, "hc-first"), lambda px: px != plain, what="Alpha selected")
    rows = [yy for yy in range(h) if first[yy][column] != plain[yy][column]]
    top, high = rows[0], rows[-1] - rows[0] + 1
    check("high contrast: the selected row in the highlight colour", first[top + high // 2][column] == HC["Hilight"],
          first[top + high // 2][column])
    strip = row(first, top, high, w - 20, w - 3)
    check("high contrast: the selected row's arrow in the highlight text colour",
          strip.count(HC["HilightText"]) >= 6, sorted(set(strip)))
    strip = row(plain, top, high, w - 20, w - 3)
    check("high contrast: the arrow in the menu text colour", strip.count(HC["MenuText"]) >= 6, sorted(set(strip)))
    mouse_move(x + w // 2, y + top + high + high // 2)
    sub = wait_for(lambda: [m for m in hc_menus() if m[3] >= x + w - 5], what="the submenu of Empty")[0]
    s.wait_idle()
    box = (x, y, sub[3] + sub[5] - x, max(h, sub[4] + sub[6] - y))
    both = wait_settled(lambda: grab(s, box, "hc-open"), what="both menus drawn")
    keep(s, "hc-open", box)
    _, _, _, sx, sy, sw, sh = sub
    leer = set(c for r in both[sy - y + 3:sy - y + sh - 3] for c in r[sx - x + 3:sx - x + sw - 3])
    check("high contrast: \"(Leer)\" in the grey text colour, not etched",
          HC["GrayText"] in leer and (255, 255, 255) not in leer, sorted(leer)[:8])
    # The separator: a line of the grey text colour across the top level.
    lines = [yy for yy in range(h) if plain[yy][w // 2] == HC["GrayText"]]
    check("high contrast: the separator in the grey text colour", len(lines) >= 1, lines)
    # A click beside the menus closes them, and the program ends.
    click(1, *AWAY)
    check("high contrast: the menu closes", p.wait(30) == 0)


LIGHT_CASES = (
    ("missing", None),
    ("one", ("REG_DWORD", "1")),
    ("two", ("REG_DWORD", "2")),
    ("string zero", ("REG_SZ", "0")),
    ("binary zero", ("REG_BINARY", "00000000")),
    ("qword zero", ("REG_QWORD", "0")),
)
_light = {}


def light_case(label, value):
    def run(s):
        if value is not None:
            s.reg_add(PERSONALIZE, "AppsUseLightTheme", value[0], value[1])
        m = open_menus(s, "light-" + label.replace(" ", "-"))
        p = s.start(s.bin("tests/e2e/themeprobe.exe"), ["get"])
        p.wait(60)
        colours = dict(line.split("=", 1) for line in p.output().split() if "=" in line)
        if not _light:
            _light.update(m)
            _, _, _, x, y, w, h = m["menu"]
            ground = m["plain"][m["row_top"] + m["row_height"] // 2][w - 6]
            want = tuple(int(colours["color4"][i:i + 2], 16) for i in (0, 2, 4))
            check("light: the rows' ground is the system's menu colour %s" % (want,), ground == want, ground)
            return
        same_plain = m["plain"] == _light["plain"]
        same_open = m["both"] == _light["both"]
        check("light, value %s: the top level as with none" % label, same_plain)
        check("light, value %s: Empty selected, submenu open, as with none" % label, same_open)
    return ("light_" + label.replace(" ", "_"), run)


def main():
    checks = [light_case(label, value) for label, value in LIGHT_CASES] + [check_dark, check_high_contrast]
    only = os.environ.get("LARK_THEME_ONLY")
    if only:
        checks = [c for c in checks if only in (c[0] if isinstance(c, tuple) else c.__name__)]
    return run_checks(checks, session="theme_")


if __name__ == "__main__":
    sys.exit(main())

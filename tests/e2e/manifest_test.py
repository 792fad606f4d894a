"""What the programs' manifest (common controls 6, per-monitor DPI awareness) changes on
the screen at 96 dpi. The same code built without manifest, icon and version
(larkspin_plain, nimbeck_plain) and the real programs show the same pixels in
larkspin's menu with its banner, icons and a highlighted item, the opened submenu,
nimbeck's tray icons and its icon menu. The one change is the button of a message box,
a common control that version 6 draws in the visual style."""
import os
import shutil
import sys

from winebed import (Session, answer_box, check, click, end_larkspin, grab, keys, mouse_move, nimbeck_folder,
                     on_screen, run_checks, tray_icon_colours, tray_icon_point, tray_window, tray_windows,
                     wait_for, wait_settled, wait_window)

KEY = r"HKCU\Software\Orrinwick Software\Larkspin"
RED = (224, 0, 0)


def shown(s, what, tag, windows, ready=None):
    """The window that windows() finds, once drawn: its place and its pixels."""
    window, pixels = s.wait_shown(what, windows=windows, ready=ready, tag=tag)
    return tuple(window[3:7]), pixels


def differing_pixels(a, b):
    return [(x, y) for y, (ra, rb) in enumerate(zip(a[1], b[1])) for x, (pa, pb) in enumerate(zip(ra, rb))
            if pa != pb]


def differences(a, b):
    """Where two grabs differ: None when equal, else a short description."""
    if a[0] != b[0]:
        return "placed differently: %s and %s" % (a[0], b[0])
    diff = differing_pixels(a, b)
    return None if not diff else "%d pixels differ, first at %s" % (len(diff), diff[:5])


def fixture(s):
    top = s.mkdir("menu root")
    os.makedirs(os.path.join(top, "Docs"))
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(top, "tool.exe"))
    with open(os.path.join(top, "notes.txt"), "w") as f:
        f.write("notes")
    with open(os.path.join(os.path.join(top, "Docs"), "inner.txt"), "w") as f:
        f.write("inner")
    return top


def larkspin_menu(s, exe, top, tag):
    """larkspin's menu as it pops up, with its first item highlighted, and the submenu of
    that item (the folder Docs)."""
    mouse_move(300, 200)
    p = s.start(exe, [s.winpath(top)])
    menu = shown(s, "menu", tag + "-menu", lambda: on_screen("larkspin", at=(300, 200)))
    keys("Down")
    s.wait_idle()
    highlighted = menu[0], wait_settled(lambda: grab(s, menu[0], tag + "-highlight"), lambda pixels: pixels != menu[1],
                                        what="the first item highlighted")
    keys("Right")
    submenu = shown(s, "submenu", tag + "-submenu", lambda: [w for w in on_screen("larkspin") if w[3] > 300])
    end_larkspin(s, p)
    return menu, highlighted, submenu


def larkspin_error_box(s, exe, tag):
    mouse_move(300, 200)
    p = s.start(exe, [s.winpath(s.file("menu root"))])
    box = shown(s, "error box", tag + "-box", lambda: on_screen("larkspin", name="Larkspin"))
    answer_box(s, lambda: on_screen("larkspin", name="Larkspin"), what="the error box")
    wait_window("menu after the box", class_contains="larkspin", at=(300, 200))
    mouse_move(300, 200)  # on the menu's border: keys go to the menu
    s.wait_idle()
    keys("Escape")
    s.start(s.bin("tests/e2e/grabfocus.exe")).wait(20)
    p.wait(30)
    return box


def nimbeck_tray(s, exe, tag):
    app = nimbeck_folder(s, "[Red]\r\nParameter=$APP\r\nIconFile=$APP\\red.ico\r\n[Folder]\r\nParameter=$APP\r\n"
                            "[Program]\r\nType=app\r\nFilename=notepad.exe\r\n", name="app-" + tag, exe=exe)
    mouse_move(700, 600)
    p = s.start(os.path.join(app, "nimbeck.exe"))
    # The red icon first, at the centre of its square.
    icons = shown(s, "tray", tag + "-tray", tray_windows,
                  ready=lambda pixels: pixels[10][10] == RED)
    tray = tray_window()
    click(3, *tray_icon_point(tray, 1))
    menu = shown(s, "icon menu", tag + "-traymenu", lambda: on_screen("nimbeck"))
    x, y, w, h = menu[0]
    click(1, x + w // 2, y + h // 4)  # "Schließen"
    p.wait(30)
    # Its icons go with it: the next program's are not mistaken for them.
    wait_for(lambda: not tray_window() or tray_icon_colours(s, tray_window(), 1) != [RED], what="the icons gone")
    return icons, menu


def check_larkspin(s):
    plain_larkspin = Session.bin("tests/e2e/larkspin_plain.exe")
    real_larkspin = Session.bin("menu/larkspin.exe")
    top = fixture(s)
    plain = larkspin_menu(s, plain_larkspin, top, "plain")
    real = larkspin_menu(s, real_larkspin, top, "real")
    for what, a, b in zip(("menu with its banner and icons", "highlighted item", "submenu"), plain, real):
        detail = differences(a, b)
        check("larkspin: " + what + " the same with the manifest", detail is None, detail)
    # The message box's own button is a common control: version 6 draws it in the
    # visual style (Wine's default theme here), the only change that shows.
    s.reg_add(KEY, "Color", "REG_SZ", "no colour")
    plain_box = larkspin_error_box(s, plain_larkspin, "plain")
    real_box = larkspin_error_box(s, real_larkspin, "real")
    check("larkspin: error box in the same place and size", plain_box[0] == real_box[0],
          (plain_box[0], real_box[0]))
    diff = differing_pixels(plain_box, real_box)
    xs, ys = [x for x, _ in diff], [y for _, y in diff]
    _, _, w, h = plain_box[0]
    button = (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if diff else None
    print("     error box %dx%d: %d pixels differ, within %s" % (w, h, len(diff), button))
    check("larkspin: error box the same but for its button in the visual style",
          button is not None and button[1] > h // 2 and button[2] - button[0] <= 90 and
          button[3] - button[1] <= 32 and abs((button[0] + button[2]) / 2 - w / 2) <= 4, button)


def check_nimbeck(s):
    plain = nimbeck_tray(s, Session.bin("tests/e2e/nimbeck_plain.exe"), "plain")
    real = nimbeck_tray(s, Session.bin("tray/nimbeck.exe"), "real")
    for what, a, b in zip(("tray icons", "icon menu"), plain, real):
        detail = differences(a, b)
        check("nimbeck: " + what + " the same with the manifest", detail is None, detail)


def main():
    return run_checks([("larkspin", check_larkspin), ("nimbeck", check_nimbeck)], session="manifest_")


if __name__ == "__main__":
    sys.exit(main())

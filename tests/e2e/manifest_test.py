"""What the programs' manifest (common controls 6, per-monitor DPI awareness) changes on
the screen at 96 dpi. The same code built without manifest, icon and version
(larkspin_plain, nimbeck_plain) and the real programs show the same pixels in
larkspin's menu with its banner, icons and a highlighted item, the opened submenu,
nimbeck's tray icons and its icon menu. The one change is the button of a message box,
a common control that version 6 draws in the visual style."""
import os
import shutil
import sys
import time

from winebed import (Session, click, crop_rgb, keys, mouse_move, screenshot, visible_windows, wait_for)

SCREEN_WIDTH = 1280
KEY = r"HKCU\Software\Orrinwick Software\Larkspin"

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


def on_screen(class_contains):
    return [w for w in visible_windows(class_contains=class_contains) if w[3] < SCREEN_WIDTH and w[1] != "nimbeckmainform"]


def grab(s, window, tag):
    """The window's place and its pixels."""
    _, _, _, x, y, w, h = window
    shot = screenshot(s.file(tag + ".png"))
    return (x, y, w, h), crop_rgb(shot, x, y, w, h)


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
    wait_for(lambda: [w for w in on_screen("larkspin") if (w[3], w[4]) == (300, 200)], what="menu")
    time.sleep(1.0)
    menu = [w for w in on_screen("larkspin") if (w[3], w[4]) == (300, 200)][0]
    shown = grab(s, menu, tag + "-menu")
    keys("Down")
    time.sleep(0.5)
    highlighted = grab(s, menu, tag + "-highlight")
    keys("Right")
    sub = wait_for(lambda: [w for w in on_screen("larkspin") if w[3] > 300], what="submenu")[0]
    time.sleep(0.5)
    submenu = grab(s, sub, tag + "-submenu")
    keys("Escape", "Escape")
    s.start(s.bin("tests/e2e/grabfocus.exe")).wait(20)
    p.wait(30)
    return shown, highlighted, submenu


def larkspin_error_box(s, exe, tag):
    mouse_move(300, 200)
    p = s.start(exe, [s.winpath(s.file("menu root"))])
    box = wait_for(lambda: visible_windows(name="Larkspin"), timeout=30, what="error box")[0]
    time.sleep(1.0)
    shown = grab(s, box, tag + "-box")
    mouse_move(box[3] + box[5] // 2, box[4] + box[6] // 2)
    keys("Return")
    wait_for(lambda: [w for w in on_screen("larkspin") if (w[3], w[4]) == (300, 200)], what="menu after the box")
    mouse_move(300, 200)  # on the menu's border: keys go to the menu
    keys("Escape")
    s.start(s.bin("tests/e2e/grabfocus.exe")).wait(20)
    p.wait(30)
    return shown


def nimbeck_tray(s, exe, tag):
    app = os.path.join(s.dir, "app-" + tag)
    os.makedirs(app)
    shutil.copy(exe, os.path.join(app, "nimbeck.exe"))
    shutil.copy(s.bin("tests/tray/red.ico"), app)
    with open(os.path.join(app, "nimbeck.lst"), "w", newline="") as f:
        f.write("[Red]\r\nParameter=%s\r\nIconFile=%s\\red.ico\r\n[Folder]\r\nParameter=%s\r\n"
                "[Program]\r\nType=app\r\nFilename=notepad.exe\r\n" % ((s.winpath(app),) * 3))
    mouse_move(700, 600)
    p = s.start(os.path.join(app, "nimbeck.exe"))
    tray = wait_for(lambda: visible_windows(name="Wine System Tray"), timeout=30, what="tray")[0]
    time.sleep(2.0)
    icons = grab(s, tray, tag + "-tray")
    x, y = tray[3] + 10 + 20, tray[4] + 10
    click(3, x, y)
    menu = wait_for(lambda: on_screen("nimbeck"), timeout=10, what="icon menu")[0]
    time.sleep(0.5)
    shown = grab(s, menu, tag + "-traymenu")
    click(1, menu[3] + menu[5] // 2, menu[4] + menu[6] // 4)  # "Schließen"
    p.wait(30)
    time.sleep(1.0)
    return icons, shown


def main():
    plain_larkspin = Session.bin("tests/e2e/larkspin_plain.exe")
    real_larkspin = Session.bin("menu/larkspin.exe")
    with Session("manifest_menu") as s:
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
        check("larkspin: error box in the same place and size", plain_box[0] == real_box[0], (plain_box[0], real_box[0]))
        diff = differing_pixels(plain_box, real_box)
        xs, ys = [x for x, _ in diff], [y for _, y in diff]
        _, _, w, h = plain_box[0]
        button = (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if diff else None
        print("     error box %dx%d: %d pixels differ, within %s" % (w, h, len(diff), button))
        check("larkspin: error box the same but for its button in the visual style",
              button is not None and button[1] > h // 2 and button[2] - button[0] <= 90 and
              button[3] - button[1] <= 32 and abs((button[0] + button[2]) / 2 - w / 2) <= 4, button)
    with Session("manifest_tray") as s:
        plain = nimbeck_tray(s, Session.bin("tests/e2e/nimbeck_plain.exe"), "plain")
        real = nimbeck_tray(s, Session.bin("tray/nimbeck.exe"), "real")
        for what, a, b in zip(("tray icons", "icon menu"), plain, real):
            detail = differences(a, b)
            check("nimbeck: " + what + " the same with the manifest", detail is None, detail)
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

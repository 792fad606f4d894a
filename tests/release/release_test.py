"""The release ZIP as a new user meets it: unzipped into a folder of a fresh Wine prefix,
Windows reads the programs' version information and icons; lkname beside them prints a
folder's pidl: text; nimbeck started from there with the sample list shows one icon per
sample entry, a double click on the first one opens the larkspin beside it with its
menu at the pointer, and "Schließen" ends nimbeck.

    release_test.py VERSION
"""
import os
import sys
import zipfile

from winebed import (BIN, check, click, crop_rgb, double_click, keys, mouse_move, on_screen, run_checks,
                     screenshot, tray_icon_point, wait_for, wait_settled, wait_window)


def shown_icons(s, tray, slots):
    """For each of the first slots of the tray: whether an icon stands there (some pixel
    of its square differs from the tray's plain background)."""
    shot = screenshot(s.file("tray.png"))
    background = crop_rgb(shot, tray[3] + tray[5] - 4, tray[4] + tray[6] // 2, 1, 1)[0][0]
    result = []
    for i in range(slots):
        x, y = tray_icon_point(tray, i)
        shades = {c for row in crop_rgb(shot, x - 8, y - 8, 16, 16) for c in row}
        result.append(shades != {background})
    return result


def larkspin_menus():
    return on_screen("larkspin")


def fileinfo(s, program):
    p = s.start(s.bin("tests/e2e/fileinfo.exe"), [program])
    p.wait(30)
    return dict(line.split("=", 1) for line in p.output().splitlines() if "=" in line)


def check_release(s, version):
    name = "larkspin-nimbeck-%s-win64" % version
    package = os.path.join(BIN, name + ".zip")
    # "Unzip anywhere": here a folder of tools on drive C:.
    tools = s.drive_c("Tools")
    with zipfile.ZipFile(package) as z:
        z.extractall(tools)
    folder = os.path.join(tools, name)
    check("unzipped into one folder with an empty sflinks",
          os.path.isdir(os.path.join(folder, "sflinks")) and not os.listdir(os.path.join(folder, "sflinks")))
    win_folder = "C:\\Tools\\" + name

    for program, description in (("larkspin", "larkspin folder menu"), ("nimbeck", "nimbeck tray loader")):
        info = fileinfo(s, win_folder + "\\" + program + ".exe")
        check(program + ".exe: Windows reads its version information",
              info.get("version") == version + ".0" and info.get("product") == "larkspin and nimbeck" and
              info.get("description") == description, info)
        check(program + ".exe: Windows finds its icon in both sizes",
              info.get("icons") == "1" and info.get("large") == "32" and info.get("small") == "16", info)

    lkname = s.start(win_folder + "\\lkname.exe", ["::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"])
    code = lkname.wait(30)
    lines = lkname.output().splitlines()
    check("lkname from the ZIP prints Computer's pidl: text and name",
          code == 0 and len(lines) == 2 and lines[0].startswith("pidl:") and lines[1] == "My Computer",
          (code, lines))
    lkname = s.start(win_folder + "\\lkname.exe", ["shell:NoSuchFolder"])
    code = lkname.wait(30)
    check("lkname says why a name opens no folder",
          code == 1 and lkname.output() == "" and "shell:NoSuchFolder" in lkname.errors(),
          (code, lkname.output(), lkname.errors()[-200:]))

    mouse_move(700, 600)
    p = s.start(win_folder + "\\nimbeck.exe")
    tray = wait_window("tray window", name="Wine System Tray")
    s.wait_idle()
    icons = wait_settled(lambda: shown_icons(s, tray, 5), what="the tray's icons")
    check("nimbeck from the ZIP shows the sample list's four icons", icons == [True, True, True, True, False],
          icons)

    # The first entry, Computer: the larkspin beside nimbeck pops up its menu.
    point = tray_icon_point(tray, 0)
    try:
        menu = double_click(s, point, larkspin_menus)[0]
    except TimeoutError:
        menu = None
    check("a double click opens larkspin from the ZIP with its menu at the pointer",
          menu is not None and (menu[3], menu[4]) == point, (menu, point))
    check("the menu lists Computer's drives", menu is not None and menu[6] >= 40, menu)
    if menu is not None:
        s.wait_idle()
        keys("Escape")  # the pointer is on the menu's corner, where the menu came up
        s.start(s.bin("tests/e2e/grabfocus.exe")).wait(20)
        wait_for(lambda: not larkspin_menus(), what="larkspin gone", default=None)

    # "Schließen", the upper item of the icon's menu, ends nimbeck: once larkspin has
    # gone and nimbeck waits for input.
    wait_for(lambda: not s.processes("larkspin.exe"), what="larkspin ended", default=None)
    s.wait_idle()
    click(3, *tray_icon_point(tray, 0))
    code = None
    try:
        nmenu = wait_window("nimbeck's menu", class_contains="nimbeck", on_screen=True)
        s.wait_idle()
        click(1, nmenu[3] + nmenu[5] // 2, nmenu[4] + nmenu[6] // 4)
        code = p.wait(20)
    except TimeoutError as error:
        code = error
    check("Schließen ends nimbeck", code == 0, code)


def main():
    version = sys.argv[1]
    return run_checks([("release", lambda s: check_release(s, version))], session="")


if __name__ == "__main__":
    sys.exit(main())

"""Folders named as Windows users know them, end to end under Wine: larkspin with
shell:Personal, %USERPROFILE%\\Desktop and ::{20D04FE0-...} shows the very menu that the
folder's path (or list) shows, shell:Desktop the desktop with the files on it; names and
classes the shell does not have show "(Leer)" and the program ends cleanly; lkname
prints a pidl: text that shows the same menu, and for a read-only folder, which larkspin
refuses by its path, says so and prints the pidl: text that opens it; nimbeck entries with each form show
icons, drop the unknown ones and start larkspin with the designator as written (quoted
where it holds blanks), and the real larkspin beside nimbeck then shows the menu of
that folder.

The prefix's Desktop and Documents are links to the home folder of the machine: each
check makes them real folders of its own prefix, with items of its own."""
import glob
import os
import re
import shutil
import sys
import time

from winebed import (crop_rgb, double_click, grab, keys, mouse_move, nimbeck_folder, on_screen, pixel, read_log,
                     run_checks, screenshot, start_larkspin, tray_icon_point, wait_for, wait_no_window, wait_records,
                     wait_settled, wait_window)

MY_COMPUTER_CLASS = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"
MY_COMPUTER_TEXT = "1F50E04FD020EA3A6910A2D808002B30309D"
UNKNOWN_CLASS = "::{00000000-0000-0000-0000-000000000000}"
RED, GREEN = (224, 0, 0), (0, 192, 0)
DOUBLE_CLICK_TIME = 0.5  # seconds: the system's, as the prefix has it


# -- the prefix's user folders ------------------------------------------------------------
def user_name(s):
    users = [os.path.basename(p) for p in glob.glob(s.drive_c("users", "*")) if os.path.basename(p) != "Public"]
    assert len(users) == 1, users
    return users[0]


def user_folder(s, name, items=()):
    """The user's folder name (Desktop, Documents) as a real folder of the session's
    prefix holding the given items (a name ending in "/" is a folder); its Windows path."""
    path = s.drive_c("users", user_name(s), name)
    if os.path.islink(path):
        os.unlink(path)
    os.makedirs(path, exist_ok=True)
    for item in items:
        if item.endswith("/"):
            os.makedirs(os.path.join(path, item), exist_ok=True)
        else:
            with open(os.path.join(path, item), "w") as f:
                f.write("x")
    return "C:\\users\\%s\\%s" % (user_name(s), name)


def unix_path(s, windows_path):
    """The file in the session's prefix that a C: path names."""
    assert windows_path.startswith("C:\\"), windows_path
    return s.drive_c(*windows_path[3:].split("\\"))


# -- larkspin's menu -----------------------------------------------------------------------
def menu_at(x, y):
    wins = on_screen("larkspin", at=(x, y))
    return wins[0] if wins else None


def drawn(s, menu, what):
    """The menu's pixels once two screenshots in a row show them alike."""
    return wait_settled(lambda: grab(s, menu, "menu"), what=what)


def close_menu(s, p, what):
    """Escape closes the menu; the program ends with 0 once another program takes activation."""
    keys("Escape")
    wait_no_window(what + ": the menu gone", class_contains="larkspin", on_screen=True)
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    rc = p.wait(30)
    assert rc == 0, "%s: exit code %s" % (what, rc)


def menu_shot(s, argument, at, what, program=None):
    """larkspin started with the one argument shows its menu at the pointer: its width,
    height and pixels once drawn; the menu is closed and the program ended after."""
    p, menu = start_larkspin(s, [argument], at, exe=program, what=what + ": the menu at the pointer")
    rows = drawn(s, menu, what + ": the menu drawn")
    close_menu(s, p, what)
    return menu[5], menu[6], rows


def assert_same_menu(s, first, second, at):
    a = menu_shot(s, first, at, first)
    b = menu_shot(s, second, at, second)
    assert a[:2] == b[:2], "%s and %s: menus of %s and %s" % (first, second, a[:2], b[:2])
    assert a[2] == b[2], "%s and %s: the menus differ" % (first, second)
    assert a[1] > 40, "%s: more than one row expected, %s" % (first, a[:2])
    return a


def assert_empty_menu(s, argument, at, what):
    # Generous: this waits for a hang to show, it measures nothing.
    p, menu = start_larkspin(s, [argument], at, what=what + ": the menu at the pointer")
    assert menu[6] < 40, "%s: one row only (\"(Leer)\"): %s" % (what, menu)
    close_menu(s, p, what)


# -- checks --------------------------------------------------------------------------------
def check_known_folders_list_as_their_paths(s):
    documents = user_folder(s, "Documents", ["letters/", "letters/one.txt", "letters/two.txt", "notes.txt"])
    desktop = user_folder(s, "Desktop", ["tools/", "a.txt", "b.txt"])
    assert_same_menu(s, "shell:Personal", documents, (100, 100))
    assert_same_menu(s, "SHELL:personal\\", documents, (100, 100))
    assert_same_menu(s, "shell:Personal\\letters", documents + "\\letters", (140, 140))
    assert_same_menu(s, "%USERPROFILE%\\Desktop", desktop, (120, 120))


def check_desktop_is_the_desktop_with_its_files(s):
    """shell:Desktop is the desktop at the top of the namespace (as "pidl:" names it),
    which shows the files on it: its last item is the last file there, which opens."""
    desktop = user_folder(s, "Desktop", ["a.txt"])
    witness = os.path.join(unix_path(s, desktop), "zz witness.exe")
    shutil.copy(s.bin("tests/e2e/recorder.exe"), witness)
    assert_same_menu(s, "shell:Desktop", "pidl:", (100, 100))
    p, _ = start_larkspin(s, ["shell:Desktop"], (100, 100), what="the desktop's menu")
    keys("Up", "Return")
    records = wait_records(witness + ".log", what="the desktop's last file started")
    assert len(records) == 1, records
    wait_no_window("menu closed", class_contains="larkspin", on_screen=True)
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(30) == 0


def check_classes_list_their_folders(s):
    assert_same_menu(s, MY_COMPUTER_CLASS, "pidl:" + MY_COMPUTER_TEXT, (200, 150))
    assert_same_menu(s, "shell:" + MY_COMPUTER_CLASS, "shell:MyComputerFolder", (200, 150))
    windows = "C:\\windows"
    assert_same_menu(s, MY_COMPUTER_CLASS + "\\" + windows, "shell:Windows", (220, 170))


def check_unknown_names_show_empty(s):
    for i, argument in enumerate(["shell:NoSuchFolder", UNKNOWN_CLASS, "::{20D04FE0}", "shell:",
                                  "%LARK_UNDEFINED%\\x", "shell:" + "n" * 32000,
                                  MY_COMPUTER_CLASS + "\\" + "a" * 32000]):
        assert_empty_menu(s, argument, (300 + 20 * i, 200 + 20 * i), argument[:40])


def lkname(s, argument):
    p = s.start(s.bin("tools/lkname.exe"), [argument])
    code = p.wait(30)
    return code, p.output().splitlines(), p.errors()


def check_lkname_text_shows_the_same_folder(s):
    documents = user_folder(s, "Documents", ["letters/", "notes.txt"])
    mine = os.path.join(unix_path(s, documents), "my folder")
    os.makedirs(os.path.join(mine, "inner"))
    with open(os.path.join(mine, "note.txt"), "w") as f:
        f.write("x")
    for argument, name in (("shell:Personal", "Documents"), (MY_COMPUTER_CLASS, "My Computer"),
                           (documents + "\\my folder", "my folder")):
        code, lines, errors = lkname(s, argument)
        assert code == 0 and len(lines) == 2, (argument, code, lines, errors)
        assert lines[0].startswith("pidl:") and lines[1] == name, (argument, lines)
        assert_same_menu(s, argument, lines[0], (150, 120))
    code, lines, errors = lkname(s, "shell:NoSuchFolder")
    assert code == 1 and lines == [] and "shell:NoSuchFolder" in errors, (code, lines, errors)
    # A path larkspin refuses ("(Leer)"): lkname says why and names the pidl: text that
    # opens the folder all the same.
    os.chmod(mine, 0o555)
    try:
        folder = documents + "\\my folder"
        assert_empty_menu(s, folder, (150, 120), "a read-only folder by its path")
        code, lines, errors = lkname(s, folder)
        texts = re.findall(r"pidl:[0-9A-F/]+", errors)
        assert code == 1 and lines == [] and "read-only" in errors and len(texts) == 1, (code, lines, errors)
        width, height, _ = menu_shot(s, texts[0], (150, 120), "the refused folder's pidl: text")
        assert height > 40, (width, height)
    finally:
        os.chmod(mine, 0o755)


def tray_icons(s, tray, count):
    """For each of the first count slots of the tray: None for its bare background, else
    the colour at the icon's centre."""
    shot = screenshot(s.file("tray.png"))
    background = pixel(shot, tray[3] + tray[5] - 4, tray[4] + tray[6] // 2)
    result = []
    for i in range(count):
        x, y = tray_icon_point(tray, i)
        shades = {c for row in crop_rgb(shot, x - 8, y - 8, 16, 16) for c in row}
        result.append(None if shades == {background} else pixel(shot, x, y))
    return result


def nimbeck_app(s, entries, larkspin):
    """nimbeck's folder with the list of entries, the red and green icons and the build's
    program larkspin (a path inside the build) as larkspin.exe."""
    return nimbeck_folder(s, entries, copies=[(larkspin, "larkspin.exe"), "tests/tray/red.ico",
                                              "tests/tray/green.ico"])


def start_nimbeck(s, app):
    """nimbeck from app, once its icons are up and it waits for input: the process and
    the tray window."""
    mouse_move(700, 600)
    p = s.start(os.path.join(app, "nimbeck.exe"))
    tray = wait_window("tray window", name="Wine System Tray")
    s.wait_idle()
    return p, tray


def check_nimbeck_entries_start_larkspin_as_written(s):
    documents = user_folder(s, "Documents", ["a b/"])
    os.makedirs(s.drive_c("users", user_name(s), "My Folder"), exist_ok=True)
    green = "\r\nIconFile=$APP\\green.ico\r\n"
    app = nimbeck_app(s, "[Known]\r\nParameter=shell:Personal\r\n"
                         "[Unknown]\r\nParameter=shell:NoSuchFolder" + green +
                         "[Class]\r\nParameter=" + MY_COMPUTER_CLASS + "\r\n"
                         "[UnknownClass]\r\nParameter=" + UNKNOWN_CLASS + green +
                         "[Variable]\r\nParameter=%USERPROFILE%\\My Folder\r\n"
                         "[Undefined]\r\nParameter=%LARK_UNDEFINED%\\My Folder" + green +
                         "[Below]\r\nParameter=shell:Personal\\a b\r\n"
                         "[Red]\r\nParameter=SHELL:Windows\r\nIconFile=$APP\\red.ico\r\n",
                      "tests/e2e/recorder.exe")
    log = os.path.join(app, "larkspin.exe.log")
    p, tray = start_nimbeck(s, app)
    icons = wait_settled(lambda: tray_icons(s, tray, 6), ready=lambda c: all(c[:5]), what="five icons")
    assert icons[4] == RED and icons[5] is None, icons
    assert GREEN not in icons, "an entry that names no folder has an icon: %s" % icons
    wants = [["shell:Personal"], [MY_COMPUTER_CLASS], ["%USERPROFILE%\\My Folder"], ["shell:Personal\\a b"],
             ["SHELL:Windows"]]
    last = 0.0
    for i, want in enumerate(wants):
        # A click within the double-click time of the one before is taken as part of that
        # one's clicks: the double clicks stand well apart (counted from when the one
        # before was seen to start larkspin, after its clicks).
        time.sleep(max(0.0, last + 2 * DOUBLE_CLICK_TIME - time.time()))
        records = double_click(s, tray_icon_point(tray, i), lambda: read_log(log)[i:])
        last = time.time()
        assert records[0]["args"] == want, (i, records)
    quoted = [r["cmdline"] for r in read_log(log)]
    assert quoted[2].endswith(' "%USERPROFILE%\\My Folder"') and quoted[3].endswith(' "shell:Personal\\a b"'), \
        quoted
    assert p.running()


def check_nimbeck_opens_the_known_folders_menu(s):
    """The real larkspin beside nimbeck: a double click on a shell:Personal entry pops up
    the menu that larkspin shows for that designator at the same place."""
    user_folder(s, "Documents", ["letters/", "notes.txt"])
    app = nimbeck_app(s, "[Known]\r\nParameter=shell:Personal\r\n", "menu/larkspin.exe")
    p, tray = start_nimbeck(s, app)
    wait_for(lambda: tray_icons(s, tray, 1)[0] is not None, what="the icon")
    point = tray_icon_point(tray, 0)
    menu = double_click(s, point, lambda: menu_at(*point))
    from_tray = drawn(s, menu, "the menu drawn")
    keys("Escape")
    wait_no_window("the menu gone", class_contains="larkspin", on_screen=True)
    s.start(s.bin("tests/e2e/grabfocus.exe")).wait(20)
    direct = menu_shot(s, "shell:Personal", point, "shell:Personal", os.path.join(app, "larkspin.exe"))
    assert (menu[5], menu[6]) == direct[:2] and from_tray == direct[2], ((menu[5], menu[6]), direct[:2])
    assert p.running()


def main():
    checks = [check_known_folders_list_as_their_paths, check_desktop_is_the_desktop_with_its_files,
              check_classes_list_their_folders, check_unknown_names_show_empty,
              check_lkname_text_shows_the_same_folder, check_nimbeck_entries_start_larkspin_as_written,
              check_nimbeck_opens_the_known_folders_menu]
    return run_checks(checks, session="names_")


if __name__ == "__main__":
    sys.exit(main())

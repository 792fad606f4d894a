"""larkspin.exe end to end under Wine: the menu pops up with its top-left corner exactly
at the pointer's place at start; the keyboard opens a submenu and chooses an item, which
the shell starts, and so do the mouse's hover and click; Escape closes the menu but the program stays, windowless, until
another program takes activation; with its menu or a submenu up it ends as soon as another
program takes activation; folders deeper than the classic path limit list their items."""
import os
import shutil
import sys
import time

from winebed import click, keys, mouse_move, read_log, run_checks, visible_windows, wait_for

SCREEN_WIDTH = 1280


def on_screen_windows():
    """Mapped windows of larkspin that lie on the screen (the form itself is beyond its
    right edge)."""
    return [w for w in visible_windows(class_contains="larkspin") if w[3] < SCREEN_WIDTH]


def menu_at(x, y):
    wins = [w for w in on_screen_windows() if (w[3], w[4]) == (x, y)]
    return wins[0] if wins else None


def fixture(s):
    """A folder whose only entry is the folder Tools, which holds a recorder copy."""
    top = s.mkdir("menu root")
    tools = os.path.join(top, "Tools")
    os.makedirs(tools)
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(tools, "rec.exe"))
    return top, os.path.join(tools, "rec.exe.log")


def check_keys_choose_and_shell_starts(s):
    top, log = fixture(s)
    mouse_move(200, 150)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(top)])
    menu = wait_for(lambda: menu_at(200, 150), what="menu at the pointer")
    assert menu[5] > 10 and menu[6] > 10, menu
    time.sleep(0.3)
    keys("Down", "Right")
    # The submenu of Tools is read when it opens: a second menu window to the right.
    wait_for(lambda: len(on_screen_windows()) >= 2, what="submenu of Tools")
    keys("Return")
    records = wait_for(lambda: read_log(log), what="the recorder started by the shell")
    assert len(records) == 1, records
    assert records[0]["cmdline"].lower().find("rec.exe") >= 0, records
    # The chosen item closed the menu; the program ends once it loses activation.
    wait_for(lambda: not on_screen_windows(), what="menu closed")
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0


def check_mouse_opens_submenu_and_chooses(s):
    top, log = fixture(s)
    mouse_move(300, 250)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(top)])
    menu = wait_for(lambda: menu_at(300, 250), what="menu at the pointer")
    _, _, _, x, y, w, h = menu
    # Resting on Tools opens its submenu; a click on its only item chooses it.
    mouse_move(x + w // 2, y + h // 2)
    sub = wait_for(lambda: [m for m in on_screen_windows() if m[3] >= x + w - 5], what="submenu of Tools")[0]
    _, _, _, sx, sy, sw, sh = sub
    click(1, sx + sw // 2, sy + sh // 2)
    records = wait_for(lambda: read_log(log), what="the recorder started by the shell")
    assert len(records) == 1, records
    wait_for(lambda: not on_screen_windows(), what="menu closed")
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0


def check_escape_keeps_running_until_deactivated(s):
    top, log = fixture(s)
    mouse_move(400, 300)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(top)])
    wait_for(lambda: menu_at(400, 300), what="menu at the pointer")
    time.sleep(0.3)
    keys("Escape")
    wait_for(lambda: not on_screen_windows(), what="menu gone after Escape")
    time.sleep(1.5)
    assert p.running(), "larkspin ended although nothing else became active"
    assert not on_screen_windows()
    assert not read_log(log)
    g = s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0
    g.wait(20)


def check_unresolvable_root_shows_one_item(s):
    mouse_move(600, 400)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(s.file("no such folder"))])
    menu = wait_for(lambda: menu_at(600, 400), what="menu at the pointer")
    # One item, "(Leer)": a single row's height.
    assert menu[6] < 40, menu
    keys("Escape")
    wait_for(lambda: not on_screen_windows(), what="menu gone")
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0


def ends_soon(p, seconds=5):
    """The exit code when the program ends within seconds, else None."""
    try:
        return p.wait(seconds)
    except TimeoutError:
        return None


def check_deactivated_with_menu_up_ends(s):
    top, log = fixture(s)
    mouse_move(250, 200)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(top)])
    wait_for(lambda: menu_at(250, 200), what="menu at the pointer")
    time.sleep(0.3)
    # Another program takes the foreground while the menu is still up: the menu goes
    # and the program ends, with no click or key needed.
    g = s.start(s.bin("tests/e2e/grabfocus.exe"))
    code = ends_soon(p)
    g.wait(20)
    assert code == 0, "larkspin still running (or ended with %r) after losing activation" % code
    assert not on_screen_windows()
    assert not read_log(log)


def check_deactivated_with_submenu_up_ends(s):
    top, log = fixture(s)
    mouse_move(250, 200)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(top)])
    wait_for(lambda: menu_at(250, 200), what="menu at the pointer")
    time.sleep(0.3)
    keys("Down", "Right")
    wait_for(lambda: len(on_screen_windows()) >= 2, what="submenu of Tools")
    g = s.start(s.bin("tests/e2e/grabfocus.exe"))
    code = ends_soon(p)
    g.wait(20)
    assert code == 0, "larkspin still running (or ended with %r) after losing activation" % code
    assert not on_screen_windows()
    assert not read_log(log)


def check_deep_folders_list_their_items(s):
    """Levels of 40-character folder names, down to three levels below the first one
    whose path is longer than 260 characters. Each level holds the next one and a file
    (the last one two files), so every submenu opened with the keys shows two items,
    none "(Leer)"."""
    top = s.mkdir("deep")
    name = lambda level: ("L%02d" % level).ljust(40, "x")
    levels = 1
    while len(s.winpath(top)) + 41 * (levels - 3) <= 260:
        levels += 1
    path = top
    for level in range(1, levels + 1):
        path = os.path.join(path, name(level))
        os.makedirs(path)
        with open(os.path.join(path, "file.txt"), "w") as f:
            f.write("x")
    with open(os.path.join(path, "other.txt"), "w") as f:
        f.write("x")
    mouse_move(20, 20)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(top)])
    wait_for(lambda: menu_at(20, 20), what="menu at the pointer")
    time.sleep(0.3)
    keys("Down")
    for level in range(1, levels + 1):
        # Right opens the selected folder's submenu and selects its first item, the next
        # level's folder.
        keys("Right")
        wait_for(lambda: len(on_screen_windows()) >= level + 1, what="the submenu of level %d" % level)
    time.sleep(0.5)
    menus = on_screen_windows()
    assert len(menus) == levels + 1, menus
    top_menu = menu_at(20, 20)
    heights = sorted(set(w[6] for w in menus if w != top_menu))
    # The top level holds one item (the first level); every submenu two.
    assert len(heights) == 1 and heights[0] > top_menu[6] + 10, (heights, top_menu)
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0


def main():
    checks = [check_keys_choose_and_shell_starts, check_mouse_opens_submenu_and_chooses,
              check_escape_keeps_running_until_deactivated,
              check_unresolvable_root_shows_one_item,
              check_deactivated_with_menu_up_ends, check_deactivated_with_submenu_up_ends,
              check_deep_folders_list_their_items]
    return run_checks("larkspin_", checks)


if __name__ == "__main__":
    sys.exit(main())

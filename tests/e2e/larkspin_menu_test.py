"""larkspin.exe end to end under Wine: the menu pops up with its top-left corner exactly
at the pointer's place at start; the keyboard opens a submenu and chooses an item, which
the shell starts, and so do the mouse's hover and click; Escape closes the menu but the program stays, windowless, until
another program takes activation; with its menu or a submenu up it ends as soon as another
program takes activation; folders deeper than the classic path limit list their items."""
import os
import shutil
import sys

from winebed import (click, keys, mouse_move, on_screen, read_log, run_checks, start_larkspin, wait_for,
                     wait_no_window, wait_records)


def on_screen_windows():
    """Mapped windows of larkspin that lie on the screen (its menus)."""
    return on_screen("larkspin")


def menu_at(x, y):
    wins = on_screen("larkspin", at=(x, y))
    return wins[0] if wins else None


def start_menu(s, folder, x, y):
    return start_larkspin(s, [s.winpath(folder)], (x, y))


def fixture(s):
    """A folder whose only entry is the folder Tools, which holds a recorder copy."""
    top = s.mkdir("menu root")
    tools = os.path.join(top, "Tools")
    os.makedirs(tools)
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(tools, "rec.exe"))
    return top, os.path.join(tools, "rec.exe.log")


def check_keys_choose_and_shell_starts(s):
    top, log = fixture(s)
    p, menu = start_menu(s, top, 200, 150)
    assert menu[5] > 10 and menu[6] > 10, menu
    keys("Down", "Right")
    # The submenu of Tools is read when it opens: a second menu window to the right.
    wait_for(lambda: len(on_screen_windows()) >= 2, what="submenu of Tools")
    keys("Return")
    records = wait_records(log, what="the recorder started by the shell")
    assert len(records) == 1, records
    assert records[0]["cmdline"].lower().find("rec.exe") >= 0, records
    # The chosen item closed the menu; the program ends once it loses activation.
    wait_no_window("menu closed", class_contains="larkspin", on_screen=True)
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0


def check_mouse_opens_submenu_and_chooses(s):
    top, log = fixture(s)
    p, menu = start_menu(s, top, 300, 250)
    _, _, _, x, y, w, h = menu
    # Resting on Tools opens its submenu; a click on its only item chooses it.
    mouse_move(x + w // 2, y + h // 2)
    sub = wait_for(lambda: [m for m in on_screen_windows() if m[3] >= x + w - 5], what="submenu of Tools")[0]
    _, _, _, sx, sy, sw, sh = sub
    click(1, sx + sw // 2, sy + sh // 2)
    records = wait_records(log, what="the recorder started by the shell")
    assert len(records) == 1, records
    wait_no_window("menu closed", class_contains="larkspin", on_screen=True)
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0


def check_escape_keeps_running_until_deactivated(s):
    top, log = fixture(s)
    p, _ = start_menu(s, top, 400, 300)
    keys("Escape")
    wait_no_window("menu gone after Escape", class_contains="larkspin", on_screen=True)
    # The program has done what Escape asks of it once it waits for input again; it must
    # not end meanwhile, nor in the moments after.
    s.wait_idle()
    assert p.ends_within(1.5) is None, "larkspin ended although nothing else became active"
    assert not on_screen_windows()
    assert not read_log(log)
    g = s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0
    g.wait(20)


def check_unresolvable_root_shows_one_item(s):
    p, menu = start_menu(s, s.file("no such folder"), 600, 400)
    # One item, "(Leer)": a single row's height.
    assert menu[6] < 40, menu
    keys("Escape")
    wait_no_window("menu gone", class_contains="larkspin", on_screen=True)
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(20) == 0


def check_deactivated_with_menu_up_ends(s):
    top, log = fixture(s)
    p, _ = start_menu(s, top, 250, 200)
    # Another program takes the foreground while the menu is still up: the menu goes
    # and the program ends, with no click or key needed.
    g = s.start(s.bin("tests/e2e/grabfocus.exe"))
    # grabfocus takes the foreground as soon as it is up, for a moment: larkspin has ended
    # by then, or very soon after (however long grabfocus took to start).
    g.wait(20)
    code = p.ends_within(5)
    assert code == 0, "larkspin still running (or ended with %r) after losing activation" % code
    assert not on_screen_windows()
    assert not read_log(log)


def check_deactivated_with_submenu_up_ends(s):
    top, log = fixture(s)
    p, _ = start_menu(s, top, 250, 200)
    keys("Down", "Right")
    wait_for(lambda: len(on_screen_windows()) >= 2, what="submenu of Tools")
    s.wait_idle()
    g = s.start(s.bin("tests/e2e/grabfocus.exe"))
    # grabfocus takes the foreground as soon as it is up, for a moment: larkspin has ended
    # by then, or very soon after (however long grabfocus took to start).
    g.wait(20)
    code = p.ends_within(5)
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
    p, _ = start_menu(s, top, 20, 20)
    keys("Down")
    for level in range(1, levels + 1):
        # Right opens the selected folder's submenu and selects its first item, the next
        # level's folder.
        keys("Right")
        wait_for(lambda: len(on_screen_windows()) >= level + 1, what="the submenu of level %d" % level)
    # The last submenu is read and shown: nothing more opens.
    s.wait_idle()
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
    return run_checks(checks, session="larkspin_")


if __name__ == "__main__":
    sys.exit(main())

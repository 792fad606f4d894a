"""larkspin.exe end to end under Wine: items that change under the open menu. A file is
deleted or renamed, or its folder renamed, from outside while the menu is up; the Apps
key on its item then opens no context menu, and the shell's Delete ("d") that would
follow acts on nothing: no confirmation comes, nothing goes to the session's trash, and
every file stays where it was (the renamed ones under their new names). A file that goes
while its context menu is open loses the command chosen afterwards in the same way.

The folder holds Folder\\ (inner.txt, other.txt), a.txt, gone.txt, keep.txt: the menu's
rows in that order (folders first, as the shell sorts them)."""
import os
import sys

from winebed import keys, never, on_screen, run_checks, selected_row, start_larkspin, wait_for

AT = (200, 150)  # where the pointer stands when larkspin starts: the menu's top-left corner
ROWS = 4  # Folder, a.txt, gone.txt, keep.txt


def fixture(s):
    top = s.mkdir("changed")
    os.makedirs(os.path.join(top, "Folder"))
    for name in ["Folder/inner.txt", "Folder/other.txt", "a.txt", "gone.txt", "keep.txt"]:
        with open(os.path.join(top, name), "w") as f:
            f.write(name + "\n")
    # The shell's Delete moves files to the trash of XDG_DATA_HOME: the session's own.
    s.env["XDG_DATA_HOME"] = s.mkdir("xdg")
    return top


def files(top):
    """Every file and folder below top, as paths relative to it."""
    found = set()
    for base, dirs, names in os.walk(top):
        for name in dirs + names:
            found.add(os.path.relpath(os.path.join(base, name), top).replace(os.sep, "/"))
    return found


def trashed(s):
    """What the shell's Delete put into the session's trash."""
    trash = os.path.join(s.file("xdg"), "Trash", "files")
    return sorted(os.listdir(trash)) if os.path.isdir(trash) else []


def menus():
    """larkspin's mapped menu windows on the screen."""
    return on_screen("larkspin", unnamed=True)


def box():
    """A window with a name that larkspin shows: the shell's confirmation, for one."""
    return [w for w in on_screen("larkspin") if w[1]]


def folder_menu():
    return [m for m in menus() if (m[3], m[4]) == AT][0]


def select_row(s, menu, presses, row, rows=ROWS):
    keys(*["Down"] * presses)
    wait_for(lambda: selected_row(s, menu, rows) == row, what="row %d selected" % row)


def apps_key_opens_nothing(s):
    """The Apps key on the selected item, taken in and answered: no context menu came."""
    before = {m[0] for m in menus()}
    keys("Menu")
    s.wait_idle()
    assert not [m for m in menus() if m[0] not in before], "a context menu opened"


def delete_does_nothing(s, top, expected):
    """"d", the shell's Delete in a context menu, acts on nothing: no confirmation, an
    empty trash, and the files as expected."""
    keys("d")
    s.wait_idle()
    assert never(box, 1.0) is None, box()
    assert trashed(s) == [], trashed(s)
    assert files(top) == expected, sorted(files(top) ^ expected)


def end(s, p):
    """Escape closes every menu; another program takes activation: larkspin ends."""
    keys("Escape", "Escape", "Escape")
    wait_for(lambda: not menus(), what="menus closed")
    if p.running():
        s.start(s.bin("tests/e2e/grabfocus.exe")).wait(20)
    assert p.wait(20) == 0


def check_file_changed(s, change, expected_change):
    top = fixture(s)
    all_files = files(top)
    p = start_larkspin(s, [s.winpath(top)], AT)[0]
    select_row(s, folder_menu(), 3, 2)  # gone.txt
    change(top)
    apps_key_opens_nothing(s)
    delete_does_nothing(s, top, expected_change(all_files))
    # The menu goes on at the same item.
    assert selected_row(s, folder_menu(), ROWS) == 2
    end(s, p)
    assert files(top) == expected_change(all_files)


def check_file_deleted(s):
    check_file_changed(s, lambda top: os.remove(os.path.join(top, "gone.txt")),
                       lambda before: before - {"gone.txt"})


def check_file_renamed(s):
    check_file_changed(s, lambda top: os.rename(os.path.join(top, "gone.txt"), os.path.join(top, "moved.txt")),
                       lambda before: before - {"gone.txt"} | {"moved.txt"})


def check_renamed_while_its_menu_is_open(s):
    top = fixture(s)
    expected = files(top) - {"gone.txt"} | {"moved.txt"}
    p = start_larkspin(s, [s.winpath(top)], AT)[0]
    select_row(s, folder_menu(), 3, 2)  # gone.txt
    before = {m[0] for m in menus()}
    keys("Menu")
    wait_for(lambda: [m for m in menus() if m[0] not in before], what="the context menu of gone.txt")
    s.wait_idle()
    os.rename(os.path.join(top, "gone.txt"), os.path.join(top, "moved.txt"))
    keys("d")  # Delete, chosen: the item has gone meanwhile, so it runs on nothing
    s.wait_idle()
    assert never(box, 1.0) is None, box()
    # A command was chosen: the program ends, with nothing of it open.
    assert p.wait(20) == 0
    assert trashed(s) == [], trashed(s)
    assert files(top) == expected, sorted(files(top) ^ expected)


def check_folder_renamed(s):
    top = fixture(s)
    p = start_larkspin(s, [s.winpath(top)], AT)[0]
    menu = folder_menu()
    select_row(s, menu, 1, 0)  # Folder
    keys("Right")
    wait_for(lambda: [m for m in menus() if m[3] > AT[0] + 50], what="Folder's submenu")
    s.wait_idle()  # the submenu opened with its first item, inner.txt, selected
    os.rename(os.path.join(top, "Folder"), os.path.join(top, "Renamed"))
    expected = files(top)
    # inner.txt, below the folder's old name: neither it nor its folder is deleted.
    apps_key_opens_nothing(s)
    delete_does_nothing(s, top, expected)
    # The folder's own item, back in the top level: its old name names nothing now.
    keys("Left")
    s.wait_idle()
    wait_for(lambda: len(menus()) == 1, what="the submenu closed")
    assert selected_row(s, folder_menu(), ROWS) == 0
    apps_key_opens_nothing(s)
    delete_does_nothing(s, top, expected)
    end(s, p)
    assert "Renamed/inner.txt" in files(top) and "Renamed/other.txt" in files(top)


def main():
    checks = [
        ("file_deleted", check_file_deleted),
        ("file_renamed", check_file_renamed),
        ("renamed_while_its_menu_is_open", check_renamed_while_its_menu_is_open),
        ("folder_renamed", check_folder_renamed),
    ]
    if "--only" in sys.argv[1:]:  # one check by name, when working on it
        only = sys.argv[sys.argv.index("--only") + 1]
        checks = [c for c in checks if c[0] == only]
    return run_checks(checks, session="changed_items_")


if __name__ == "__main__":
    sys.exit(main())

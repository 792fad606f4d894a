"""Items dragged onto a folder of larkspin's own menu with the pointer, on real files:
released over a sub-folder item the file moves there (gone from its place, the same bytes
in the folder), with Ctrl held it is copied; hovering a folder during the drag opens its
submenu, and a release over a folder inside that submenu drops it there; a release over
a file item, the banner or the dragged item itself drops nothing; a name already in the
folder and a folder released in its own submenu lose nothing; Escape cancels. larkspin
ends after each. With LARK_DROP_SHOTS set to a folder, a picture of a drag in progress
is kept there (docs/ holds it)."""
import os
import subprocess
import sys

from winebed import (CONVERT, answer_box, check, grab, keys, mouse_move, on_screen, run_checks, start_larkspin,
                     wait_for, wait_settled, xdotool)
from larkspin_drag_test import MENU_AT, item_middle, menu_rows, press_and_move

CONTENT = b"dragged bytes \x00\x01\x02 of the file\r\n"


def fixture(s, extra=()):
    """A folder with a sub-folder "Inbox" (holding the folder "Deeper"), the file
    "letter.txt" and the file "other.txt"; extra: more (relative path, bytes) files. Its
    unix path and the names of its items in the menu's order."""
    top = s.mkdir("menu root")
    os.makedirs(os.path.join(top, "Inbox", "Deeper"))
    for name, data in [("letter.txt", CONTENT), ("other.txt", b"other")] + list(extra):
        with open(os.path.join(top, name), "wb") as f:
            f.write(data)
    return top, menu_rows(s, s.winpath(top))


def snapshot(top):
    """Every file under top with its bytes."""
    found = {}
    for folder, _, files in os.walk(top):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, top).replace(os.sep, "/")] = f.read()
    return found


def menus():
    return on_screen("larkspin", unnamed=True)


def drag_letter_to(s, top, rows, target_row):
    """Starts larkspin on top and drags "letter.txt" to the row target_row of the menu,
    the button still down; the process and the menu."""
    p, menu = start_larkspin(s, [s.winpath(top)], MENU_AT)
    press_and_move(s, item_middle(menu, rows.index("letter.txt"), len(rows)),
                   item_middle(menu, target_row, len(rows)), steps=10)
    s.wait_idle()
    return p, menu


def keep_picture(s, menu, sub):
    """With LARK_DROP_SHOTS set to a folder, the two menus of a drag in progress are kept
    there as drag-into-folder.png."""
    folder = os.environ.get("LARK_DROP_SHOTS")
    if not folder:
        return
    left, top = min(menu[3], sub[3]), min(menu[4], sub[4])
    right, bottom = max(menu[3] + menu[5], sub[3] + sub[5]), max(menu[4] + menu[6], sub[4] + sub[6])
    box = (left, top, right - left, bottom - top)
    wait_settled(lambda: grab(s, box, "drag-into-folder"), what="both menus drawn")
    subprocess.run([CONVERT, s.file("drag-into-folder.png"), "-crop", "%dx%d+%d+%d" % (box[2], box[3], left, top),
                    "+repage", os.path.join(folder, "drag-into-folder.png")], check=True)


def check_drop_on_a_folder_moves(s):
    top, rows = fixture(s)
    p, menu = drag_letter_to(s, top, rows, rows.index("Inbox"))
    # Hovering the folder opens its submenu, as without a drag.
    check("the folder's submenu opens under the dragged item", wait_for(lambda: len(menus()) >= 2,
          default=False), menus())
    xdotool("mouseup", 1)
    code = p.ends_within(30)
    check("larkspin ends after the drop", code == 0, code)
    files = snapshot(top)
    check("the file moved into the folder, the same bytes",
          "letter.txt" not in files and files.get("Inbox/letter.txt") == CONTENT, sorted(files))


def check_drop_with_ctrl_copies(s):
    top, rows = fixture(s)
    p, menu = drag_letter_to(s, top, rows, rows.index("Inbox"))
    xdotool("keydown", "ctrl")
    try:
        s.wait_idle()
        xdotool("mouseup", 1)
        code = p.ends_within(30)
    finally:
        xdotool("keyup", "ctrl")
    check("larkspin ends after the copy", code == 0, code)
    files = snapshot(top)
    check("the file copied: in its place and in the folder",
          files.get("letter.txt") == CONTENT and files.get("Inbox/letter.txt") == CONTENT, sorted(files))


def check_drop_on_a_folder_of_a_submenu(s):
    """The submenu that the hover opened takes the drop too: "Deeper" inside "Inbox"."""
    top, rows = fixture(s)
    p, menu = drag_letter_to(s, top, rows, rows.index("Inbox"))
    sub = wait_for(lambda: [m for m in menus() if m[0] != menu[0]], what="the submenu of Inbox")[0]
    # Along the folder's row into its submenu, then onto "Deeper", its only item.
    row_y = item_middle(menu, rows.index("Inbox"), len(rows))[1]
    mouse_move(sub[3] + 5, row_y)
    deeper = item_middle(sub)
    mouse_move(*deeper)
    s.wait_idle()
    keep_picture(s, menu, sub)
    xdotool("mouseup", 1)
    code = p.ends_within(30)
    check("larkspin ends after the drop in the submenu", code == 0, code)
    files = snapshot(top)
    check("the file moved into the submenu's folder",
          "letter.txt" not in files and files.get("Inbox/Deeper/letter.txt") == CONTENT, sorted(files))


def check_release_elsewhere_drops_nothing(s):
    """Over a file item, the banner, or back over the dragged item: nothing moves."""
    places = [
        ("a file item", lambda menu, rows: item_middle(menu, rows.index("other.txt"), len(rows))),
        ("the banner", lambda menu, rows: (menu[3] + 6, item_middle(menu, rows.index("Inbox"), len(rows))[1])),
        ("the dragged item", lambda menu, rows: item_middle(menu, rows.index("letter.txt"), len(rows))),
    ]
    for what, where in places:
        top, rows = fixture(s)
        before = snapshot(top)
        p, menu = drag_letter_to(s, top, rows, rows.index("Inbox"))
        mouse_move(*where(menu, rows))
        s.wait_idle()
        xdotool("mouseup", 1)
        code = p.ends_within(30)
        check("larkspin ends after a release over %s" % what, code == 0, code)
        check("nothing dropped over %s" % what, snapshot(top) == before, sorted(snapshot(top)))
        os.rename(top, top + " " + what.replace(" ", "_"))


def check_name_conflict_loses_nothing(s):
    """The folder already has a "letter.txt": whatever the shell asks is answered with
    no, and both files stay as they were."""
    top, rows = fixture(s, extra=[(os.path.join("Inbox", "letter.txt"), b"already there")])
    before = snapshot(top)
    p, menu = drag_letter_to(s, top, rows, rows.index("Inbox"))
    xdotool("mouseup", 1)

    def question():
        return [w for w in on_screen("larkspin") if w[1]]

    wait_for(lambda: question() or not p.running(), what="a question or the end")
    if question():
        print("     the shell asked: %r" % question()[0][1])
        answer_box(s, question, key="Escape", what="the question")
    code = p.ends_within(30)
    check("larkspin ends after the conflict", code == 0, code)
    check("both files as they were", snapshot(top) == before, sorted(snapshot(top)))


def check_folder_onto_its_own_subfolder_drops_nothing(s):
    """"Inbox" dragged into its own submenu onto "Deeper": a folder never goes into
    itself; everything stays."""
    top, rows = fixture(s)
    before = snapshot(top)
    p, menu = start_larkspin(s, [s.winpath(top)], MENU_AT)
    inbox = item_middle(menu, rows.index("Inbox"), len(rows))
    press_and_move(s, inbox, (inbox[0] + 8, inbox[1]), steps=10)
    s.wait_idle()
    sub = wait_for(lambda: [m for m in menus() if m[0] != menu[0]], what="the submenu of Inbox")[0]
    mouse_move(sub[3] + 5, inbox[1])
    mouse_move(*item_middle(sub))
    s.wait_idle()
    xdotool("mouseup", 1)
    code = p.ends_within(30)
    check("larkspin ends after a folder released in its own submenu", code == 0, code)
    check("the folder stays where it was", snapshot(top) == before and
          os.path.isdir(os.path.join(top, "Inbox", "Deeper")), sorted(snapshot(top)))


def check_escape_cancels(s):
    top, rows = fixture(s)
    before = snapshot(top)
    p, menu = drag_letter_to(s, top, rows, rows.index("Inbox"))
    keys("Escape")
    code = p.ends_within(30)
    xdotool("mouseup", 1)
    check("larkspin ends after Escape in the menu", code == 0, code)
    check("nothing moved after Escape", snapshot(top) == before, sorted(snapshot(top)))


def main():
    checks = [check_drop_on_a_folder_moves, check_drop_with_ctrl_copies, check_drop_on_a_folder_of_a_submenu,
              check_release_elsewhere_drops_nothing, check_name_conflict_loses_nothing,
              check_folder_onto_its_own_subfolder_drops_nothing, check_escape_cancels]
    only = [c for c in checks if c.__name__ in sys.argv[1:]]
    return run_checks(only or checks, session="dropin_")


if __name__ == "__main__":
    sys.exit(main())

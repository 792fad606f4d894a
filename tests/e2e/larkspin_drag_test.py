"""Items dragged out of larkspin's menu with the pointer, onto a drop target of another
program (droptarget.exe) that stands beside the menu and writes down what it gets: a
file item brings exactly the file's path, a folder item the folder, a name in another
script arrives intact; Shift, Ctrl and Alt held during the drag reach the target; a
click without a move still starts the item; Escape during a drag cancels it (nothing
moves, nothing is dropped) and larkspin ends; a target that reads the data after the
drop gets it; larkspin ends after every drop, and twenty drags in a row leave no process
behind; drags on virtual items (a drive, the Control Panel) do not crash."""
import os
import shutil
import sys

from winebed import (check, keys, mouse_move, never, run_checks, start_larkspin, wait_for,
                     wait_records, xdotool)

TARGET = (700, 150, 300, 300)  # x, y, w, h of the drop target's window
DROP_POINT = (TARGET[0] + TARGET[2] // 2, TARGET[1] + TARGET[3] // 2)
MENU_AT = (150, 150)


def target_log(s):
    return s.file("droptarget.exe.log")


def log_lines(s):
    try:
        with open(target_log(s), encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()
    except OSError:
        return []


def start_target(s, effect="copy", late=False):
    """The drop target beside the menu, once it has registered its window."""
    shutil.copy(s.bin("tests/e2e/droptarget.exe"), s.file("droptarget.exe"))
    args = [str(v) for v in TARGET] + [effect] + (["late"] if late else [])
    p = s.start(s.file("droptarget.exe"), args)
    wait_for(lambda: "ready" in log_lines(s), what="the drop target ready")
    return p


def drops(s):
    """Each drop the target got: its lines from "drop ..." up to "end"."""
    found, current = [], None
    for line in log_lines(s):
        if line.startswith("drop "):
            current = [line]
        elif current is not None:
            if line == "end":
                found.append(current)
                current = None
            else:
                current.append(line)
    return found


def files_of(drop):
    return [line[5:] for line in drop if line.startswith("file=")]


def item_middle(menu, row=0, rows=1):
    """The middle of row of a menu of rows items of one height."""
    _, _, _, x, y, w, h = menu
    return x + w * 2 // 3, y + h * (2 * row + 1) // (2 * rows)


def press_and_move(s, start, to, steps=12):
    """Presses the left button at start and moves the pointer to `to` in steps, the
    button held down."""
    mouse_move(*start)
    s.wait_idle()
    xdotool("mousedown", 1)
    for k in range(1, steps + 1):
        mouse_move(start[0] + (to[0] - start[0]) * k // steps, start[1] + (to[1] - start[1]) * k // steps)


def drag_to_target(s, menu, row=0, rows=1):
    """Drags an item of the menu onto the drop target and releases it there, once the
    target has seen the drag enter."""
    entered = log_lines(s).count("enter keys=1")
    press_and_move(s, item_middle(menu, row, rows), DROP_POINT)
    wait_for(lambda: log_lines(s).count("enter keys=1") > entered, what="the drag over the target")
    xdotool("mouseup", 1)


def one_item_folder(s, name, kind="file"):
    """A folder whose only entry is the file (or folder) name; the entry's unix path."""
    top = s.mkdir("menu root")
    path = os.path.join(top, name)
    if kind == "file":
        with open(path, "w", encoding="utf-8") as f:
            f.write("dragged")
    else:
        os.makedirs(path)
    return top, path


def drag_delivers(s, name, kind):
    top, path = one_item_folder(s, name, kind)
    start_target(s)
    p, menu = start_larkspin(s, [s.winpath(top)], MENU_AT)
    drag_to_target(s, menu)
    got = wait_for(lambda: drops(s), what="the drop written down")
    code = p.ends_within(30)
    return top, path, got, code


def check_file_item_delivers_its_path(s):
    top, path, got, code = drag_delivers(s, "report.txt", "file")
    assert len(got) == 1, got
    assert files_of(got[0]) == [s.winpath(path)], got
    assert "format=CF_HDROP" in got[0] and "format=Shell IDList Array" in got[0], got
    assert "idlist=1" in got[0], got
    # The target took a copy (its effect): the file stays where it was.
    assert got[0][0].startswith("drop effect=1 "), got
    assert os.path.exists(path)
    check("larkspin ends after the drop", code == 0, code)


def check_folder_item_delivers_the_folder(s):
    top, path, got, code = drag_delivers(s, "Reports", "folder")
    assert len(got) == 1, got
    assert files_of(got[0]) == [s.winpath(path)], got
    assert os.path.isdir(path)
    check("larkspin ends after the folder's drop", code == 0, code)


def check_name_in_another_script_arrives_intact(s):
    name = "\u041e\u0442\u0447\u0451\u0442 \u00e9t\u00e9 \u65e5\u672c.txt"  # Отчёт été 日本.txt
    top, path, got, code = drag_delivers(s, name, "file")
    assert len(got) == 1, got
    check("the name arrives intact in the file list", files_of(got[0]) == [s.winpath(path)],
          (files_of(got[0]), s.winpath(path)))
    check("larkspin ends after the drop of the named item", code == 0, code)


def check_click_without_move_still_starts(s):
    top = s.mkdir("menu root")
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(top, "rec.exe"))
    log = os.path.join(top, "rec.exe.log")
    start_target(s)
    p, menu = start_larkspin(s, [s.winpath(top)], MENU_AT)
    # A press and a release a pixel apart (inside the drag rectangle) is a click.
    middle = item_middle(menu)
    mouse_move(*middle)
    s.wait_idle()
    xdotool("mousedown", 1)
    mouse_move(middle[0] + 1, middle[1])
    xdotool("mouseup", 1)
    records = wait_records(log, what="the recorder started by the click")
    assert len(records) == 1, records
    check("nothing dropped by a click", not drops(s) and "enter keys=1" not in log_lines(s), log_lines(s))


def check_modifier_keys_reach_the_target(s):
    """Shift, Ctrl or Alt held during the drag reaches the target with the drop (its key
    state), though the keys go to the target's window under the pointer."""
    top, path = one_item_folder(s, "modified.txt")
    start_target(s, effect="move")
    for k, (key, bit) in enumerate([("shift", 0x04), ("ctrl", 0x08), ("alt", 0x20)]):
        p, menu = start_larkspin(s, [s.winpath(top)], MENU_AT)
        entered = log_lines(s).count("enter keys=1")
        press_and_move(s, item_middle(menu), DROP_POINT)
        wait_for(lambda: log_lines(s).count("enter keys=1") > entered, what="the drag over the target")
        xdotool("keydown", key)
        mouse_move(DROP_POINT[0] + 5, DROP_POINT[1] + 5)
        s.wait_idle()
        xdotool("mouseup", 1)
        got = wait_for(lambda: drops(s)[k:], what="the drop with %s" % key)
        xdotool("keyup", key)
        keys_at_drop = int(got[0][0].split("keys=")[1])
        check("%s held reaches the target" % key, keys_at_drop & bit, got[0][0])
        check("larkspin ends after the drop with %s" % key, p.ends_within(30) == 0)


def check_escape_cancels_the_drag(s):
    top, path = one_item_folder(s, "keep me.txt")
    start_target(s, effect="move")
    p, menu = start_larkspin(s, [s.winpath(top)], MENU_AT)
    press_and_move(s, item_middle(menu), DROP_POINT)
    wait_for(lambda: "enter keys=1" in log_lines(s), what="the drag over the target")
    keys("Escape")
    # The drag ends without a drop, the program with it; then the button goes up.
    code = p.ends_within(30)
    xdotool("mouseup", 1)
    check("larkspin ends after Escape", code == 0, code)
    assert never(lambda: drops(s), 1.0) is None, log_lines(s)
    assert "leave" in log_lines(s), log_lines(s)
    assert os.path.exists(path)
    assert os.listdir(top) == ["keep me.txt"], os.listdir(top)


def check_twenty_drags_leave_no_process(s):
    top, path = one_item_folder(s, "again.txt")
    start_target(s)
    for k in range(20):
        p, menu = start_larkspin(s, [s.winpath(top)], MENU_AT)
        drag_to_target(s, menu)
        wait_for(lambda: len(drops(s)) == k + 1, what="drop %d written down" % (k + 1))
        code = p.ends_within(30)
        assert code == 0, "drag %d: larkspin still running or ended with %r" % (k + 1, code)
    assert not s.processes("larkspin.exe"), s.processes("larkspin.exe")
    assert all(files_of(d) == [s.winpath(path)] for d in drops(s)), drops(s)
    check("twenty drags, twenty drops", len(drops(s)) == 20, len(drops(s)))


def check_target_reading_after_the_drop_is_served(s):
    """A target that reads the data only after it has answered the drop gets it: larkspin
    waits for it before it ends."""
    top, path = one_item_folder(s, "later.txt")
    start_target(s, late=True)
    p, menu = start_larkspin(s, [s.winpath(top)], MENU_AT)
    drag_to_target(s, menu)
    wait_for(lambda: "late" in log_lines(s), what="the late read")
    lines = wait_for(lambda: log_lines(s) if log_lines(s)[-1:] == ["end"] and
                     "late" in log_lines(s) else None, what="the late read written down")
    late = lines[lines.index("late"):]
    check("the target ran its read as an asynchronous operation", "async" in lines, lines)
    check("the late read got the file", "file=" + s.winpath(path) in late and "late-failed" not in late, late)
    check("larkspin ends once the target is done", p.ends_within(30) == 0)


MY_COMPUTER = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"


def menu_rows(s, designator):
    """The names of a folder's items in the menu's order (listnames)."""
    p = s.start(s.bin("tests/e2e/listnames.exe"), [designator])
    assert p.wait(60) == 0, p.errors()
    return [line.split("\t", 1)[1] for line in p.output().splitlines() if "\t" in line]


def check_drag_on_a_drive_does_not_crash(s):
    """A drive of My Computer can only be linked to (under Wine): dragged onto a target
    that links, it brings the drive's root; larkspin ends."""
    rows = menu_rows(s, MY_COMPUTER)
    drive = [k for k, name in enumerate(rows) if "(C:)" in name]
    assert drive, rows
    start_target(s, effect="link")
    p, menu = start_larkspin(s, [MY_COMPUTER], MENU_AT)
    drag_to_target(s, menu, drive[0], len(rows))
    got = wait_for(lambda: drops(s), what="the drive's drop written down")
    print("     drive's drop: %r" % got)
    assert files_of(got[0]) == ["C:\\"], got
    # Offered as a link only: the target's link is what it gets.
    assert got[0][0].startswith("drop effect=4 "), got
    check("larkspin ends after the drive's drop", p.ends_within(30) == 0)


def check_drag_on_control_panel_onto_a_copying_target(s):
    """The Control Panel (no file-system path) dragged onto a target that only copies:
    whatever comes of it, larkspin does not crash, and ends once the drag is over."""
    rows = menu_rows(s, MY_COMPUTER)
    panel = [k for k, name in enumerate(rows) if name == "Control Panel"]
    assert panel, rows
    start_target(s, effect="copy")
    p, menu = start_larkspin(s, [MY_COMPUTER], MENU_AT)
    press_and_move(s, item_middle(menu, panel[0], len(rows)), DROP_POINT)
    entered = wait_for(lambda: "enter keys=1" in log_lines(s), timeout=15, default=False)
    xdotool("mouseup", 1)
    print("     Control Panel: entered=%r, target's log %r" % (entered, log_lines(s)))
    if entered:
        check("larkspin ends after the Control Panel's drag", p.ends_within(30) == 0)
    else:
        # No drag for an item that allows none: the release outside the menu closed it,
        # and the program waits, alive, as after any click elsewhere.
        s.wait_idle()
        check("larkspin alive after a press that was no drag", p.running())
    assert "unreadable" not in log_lines(s), log_lines(s)


def main():
    checks = [check_file_item_delivers_its_path, check_folder_item_delivers_the_folder,
              check_name_in_another_script_arrives_intact, check_click_without_move_still_starts,
              check_modifier_keys_reach_the_target, check_escape_cancels_the_drag, check_target_reading_after_the_drop_is_served,
              check_drag_on_a_drive_does_not_crash, check_drag_on_control_panel_onto_a_copying_target,
              check_twenty_drags_leave_no_process]
    only = [c for c in checks if c.__name__ in sys.argv[1:]]
    return run_checks(only or checks, session="drag_")


if __name__ == "__main__":
    sys.exit(main())

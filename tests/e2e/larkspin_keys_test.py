"""larkspin.exe end to end under Wine: typing selects items by their captions, and an
item's shell context menu comes with the Apps key, Shift+F10 and Shift with a right
click.

Typing, over a folder of look-alike names (folders first, as the shell sorts them):
Banana\\ (cherry.exe, citron.exe, Empty\\), network\\ (x.exe), Apple.exe, apricot.exe,
\u00c9COLE.exe, \u00e9cole.exe, net.exe, notepad.exe, zither.exe, every program a recorder
copy: which one the shell started shows which item was chosen. Each case types, presses
Return where it needs to, and names the recorder that must have started.

Context menus, over a folder holding Folder\\inner.exe, scratch.txt and tool.exe: the
menu opened by each gesture where the gesture says (at the item, at the pointer), Escape
back to the folder menu at the same item (also in a submenu), the shell's Delete proving
the file gone into the session's own trash, Properties keeping the program alive while
it is open even when another program takes activation, and the program ending by itself
afterwards. A plain right click still chooses the item.

A name outside the Western code page (\u0416 finding \u0436\u0443\u043a) is typed in a
check of its own (typing_wide).

--part typing runs the typing checks (typing, empty_marker, typing_wide), --part context
the context-menu ones: CTest runs them as two entries, each well within its time limit on
a loaded machine. --only NAME runs one check (typing, empty_marker, ...).

--shots DIR saves the screenshots of the context menu (folder menu, context menu,
properties) as small PNG files in DIR."""
import os
import shutil
import subprocess
import sys
import time

from winebed import (CONVERT, click, crop_rgb, keys, mouse_move, on_screen, read_log, run_checks, screenshot,
                     selected_row, start_larkspin, wait_for, xdotool)

AT = (200, 150)  # where the pointer stands when larkspin starts: the menu's top-left corner
PAUSE = 1.4  # longer than the typing pause that starts a new prefix
ROW = 20  # an item's height at 96 dpi with small icons


def menus():
    """Mapped menu windows of larkspin on the screen (its form lies beyond the right
    edge; its boxes and sheets have names), as (id, name, class, x, y, w, h)."""
    return on_screen("larkspin", unnamed=True)


def named_window(name):
    wins = on_screen("larkspin", name=name)
    return wins[0] if wins else None


def folder_menu_at(place, exclude=()):
    """The one menu window at place that is none of exclude (ids)."""
    wins = on_screen("larkspin", unnamed=True, at=place, exclude=exclude)
    return wins[0] if len(wins) == 1 else None


def start(s, folder):
    """larkspin on folder with its menu at AT, once the program waits for input in it."""
    return start_larkspin(s, [s.winpath(folder)], AT)[0]


def end(s, p):
    """Another program takes activation: larkspin ends."""
    s.start(s.bin("tests/e2e/grabfocus.exe")).wait(20)
    assert p.wait(20) == 0


def started(folder):
    """The recorders that ran, as paths relative to folder."""
    found = []
    for base, _dirs, files in os.walk(folder):
        for name in files:
            if name.endswith(".exe.log") and read_log(os.path.join(base, name)):
                found.append(os.path.relpath(os.path.join(base, name[:-4]), folder).replace(os.sep, "/"))
    return sorted(found)


def type_steps(s, steps):
    """Keys; "pause" lets the typing pause go by (a time the program measures, so a
    time here too); "menus:N" waits for N menu windows, shown and taking keys;
    ("until", key, row) presses key until the top level's row is selected (at most three
    times: Wine drops a key that xdotool had to map first now and then)."""
    for step in steps:
        if isinstance(step, tuple):
            _, key, row = step
            for _try in range(3):
                keys(key)
                # Taken in and drawn, or dropped: only then is it pressed again.
                s.wait_idle()
                if wait_for(lambda: selected_row(s, folder_menu_at(AT), TYPING_ROWS) == row, timeout=3,
                            what="row %d selected" % row, default=None):
                    break
            else:
                raise TimeoutError("%s never selected row %d" % (key, row))
        elif step == "pause":
            time.sleep(PAUSE)
        elif step.startswith("menus:"):
            count = int(step[6:])
            wait_for(lambda: len(menus()) >= count, what="%d menus" % count)
            s.wait_idle()
        else:
            keys(step)


# -- typing ---------------------------------------------------------------------------

def typing_fixture(s):
    top = s.mkdir("typing")
    recorder = s.bin("tests/e2e/recorder.exe")
    for name in ["Apple.exe", "apricot.exe", "\u00c9COLE.exe", "\u00e9cole.exe", "net.exe", "notepad.exe",
                 "zither.exe", "Banana/cherry.exe", "Banana/citron.exe", "network/x.exe"]:
        path = os.path.join(top, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copy(recorder, path)
    os.makedirs(os.path.join(top, "Banana", "Empty"))
    return top


# (what it shows, keys, the program that must have started). Wine now and then drops a
# key that xdotool has to map first (a non-ASCII one): those are pressed until the row
# they select is drawn selected (rows: Banana, network, Apple.exe, apricot.exe,
# ÉCOLE.exe, école.exe, net.exe, notepad.exe, zither.exe).
TYPING_ROWS = 9
TYPING_CASES = [
    ("several matches: the first is selected", ["a", "Return"], "Apple.exe"),
    ("the same letter after a pause cycles (case ignored)", ["A", "pause", "a", "Return"], "apricot.exe"),
    ("cycling wraps round", ["a", "pause", "a", "pause", "a", "Return"], "Apple.exe"),
    ("a quick prefix goes past look-alikes", ["n", "o", "Return"], "notepad.exe"),
    ("net stays on the folder network; net. goes on", ["n", "e", "t", "period", "Return"], "net.exe"),
    ("a prefix selects a folder; Return opens it", ["n", "e", "t", "w", "Return", "menus:2", "Return"],
     "network/x.exe"),
    ("one match is chosen at once", ["z"], "zither.exe"),
    ("one matching folder opens; typing goes on in it", ["b", "menus:2", "c", "i", "Return"], "Banana/citron.exe"),
    ("\u00e9 finds \u00c9COLE first", [("until", "eacute", 4), "Return"], "\u00c9COLE.exe"),
    ("\u00c9 again cycles to \u00e9cole", [("until", "Eacute", 4), "pause", ("until", "Eacute", 5), "Return"],
     "\u00e9cole.exe"),
]

WIDE_TEXT_CASES = [
    ("\u0416 finds \u0436\u0443\u043a", ["Cyrillic_ZHE"], "\u0436\u0443\u043a.exe"),
]


def check_typing(s, cases):
    top = typing_fixture(s)
    failures = []
    for name, steps, expected in cases:
        for log in started(top):
            os.remove(os.path.join(top, log + ".log"))
        p = start(s, top)
        try:
            type_steps(s, steps)
            wait_for(lambda: started(top), what="a started program")
            # Everything the keys set going has ended: one program, and only that one, started.
            s.wait_idle()
            if started(top) != [expected]:
                failures.append("%s: started %s, not %s" % (name, started(top), expected))
        except Exception as e:
            failures.append("%s: %r" % (name, e))
        end(s, p)
    assert not failures, failures


def check_typing_wide(s):
    top = typing_fixture(s)
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(top, "\u0436\u0443\u043a.exe"))
    for _name, steps, expected in WIDE_TEXT_CASES:
        for log in started(top):
            os.remove(os.path.join(top, log + ".log"))
        p = start(s, top)
        # One match: the key chooses it. Wine now and then drops a key that xdotool has to
        # map first: pressed again (at most three times) until the program has started.
        for _try in range(3):
            type_steps(s, steps)
            s.wait_idle()
            if wait_for(lambda: started(top), timeout=4, what=expected + " started", default=None):
                break
        s.wait_idle()
        assert started(top) == [expected], (started(top), expected)
        end(s, p)


def check_empty_marker_never_selected(s):
    # An empty folder: its menu is the one row "(Leer)", nothing selected. Typing its
    # characters leaves the row as it was drawn; Down, the system's own key, selects
    # it (which shows that the row would look different had typing selected it).
    empty = s.mkdir("empty")
    p = start(s, empty)
    menu = folder_menu_at(AT)
    assert menu and menu[6] < 2 * ROW + 6, menu
    row = (menu[3], menu[4], menu[5], menu[6])

    def row_pixels(name):
        return crop_rgb(screenshot(s.file(name)), *row)

    unselected = row_pixels("leer0.png")
    type_steps(s, ["parenleft", "L", "e", "pause", "l", "pause", "parenleft"])
    # Every key taken in and its effect drawn.
    s.wait_idle()
    assert row_pixels("leer1.png") == unselected, "typing selected (Leer)"
    assert p.running() and menus(), "typing over (Leer) closed the menu"
    keys("Down")
    wait_for(lambda: row_pixels("leer2.png") != unselected, what="Down selecting (Leer)")
    keys("Escape")
    wait_for(lambda: not menus(), what="menu closed")
    end(s, p)

    # In a submenu the pointer opens (Banana, then Empty): the folder menus stay usable.
    top = typing_fixture(s)
    p = start(s, top)
    # The pointer opens Banana and then Empty, whose submenu shows "(Leer)" with
    # nothing selected in it; the "Empty" row under the pointer shows the highlight.
    mouse_move(AT[0] + 60, AT[1] + 12)
    banana = wait_for(lambda: [m for m in menus() if m[3] > AT[0] + 100], what="Banana's submenu")[0]
    mouse_move(banana[3] + 40, banana[4] + 12)
    leer = wait_for(lambda: [m for m in menus() if m[3] > banana[3] + 20], what="Empty's submenu")[0]
    s.wait_idle()
    highlight = crop_rgb(screenshot(s.file("empty0.png")), banana[3] + banana[5] - 30, banana[4] + 12, 1, 1)[0][0]
    keys("parenleft", "L", "l")
    s.wait_idle()
    shot = screenshot(s.file("empty1.png"))
    pixels = [px for row in crop_rgb(shot, leer[3], leer[4], leer[5], leer[6]) for px in row]
    assert highlight not in pixels, ("(Leer) was selected", highlight)
    # Keys go to the window under the pointer: back onto the top level to close it all.
    mouse_move(*AT)
    keys("Escape", "Escape", "Escape")
    wait_for(lambda: not menus(), what="menus closed")
    end(s, p)


# -- context menus --------------------------------------------------------------------

def context_fixture(s):
    top = s.mkdir("context")
    os.makedirs(os.path.join(top, "Folder"))
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(top, "Folder", "inner.exe"))
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(top, "tool.exe"))
    with open(os.path.join(top, "scratch.txt"), "w") as f:
        f.write("scratch\n")
    return top


def new_menu(before):
    """The menu window that appeared since before (a list of menus())."""
    ids = {m[0] for m in before}
    fresh = [m for m in menus() if m[0] not in ids]
    return fresh[0] if fresh else None


def save_shot(shots, name, box):
    if not shots:
        return
    os.makedirs(shots, exist_ok=True)
    x, y, w, h = box
    full = screenshot(os.path.join(shots, "full.png"))
    subprocess.run([CONVERT, full, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-strip",
                    os.path.join(shots, name)], check=True)
    os.remove(full)


def check_apps_key_and_delete(s):
    top = context_fixture(s)
    # The shell's Delete moves files to the trash of XDG_DATA_HOME: the session's own.
    s.env["XDG_DATA_HOME"] = s.mkdir("xdg")
    p = start(s, top)
    folder_menu = [m for m in menus() if (m[3], m[4]) == AT][0]
    keys("Down", "Down")  # scratch.txt ("s" would choose it: it is the only one)
    wait_for(lambda: selected_row(s, folder_menu, 3) == 1, what="scratch.txt selected")
    before = menus()
    keys("Menu")
    ctx = wait_for(lambda: new_menu(before), what="context menu of scratch.txt")
    # At the item: its top-left corner inside the folder menu.
    assert folder_menu[3] < ctx[3] < folder_menu[3] + folder_menu[5], (ctx, folder_menu)
    assert folder_menu[4] < ctx[4] < folder_menu[4] + folder_menu[6], (ctx, folder_menu)
    keys("d")  # the shell's "&Delete"
    box = wait_for(lambda: named_window("Confirm file deletion"), what="the confirmation")
    mouse_move(box[3] + box[5] // 2, box[4] + 20)
    keys("Return")  # "Yes"
    wait_for(lambda: not os.path.exists(os.path.join(top, "scratch.txt")), what="scratch.txt gone")
    assert os.path.exists(os.path.join(s.file("xdg"), "Trash", "files", "scratch.txt"))
    # Nothing of the command is open any more: the program ends by itself.
    assert p.wait(20) == 0
    assert not started(top)


def check_shift_f10_escape_returns(s):
    top = context_fixture(s)
    p = start(s, top)
    # In the top level: tool.exe, the last item ("t" would choose it: the only one).
    keys("Up")
    folder_menu = folder_menu_at(AT)
    wait_for(lambda: selected_row(s, folder_menu, 3) == 2, what="tool.exe selected")
    before = menus()
    keys("shift+F10")
    ctx = wait_for(lambda: new_menu(before), what="context menu by Shift+F10")
    keys("Escape")
    back = wait_for(lambda: len(menus()) == 1 and folder_menu_at(AT, exclude=[ctx[0]]),
                    what="the folder menu back alone")
    wait_for(lambda: selected_row(s, back, 3) == 2, what="tool.exe selected again")
    keys("Return")
    wait_for(lambda: started(top) == ["tool.exe"], what="tool.exe chosen after Escape")
    end(s, p)
    os.remove(os.path.join(top, "tool.exe.log"))

    # In a submenu, the folder's context menu too: Folder by the Apps key, then
    # inner.exe by Shift+F10.
    p = start(s, top)
    keys("Down")  # Folder
    wait_for(lambda: selected_row(s, folder_menu_at(AT), 3) == 0, what="Folder selected")
    before = menus()
    keys("Menu")
    ctx = wait_for(lambda: new_menu(before), what="context menu of Folder")
    keys("Escape")
    back = wait_for(lambda: len(menus()) == 1 and folder_menu_at(AT, exclude=[ctx[0]]), what="the folder menu back")
    wait_for(lambda: selected_row(s, back, 3) == 0, what="Folder selected again")
    keys("Right")
    sub = wait_for(lambda: [m for m in menus() if m[3] > AT[0] + 50], what="Folder's submenu")[0]
    s.wait_idle()  # the submenu opened with its first item, inner.exe, selected
    before = menus()
    keys("shift+F10")
    ctx = wait_for(lambda: new_menu(before), what="context menu of inner.exe")
    keys("Escape")
    # Wine takes the folder menu down with the context menu: it comes back, made anew,
    # with the submenu open.
    wait_for(lambda: folder_menu_at(AT, exclude=[back[0]]) and
             folder_menu_at((sub[3], sub[4]), exclude=[ctx[0], sub[0]]),
             what="the folder menu back with the submenu open")
    keys("Return")
    wait_for(lambda: started(top) == ["Folder/inner.exe"], what="inner.exe chosen after Escape")
    end(s, p)


def check_shift_right_click_and_properties(s, shots=None):
    top = context_fixture(s)
    p = start(s, top)
    folder_menu = [m for m in menus() if (m[3], m[4]) == AT][0]
    # Rows: Folder, scratch.txt, tool.exe.
    row = (folder_menu[3] + folder_menu[5] // 2, folder_menu[4] + 3 + 2 * ROW + ROW // 2)
    mouse_move(*row)
    wait_for(lambda: selected_row(s, folder_menu, 3) == 2, what="tool.exe selected under the pointer")
    s.wait_idle()
    save_shot(shots, "context-menu-1.png", (AT[0] - 10, AT[1] - 10, folder_menu[5] + 20, folder_menu[6] + 20))
    before = menus()
    xdotool("keydown", "shift")
    try:
        click(3)
    finally:
        xdotool("keyup", "shift")
    ctx = wait_for(lambda: new_menu(before), what="context menu at the pointer")
    assert (ctx[3], ctx[4]) == row, (ctx, row)
    s.wait_idle()
    save_shot(shots, "context-menu-2.png", (AT[0] - 10, AT[1] - 10, ctx[3] + ctx[5] - AT[0] + 20,
                                             max(folder_menu[6], ctx[4] + ctx[6] - AT[1]) + 20))
    assert not started(top), "the right click with Shift chose the item"
    keys("p")  # "&Properties"
    sheet = wait_for(lambda: named_window("Properties for tool.exe"), what="the property sheet")
    s.wait_idle()
    save_shot(shots, "context-menu-3.png", (sheet[3], sheet[4], min(sheet[5], 460), min(sheet[6], 420)))
    # Another program takes activation: larkspin stays while its sheet is open.
    g = s.start(s.bin("tests/e2e/grabfocus.exe"))
    g.wait(20)
    # The loss of activation has been dealt with; the program must not end meanwhile,
    # nor in the moments after.
    s.wait_idle()
    assert p.ends_within(1.0) is None, "larkspin ended under its property sheet"
    assert named_window("Properties for tool.exe")
    mouse_move(sheet[3] + sheet[5] // 2, sheet[4] + sheet[6] // 2)
    keys("Escape")
    # The sheet closed: nothing of the command is open, the program ends by itself.
    assert p.wait(20) == 0
    assert not started(top)


def check_plain_right_click_chooses(s):
    top = context_fixture(s)
    p = start(s, top)
    folder_menu = [m for m in menus() if (m[3], m[4]) == AT][0]
    click(3, folder_menu[3] + folder_menu[5] // 2, folder_menu[4] + 3 + 2 * ROW + ROW // 2)
    wait_for(lambda: started(top) == ["tool.exe"], what="tool.exe chosen by a right click")
    end(s, p)


def main():
    args = sys.argv[1:]
    shots = None
    if "--shots" in args:
        shots = os.path.abspath(args[args.index("--shots") + 1])
    parts = {
        "typing": [
            ("typing", lambda s: check_typing(s, TYPING_CASES)),
            ("empty_marker", check_empty_marker_never_selected),
            ("typing_wide", check_typing_wide),
        ],
        "context": [
            ("apps_key_and_delete", check_apps_key_and_delete),
            ("shift_f10_escape_returns", check_shift_f10_escape_returns),
            ("shift_right_click_and_properties", lambda s: check_shift_right_click_and_properties(s, shots)),
            ("plain_right_click_chooses", check_plain_right_click_chooses),
        ],
    }
    if "--part" in args:
        checks = parts[args[args.index("--part") + 1]]
    else:
        checks = parts["typing"] + parts["context"]
    if "--only" in args:  # one check by name, when working on it
        only = args[args.index("--only") + 1]
        checks = [c for c in checks if c[0] == only]
    return run_checks(checks, session="larkspin_keys_")


if __name__ == "__main__":
    sys.exit(main())

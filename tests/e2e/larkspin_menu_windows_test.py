"""larkspin.exe end to end under Wine: the menu windows on the screen are those of the
menus that are open, however often an item's context menu comes and goes.

In an open submenu, the Apps key brings the item's context menu and Escape dismisses it;
the folder menu comes back with the same submenu open. After every such cycle exactly
two menu windows are mapped (the top level and the submenu), and the program still
chooses the item it shows selected.

--cycles N sets the number of cycles (30 by default)."""
import os
import shutil
import sys

from winebed import check, keys, on_screen, read_log, run_checks, start_larkspin, wait_for, window_mapped

AT = (200, 150)  # where the pointer stands when larkspin starts: the menu's top-left corner
CYCLES = 30


def menus():
    """Mapped menu windows of larkspin on the screen (its form lies beyond the right
    edge), as (id, name, class, x, y, w, h)."""
    return on_screen("larkspin", unnamed=True)


def fixture(s):
    """Folder\\ (inner.exe, other.exe) and tool.exe, the programs recorder copies."""
    top = s.mkdir("windows")
    os.makedirs(os.path.join(top, "Folder"))
    for name in ("Folder/inner.exe", "Folder/other.exe", "tool.exe"):
        shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(top, name))
    return top


def check_context_menu_cycles_leave_no_windows(s, cycles):
    top = fixture(s)
    p, _ = start_larkspin(s, [s.winpath(top)], AT)
    keys("Down", "Right")  # Folder's submenu, its first item (inner.exe) selected
    sub = wait_for(lambda: [m for m in menus() if m[3] > AT[0] + 20], what="Folder's submenu")[0]
    s.wait_idle()
    places = sorted([AT, (sub[3], sub[4])])
    shown = []  # the places of the menu windows after each cycle
    for cycle in range(cycles):
        before = {m[0] for m in menus()}
        keys("Menu")
        ctx = wait_for(lambda: [m for m in menus() if m[0] not in before], what="context menu %d" % (cycle + 1))[0]
        s.wait_idle()
        keys("Escape")
        # The context menu gone, the folder menus back (Wine shows them anew) and done.
        wait_for(lambda: not window_mapped(ctx[0]) and
                 {AT, (sub[3], sub[4])} <= {(m[3], m[4]) for m in menus()}, what="menus back %d" % (cycle + 1))
        s.wait_idle()
        shown.append(sorted((m[3], m[4]) for m in menus()))
    check("after each of %d context menus: the top level and the submenu, nothing else" % cycles,
          shown == [places] * cycles, [len(w) for w in shown])
    # Still the same menu: Return chooses the item selected in the submenu.
    keys("Return")
    wait_for(lambda: read_log(os.path.join(top, "Folder", "inner.exe.log")), what="inner.exe started")
    wait_for(lambda: not menus(), what="the menus closed")
    check("inner.exe alone started", not read_log(os.path.join(top, "Folder", "other.exe.log")) and
          not read_log(os.path.join(top, "tool.exe.log")))
    s.start(s.bin("tests/e2e/grabfocus.exe")).wait(20)
    assert p.wait(20) == 0


def main():
    args = sys.argv[1:]
    cycles = int(args[args.index("--cycles") + 1]) if "--cycles" in args else CYCLES
    checks = [("context_menu_cycles", lambda s: check_context_menu_cycles_leave_no_windows(s, cycles))]
    return run_checks(checks, session="larkspin_windows_")


if __name__ == "__main__":
    sys.exit(main())

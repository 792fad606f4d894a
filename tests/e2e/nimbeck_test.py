"""nimbeck end to end: the real program under Wine reads its list, shows one icon with
its tooltip per usable entry in Wine's system tray window, starts entries on a double
click or "Ausführen", and ends on "Schließen". Stand-ins copied from the recorder
(larkspin.exe, tool.exe) write down the command lines they get."""
import os
import shutil
import sys
import time

from winebed import (Session, click, crop_rgb, mouse_move, pixel, read_log, screenshot, top_windows,
                     visible_windows, wait_for, keys)

COMPUTER = "1F50E04FD020EA3A6910A2D808002B30309D"
RED, BLUE, GREEN = (224, 0, 0), (0, 0, 224), (0, 192, 0)
LONG_HINT = "A tooltip that goes on and on past the sixty-three characters the area shows|x"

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


def setup(s, entries):
    """A folder with nimbeck, its stand-ins, the icon files and a list file."""
    app = s.mkdir("app")
    shutil.copy(s.bin("tray/nimbeck.exe"), app)
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(app, "larkspin.exe"))
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(app, "tool.exe"))
    shutil.copy(s.bin("tests/tray/tiptext.exe"), app)
    for colour in ("red", "blue", "green"):
        shutil.copy(s.bin("tests/tray/%s.ico" % colour), app)
    w = s.winpath(app)
    with open(os.path.join(app, "nimbeck.lst"), "w", newline="") as f:
        f.write(entries.replace("$APP", w))
    return app


def reg_add(s, key, kind, data):
    """The default value of key (reg add ... /ve), retried once."""
    for _ in range(2):
        p = s.start("reg", ["add", key, "/ve", "/t", kind, "/d", data, "/f"])
        if p.wait(60) == 0:
            return
        print("     reg add: %s %s" % (p.output().strip(), p.errors().strip()[-300:]))
        time.sleep(1)
    raise RuntimeError("reg add failed: " + key)


def tray_window():
    wins = visible_windows(name="Wine System Tray")
    return wins[0] if wins else None


def icon_point(tray, i):
    _, _, _, x, y, _, _ = tray
    return x + 10 + 20 * i, y + 10


def icon_colours(s, tray, count):
    shot = screenshot(s.file("tray.png"))
    return [pixel(shot, *icon_point(tray, i)) for i in range(count)]


def menu_windows():
    return [w for w in visible_windows(class_contains="nimbeck") if w[1] != "nimbeckmainform"]


def tooltip(s, app):
    p = s.start(os.path.join(app, "tiptext.exe"))
    p.wait(20)
    return [line for line in p.output().splitlines() if line]


def wait_tip(s, app, point):
    """The tooltip shown while the pointer rests on point (none shown before)."""
    mouse_move(700, 600)
    try:
        wait_for(lambda: not tooltip(s, app), timeout=15, interval=0.3, what="tooltip gone")
    except TimeoutError:
        pass
    mouse_move(point[0] + 2, point[1] + 2)
    mouse_move(*point)
    try:
        return wait_for(lambda: tooltip(s, app), timeout=10, interval=0.3, what="tooltip")
    except TimeoutError:
        return []


def main_scenario():
    with Session("nimbeck_main") as s:
        app = setup(s, "[Red]\r\nParameter=$APP\\my folder\r\nIconFile=$APP\\red.ico\r\nHint=Red folder|more\r\n\r\n"
                       "[Skipped]\r\nType=link\r\nParameter=C:\\\r\nIconFile=$APP\\green.ico\r\n\r\n"
                       "[Blue]\r\nParameter=PIDL:" + COMPUTER + "\r\nIconFile=$APP\\blue.ico\r\nHint=" + LONG_HINT +
                       "\r\n\r\n[Tool]\r\nType=app\r\nFilename=$APP\\tool.exe\r\nParameter=one \"two three\"\r\n"
                       "IconFile=$APP\\green.ico\r\n")
        os.makedirs(os.path.join(app, "my folder"))
        larkspin_log = os.path.join(app, "larkspin.exe.log")
        tool_log = os.path.join(app, "tool.exe.log")
        mouse_move(700, 600)
        p = s.start(os.path.join(app, "nimbeck.exe"))
        tray = wait_for(tray_window, timeout=30, what="tray window")
        time.sleep(1.0)
        colours = icon_colours(s, tray, 4)
        check("icons in list order, skipped section leaves no gap", colours[:3] == [RED, BLUE, GREEN], colours)
        check("no fourth icon", colours[3] not in (RED, BLUE, GREEN), colours)
        check("nimbeck keeps running", p.running())
        # The window's frame starts 10 pixels right of the 1280-pixel screen, at top 200;
        # X reports where its client area lies, inside the frame.
        form = [w for w in top_windows() if w[1] == "nimbeckmainform"]
        check("the form lies just beyond the screen's right edge",
              len(form) == 1 and 1290 <= form[0][3] < 1300 and 200 <= form[0][4] < 240, form)

        # A single left click and a middle click do nothing.
        click(1, *icon_point(tray, 0))
        click(2, *icon_point(tray, 0))
        time.sleep(1.5)
        check("single and middle click start nothing", read_log(larkspin_log) == [] and not menu_windows())

        click(1, *icon_point(tray, 0), repeat=2)
        records = wait_for(lambda: read_log(larkspin_log), what="larkspin start")
        want = s.winpath(os.path.join(app, "my folder"))
        check("double click starts larkspin with the path as one argument",
              records[0]["args"] == [want], records)
        check("larkspin started from nimbeck's folder",
              records[0]["cmdline"].lower().startswith('"' + s.winpath(app).lower() + "\\larkspin.exe"), records)

        time.sleep(2.0)  # let the started program come and go before the next click
        click(1, *icon_point(tray, 1), repeat=2)
        records = wait_for(lambda: read_log(larkspin_log)[1:], what="second larkspin start")
        check("PIDL: reaches larkspin as pidl: with the payload unchanged",
              records[0]["args"] == ["pidl:" + COMPUTER], records)

        time.sleep(2.0)
        # A click elsewhere dismisses the menu and starts nothing.
        click(3, *icon_point(tray, 2))
        wait_for(menu_windows, timeout=10, what="popup menu")
        click(1, 700, 600)
        try:
            wait_for(lambda: not menu_windows(), timeout=10, what="menu dismissed")
        except TimeoutError:
            pass
        time.sleep(1.0)
        check("a click elsewhere dismisses the menu and starts nothing",
              not menu_windows() and read_log(tool_log) == [] and p.running(), menu_windows())

        # Right click: the menu at the cursor; "Ausführen" (lower item) starts that icon's entry.
        point = icon_point(tray, 2)
        click(3, *point)
        menu = wait_for(menu_windows, timeout=10, what="popup menu")[0]
        _, _, _, mx, my, mw, mh = menu
        check("menu opens at the cursor", (mx, my) == point, (menu, point))
        check("menu holds two items", 30 <= mh <= 60, menu)
        shot = screenshot(s.file("menu.png"))
        rows = crop_rgb(shot, mx, my, mw, mh)
        dark = [sum(1 for r, g, b in row if r + g + b < 200) for row in rows]
        upper, lower = sum(dark[:mh // 2]), sum(dark[mh // 2:])
        check("both items have captions", upper > 20 and lower > 20, (upper, lower))
        check("the default item is drawn bold", lower > upper, (upper, lower))
        click(1, mx + mw // 2, my + mh * 3 // 4)
        records = wait_for(lambda: read_log(tool_log), what="tool start")
        check("Ausführen starts the entry of the icon", records[0]["args"] == ["one", "two three"], records)
        check("menu closed after choosing", not menu_windows())

        time.sleep(2.0)
        tips = wait_tip(s, app, icon_point(tray, 0))
        check("tooltip is the text before '|'", tips == ["Red folder"], tips)
        tips = wait_tip(s, app, icon_point(tray, 1))
        check("long tooltip cut to 63 characters", tips == [LONG_HINT[:63]], tips)

        # "Schließen" (upper item) ends nimbeck and removes its icons.
        click(3, *icon_point(tray, 0))
        menu = wait_for(menu_windows, timeout=10, what="popup menu")[0]
        _, _, _, mx, my, mw, mh = menu
        click(1, mx + mw // 2, my + mh // 4)
        try:
            code = p.wait(20)
        except TimeoutError:
            code = None
        check("Schließen ends nimbeck", code == 0, code)
        time.sleep(1.0)
        tray_after = tray_window()
        colours = icon_colours(s, tray_after, 3) if tray_after else []
        check("its icons are gone", not any(c in (RED, BLUE, GREEN) for c in colours), colours)
        check("no further start", len(read_log(larkspin_log)) == 2 and len(read_log(tool_log)) == 1)


def no_usable_entry():
    with Session("nimbeck_empty") as s:
        app = setup(s, "[Old]\r\nType=link\r\nParameter=C:\\\r\n[Gone]\r\nParameter=C:\\no such folder\r\n"
                       "[App]\r\nType=app\r\nFilename=nimbeck_unknown.exe\r\n")
        start = time.time()
        p = s.start(os.path.join(app, "nimbeck.exe"))
        try:
            code = p.wait(20)
        except TimeoutError:
            code = None
        check("a list with no usable entry ends nimbeck at once", code == 0, code)
        print("     ended after %.1f s" % (time.time() - start))
        check("no message box", not visible_windows(name="nimbeck"))


def zero_icon():
    with Session("nimbeck_zero") as s:
        reg_add(s, r"HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\nimbeck_gone.exe", "REG_SZ",
                r"C:\no such folder\gone.exe")
        app = setup(s, "[Gone]\r\nType=app\r\nFilename=nimbeck_gone.exe\r\n")
        p = s.start(os.path.join(app, "nimbeck.exe"))
        time.sleep(5)
        check("an entry whose icon is 0 keeps nimbeck running", p.running())
        # Where the first icon would stand, the tray shows its plain background.
        tray = tray_window()
        shades, background = set(), None
        if tray:
            x, y = icon_point(tray, 0)
            shot = screenshot(s.file("tray.png"))
            shades = {c for row in crop_rgb(shot, x - 8, y - 8, 16, 16) for c in row}
            background = pixel(shot, tray[3] + tray[5] - 4, tray[4] + tray[6] // 2)
        check("and shows nothing", tray is None or shades == {background}, (tray, background, sorted(shades)[:5]))


def larkspin_missing():
    with Session("nimbeck_nolarkspin") as s:
        app = setup(s, "[Red]\r\nParameter=$APP\r\nIconFile=$APP\\red.ico\r\n")
        os.remove(os.path.join(app, "larkspin.exe"))
        p = s.start(os.path.join(app, "nimbeck.exe"))
        tray = wait_for(tray_window, timeout=30, what="tray window")
        time.sleep(1.0)
        click(1, *icon_point(tray, 0), repeat=2)
        time.sleep(3.0)
        check("a double click with larkspin.exe gone leaves nimbeck running", p.running())
        check("and nimbeck shows no box of its own", not visible_windows(name="nimbeck"))


def read_error():
    with Session("nimbeck_error") as s:
        reg_add(s, r"HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\nimbeck_dword.exe", "REG_DWORD", "7")
        app = setup(s, "[Before]\r\nParameter=$APP\r\nIconFile=$APP\\red.ico\r\n"
                       "[Bad]\r\nType=app\r\nFilename=nimbeck_dword.exe\r\n"
                       "[After]\r\nParameter=$APP\r\nIconFile=$APP\\blue.ico\r\n")
        p = s.start(os.path.join(app, "nimbeck.exe"))
        try:
            box = wait_for(lambda: visible_windows(name="nimbeck"), timeout=30, what="error box")[0]
        except TimeoutError:
            box = None
        check("a wrong registry type is reported in a box captioned nimbeck", box is not None, top_windows())
        if box is not None:
            _, _, _, bx, by, bw, bh = box
            mouse_move(bx + bw // 2, by + bh // 2)
            keys("Return")
            wait_for(lambda: not visible_windows(name="nimbeck"), timeout=10, what="box closed")
        time.sleep(1.5)
        check("nimbeck runs on after the box", p.running())
        tray = tray_window()
        colours = icon_colours(s, tray, 2) if tray else []
        check("the icon made before the error stays, the rest is not read",
              len(colours) == 2 and colours[0] == RED and colours[1] != BLUE, colours)


def damaged_icon_files():
    """Icon files whose directory points past their end (the system's reader faults on
    them) give no explicit icon: their entries show their folder's icon, and the entries
    around them keep their own."""
    with Session("nimbeck_badicons") as s:
        app = setup(s, "[Red]\r\nParameter=$APP\r\nIconFile=$APP\\red.ico\r\n"
                       "[Count]\r\nParameter=$APP\r\nIconFile=$APP\\count.ico\r\n"
                       "[Blue]\r\nParameter=$APP\r\nIconFile=$APP\\blue.ico\r\n"
                       "[Offset]\r\nParameter=$APP\r\nIconFile=$APP\\offset.ico\r\n"
                       "[Green]\r\nParameter=$APP\r\nIconFile=$APP\\green.ico\r\n")
        with open(os.path.join(app, "count.ico"), "wb") as f:
            f.write(bytes.fromhex("00000100ffff10100000010020002800000016000000"))
        with open(os.path.join(app, "offset.ico"), "wb") as f:
            f.write(bytes.fromhex("000001000100101000000100200028040000f0ffff7f"))
        p = s.start(os.path.join(app, "nimbeck.exe"))
        try:
            tray = wait_for(tray_window, timeout=30, what="tray window")
        except TimeoutError:
            tray = None
        time.sleep(1.5)
        check("nimbeck runs with damaged icon files in its list", p.running() and tray is not None)
        colours = icon_colours(s, tray, 5) if tray else []
        check("good icons kept around the damaged ones",
              len(colours) == 5 and [colours[0], colours[2], colours[4]] == [RED, BLUE, GREEN], colours)
        # The folder's icon: none of the three colours, and not the tray's bare background.
        shot = s.file("tray.png")
        background = pixel(shot, tray[3] + tray[5] - 4, tray[4] + tray[6] // 2) if tray else None
        drawn = []
        if tray:
            for i in (1, 3):
                x, y = icon_point(tray, i)
                drawn.append(len({c for row in crop_rgb(shot, x - 8, y - 8, 16, 16) for c in row} - {background}) > 0)
        check("the damaged ones show an icon of their own folder",
              len(colours) == 5 and all(c not in (RED, BLUE, GREEN) for c in (colours[1], colours[3]))
              and drawn == [True, True], (colours, background, drawn))


def programs_running(s, name):
    """Process ids of the session's Wine processes running the program file name."""
    pids = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                env = f.read().split(b"\0")
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmdline = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        if ("WINEPREFIX=" + s.prefix).encode() in env and name.lower() in cmdline.lower():
            pids.append(int(pid))
    return pids


def quick_double_clicks():
    """The real larkspin beside nimbeck: quick double clicks on an "lk" icon start one
    larkspin after the other, each taking activation from the one before while its menu
    is up. Once the last one loses activation, none is left."""
    with Session("nimbeck_quick") as s:
        app = setup(s, "[Red]\r\nParameter=$APP\\my folder\r\nIconFile=$APP\\red.ico\r\n")
        os.makedirs(os.path.join(app, "my folder", "sub"))
        shutil.copy(s.bin("menu/larkspin.exe"), os.path.join(app, "larkspin.exe"))
        p = s.start(os.path.join(app, "nimbeck.exe"))
        tray = wait_for(tray_window, timeout=30, what="tray window")
        time.sleep(1.0)
        for _ in range(20):
            click(1, *icon_point(tray, 0), repeat=2)
            time.sleep(0.2)
        # Let every started larkspin come up, then take activation from the last one.
        time.sleep(3.0)
        started = len(programs_running(s, "larkspin.exe"))
        g = s.start(s.bin("tests/e2e/grabfocus.exe"))
        g.wait(20)
        try:
            left = wait_for(lambda: not programs_running(s, "larkspin.exe"), timeout=20, what="larkspin ended")
        except TimeoutError:
            left = False
        check("no larkspin is left after quick double clicks (%d were running)" % started, left,
              programs_running(s, "larkspin.exe"))
        check("nimbeck runs on", p.running())


def main():
    for scenario in (main_scenario, no_usable_entry, zero_icon, larkspin_missing, read_error,
                     damaged_icon_files, quick_double_clicks):
        try:
            scenario()
        except Exception as error:  # a scenario that breaks counts as one failure
            check(scenario.__name__ + " ran to its end", False, repr(error))
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

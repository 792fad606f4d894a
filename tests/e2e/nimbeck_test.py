"""nimbeck end to end: the real program under Wine reads its list, shows one icon with
its tooltip per usable entry in Wine's system tray window, starts entries on a double
click or "Ausführen", and ends on "Schließen". Stand-ins copied from the recorder
(larkspin.exe, tool.exe) write down the command lines they get."""
import os
import shutil
import sys
import time

from winebed import (answer_box, check, click, crop_rgb, double_click, mouse_move, never, nimbeck_folder, on_screen,
                     pixel, read_log, run_checks, screenshot, top_windows, tray_icon_colours, tray_icon_point,
                     tray_window, visible_windows, wait_for, wait_records, wait_settled, wait_tooltip, wait_window)

COMPUTER = "1F50E04FD020EA3A6910A2D808002B30309D"
RED, BLUE, GREEN = (224, 0, 0), (0, 0, 224), (0, 192, 0)
LONG_HINT = "A tooltip that goes on and on past the sixty-three characters the area shows|x"


STANDBY = "--standby="


def clicked(s, name):
    """The running programs of that name that were not started as a standby."""
    waiting = set(s.processes(STANDBY))
    return [pid for pid in s.processes(name) if pid not in waiting]


def setup(s, entries):
    """A folder with nimbeck, its stand-ins, the icon files and a list file."""
    return nimbeck_folder(s, entries, copies=[("tests/e2e/recorder.exe", "larkspin.exe"),
                                              ("tests/e2e/recorder.exe", "tool.exe"), "tests/tray/tiptext.exe"] +
                          ["tests/tray/%s.ico" % colour for colour in ("red", "blue", "green")])


def start(s, app):
    """nimbeck from app, once its icons are up and it waits for input: the process and
    the tray window."""
    p = s.start(os.path.join(app, "nimbeck.exe"))
    tray = wait_window("tray window", name="Wine System Tray")
    s.wait_idle()
    return p, tray


def settled_colours(s, tray, count):
    """The colours of the first count icons once the tray shows them steadily."""
    return wait_settled(lambda: tray_icon_colours(s, tray, count), what="the tray's icons")


def menu_windows():
    return on_screen("nimbeck")


def ended(s, name):
    """Waits until no program file of that name runs in the session: the started program
    has come and gone."""
    wait_for(lambda: not s.processes(name), what=name + " ended")


def main_scenario(s):
    app = setup(s, "[Red]\r\nParameter=$APP\\my folder\r\nIconFile=$APP\\red.ico\r\nHint=Red folder|more\r\n\r\n"
                   "[Skipped]\r\nType=link\r\nParameter=C:\\\r\nIconFile=$APP\\green.ico\r\n\r\n"
                   "[Blue]\r\nParameter=PIDL:" + COMPUTER + "\r\nIconFile=$APP\\blue.ico\r\nHint=" + LONG_HINT +
                   "\r\n\r\n[Tool]\r\nType=app\r\nFilename=$APP\\tool.exe\r\nParameter=one \"two three\"\r\n"
                   "IconFile=$APP\\green.ico\r\n")
    os.makedirs(os.path.join(app, "my folder"))
    larkspin_log = os.path.join(app, "larkspin.exe.log")
    tool_log = os.path.join(app, "tool.exe.log")
    mouse_move(700, 600)
    p, tray = start(s, app)
    colours = settled_colours(s, tray, 4)
    check("icons in list order, skipped section leaves no gap", colours[:3] == [RED, BLUE, GREEN], colours)
    check("no fourth icon", colours[3] not in (RED, BLUE, GREEN), colours)
    check("nimbeck keeps running", p.running())
    # The window's frame starts 10 pixels right of the 1280-pixel screen, at top 200;
    # X reports where its client area lies, inside the frame.
    form = [w for w in top_windows() if w[1] == "nimbeckmainform"]
    check("the form lies just beyond the screen's right edge",
          len(form) == 1 and 1290 <= form[0][3] < 1300 and 200 <= form[0][4] < 240, form)

    # A single left click and a middle click do nothing: once nimbeck has taken them
    # in, and for the double-click time and more after.
    click(1, *tray_icon_point(tray, 0))
    click(2, *tray_icon_point(tray, 0))
    s.wait_idle()
    check("single and middle click start nothing",
          never(lambda: read_log(larkspin_log) or clicked(s, "larkspin.exe") or menu_windows(), 1.5) is None)

    records = double_click(s, tray_icon_point(tray, 0), lambda: read_log(larkspin_log))
    want = s.winpath(os.path.join(app, "my folder"))
    check("double click starts larkspin with the path as one argument",
          records[0]["args"] == [want], records)
    check("larkspin started from nimbeck's folder",
          records[0]["cmdline"].lower().startswith('"' + s.winpath(app).lower() + "\\larkspin.exe"), records)

    ended(s, "larkspin.exe")
    records = double_click(s, tray_icon_point(tray, 1), lambda: read_log(larkspin_log)[1:])
    check("PIDL: reaches larkspin as pidl: with the payload unchanged",
          records[0]["args"] == ["pidl:" + COMPUTER], records)

    ended(s, "larkspin.exe")
    # A click elsewhere dismisses the menu and starts nothing.
    click(3, *tray_icon_point(tray, 2))
    wait_for(menu_windows, what="popup menu")
    s.wait_idle()
    click(1, 700, 600)
    dismissed = wait_for(lambda: not menu_windows(), what="menu dismissed", default=False)
    s.wait_idle()
    started = never(lambda: read_log(tool_log) or s.processes("tool.exe"), 1.0)
    check("a click elsewhere dismisses the menu and starts nothing",
          dismissed and started is None and p.running(), (menu_windows(), started))

    # Right click: the menu at the cursor; "Ausführen" (lower item) starts that icon's entry.
    point = tray_icon_point(tray, 2)
    click(3, *point)
    menu, rows = s.wait_shown("popup menu", windows=menu_windows, tag="menu")
    _, _, _, mx, my, mw, mh = menu
    check("menu opens at the cursor", (mx, my) == point, (menu, point))
    check("menu holds two items", 30 <= mh <= 60, menu)
    dark = [sum(1 for r, g, b in row if r + g + b < 200) for row in rows]
    upper, lower = sum(dark[:mh // 2]), sum(dark[mh // 2:])
    check("both items have captions", upper > 20 and lower > 20, (upper, lower))
    check("the default item is drawn bold", lower > upper, (upper, lower))
    click(1, mx + mw // 2, my + mh * 3 // 4)
    records = wait_records(tool_log, what="tool start")
    check("Ausführen starts the entry of the icon", records[0]["args"] == ["one", "two three"], records)
    check("menu closed after choosing", not menu_windows())

    ended(s, "tool.exe")
    tiptext = os.path.join(app, "tiptext.exe")
    tips = wait_tooltip(s, tiptext, tray_icon_point(tray, 0))
    check("tooltip is the text before '|'", tips == ["Red folder"], tips)
    tips = wait_tooltip(s, tiptext, tray_icon_point(tray, 1))
    check("long tooltip cut to 63 characters", tips == [LONG_HINT[:63]], tips)

    # "Schließen" (upper item) ends nimbeck and removes its icons.
    click(3, *tray_icon_point(tray, 0))
    menu = wait_window("popup menu", class_contains="nimbeck", on_screen=True)
    s.wait_idle()
    _, _, _, mx, my, mw, mh = menu
    click(1, mx + mw // 2, my + mh // 4)
    try:
        code = p.wait(20)
    except TimeoutError:
        code = None
    check("Schließen ends nimbeck", code == 0, code)

    def ours_left():
        tray_after = tray_window()
        colours = tray_icon_colours(s, tray_after, 3) if tray_after else []
        return [c for c in colours if c in (RED, BLUE, GREEN)]

    gone = wait_for(lambda: not ours_left(), what="the icons gone", default=False)
    check("its icons are gone", gone, ours_left())
    check("no further start", len(read_log(larkspin_log)) == 2 and len(read_log(tool_log)) == 1)


def no_usable_entry(s):
    app = setup(s, "[Old]\r\nType=link\r\nParameter=C:\\\r\n[Gone]\r\nParameter=C:\\no such folder\r\n"
                   "[App]\r\nType=app\r\nFilename=nimbeck_unknown.exe\r\n")
    began = time.time()
    p = s.start(os.path.join(app, "nimbeck.exe"))
    try:
        code = p.wait(20)
    except TimeoutError:
        code = None
    check("a list with no usable entry ends nimbeck at once", code == 0, code)
    print("     ended after %.1f s" % (time.time() - began))
    check("no message box", not visible_windows(name="nimbeck"))


def zero_icon(s):
    s.reg_add(r"HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\nimbeck_gone.exe", None, "REG_SZ",
              r"C:\no such folder\gone.exe")
    app = setup(s, "[Gone]\r\nType=app\r\nFilename=nimbeck_gone.exe\r\n")
    p = s.start(os.path.join(app, "nimbeck.exe"))
    # Started and done with its list: then it must not end, now or in the moments after.
    s.wait_idle()
    check("an entry whose icon is 0 keeps nimbeck running", p.ends_within(2.0) is None)
    # Where the first icon would stand, the tray shows its plain background.
    tray = tray_window()
    shades, background = set(), None
    if tray:
        x, y = tray_icon_point(tray, 0)
        shot = screenshot(s.file("tray.png"))
        shades = {c for row in crop_rgb(shot, x - 8, y - 8, 16, 16) for c in row}
        background = pixel(shot, tray[3] + tray[5] - 4, tray[4] + tray[6] // 2)
    check("and shows nothing", tray is None or shades == {background}, (tray, background, sorted(shades)[:5]))


def larkspin_missing(s):
    app = setup(s, "[Red]\r\nParameter=$APP\r\nIconFile=$APP\\red.ico\r\n")
    os.remove(os.path.join(app, "larkspin.exe"))
    p, tray = start(s, app)
    click(1, *tray_icon_point(tray, 0), repeat=2)
    # The double click taken in and the failed start dealt with; nimbeck must not end
    # then, nor in the moments after.
    s.wait_idle()
    check("a double click with larkspin.exe gone leaves nimbeck running", p.ends_within(2.0) is None)
    check("and nimbeck shows no box of its own", not visible_windows(name="nimbeck"))


def read_error(s):
    s.reg_add(r"HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\nimbeck_dword.exe", None, "REG_DWORD",
              "7")
    app = setup(s, "[Before]\r\nParameter=$APP\r\nIconFile=$APP\\red.ico\r\n"
                   "[Bad]\r\nType=app\r\nFilename=nimbeck_dword.exe\r\n"
                   "[After]\r\nParameter=$APP\r\nIconFile=$APP\\blue.ico\r\n")
    p = s.start(os.path.join(app, "nimbeck.exe"))
    boxes = wait_for(lambda: visible_windows(name="nimbeck"), what="error box", default=[])
    check("a wrong registry type is reported in a box captioned nimbeck", boxes, top_windows())
    if boxes:
        answer_box(s, lambda: visible_windows(name="nimbeck"), what="the error box")
    # What follows the box done: nimbeck must not end then, nor in the moments after.
    s.wait_idle()
    check("nimbeck runs on after the box", p.ends_within(1.5) is None)
    tray = tray_window()
    colours = settled_colours(s, tray, 2) if tray else []
    check("the icon made before the error stays, the rest is not read",
          len(colours) == 2 and colours[0] == RED and colours[1] != BLUE, colours)


def damaged_icon_files(s):
    """Icon files whose directory points past their end (the system's reader faults on
    them) give no explicit icon: their entries show their folder's icon, and the entries
    around them keep their own."""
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
    tray = wait_for(tray_window, what="tray window", default=None)
    s.wait_idle()
    check("nimbeck runs with damaged icon files in its list", p.running() and tray is not None)
    colours = settled_colours(s, tray, 5) if tray else []
    check("good icons kept around the damaged ones",
          len(colours) == 5 and [colours[0], colours[2], colours[4]] == [RED, BLUE, GREEN], colours)
    # The folder's icon: none of the three colours, and not the tray's bare background.
    shot = s.file("tray.png")
    background = pixel(shot, tray[3] + tray[5] - 4, tray[4] + tray[6] // 2) if tray else None
    drawn = []
    if tray:
        for i in (1, 3):
            x, y = tray_icon_point(tray, i)
            drawn.append(len({c for row in crop_rgb(shot, x - 8, y - 8, 16, 16) for c in row} - {background}) > 0)
    check("the damaged ones show an icon of their own folder",
          len(colours) == 5 and all(c not in (RED, BLUE, GREEN) for c in (colours[1], colours[3]))
          and drawn == [True, True], (colours, background, drawn))


def quick_double_clicks(s):
    """The real larkspin beside nimbeck: quick double clicks on an "lk" icon start one
    larkspin after the other, each taking activation from the one before while its menu
    is up. Once the last one loses activation, none is left but the standby."""
    app = setup(s, "[Red]\r\nParameter=$APP\\my folder\r\nIconFile=$APP\\red.ico\r\n")
    os.makedirs(os.path.join(app, "my folder", "sub"))
    shutil.copy(s.bin("menu/larkspin.exe"), os.path.join(app, "larkspin.exe"))
    p, tray = start(s, app)
    for _ in range(20):
        click(1, *tray_icon_point(tray, 0), repeat=2)
        time.sleep(0.2)  # quick, as a user's clicks: the pace is what is tested
    # Every started larkspin has come up (and all but the last have gone again): then
    # another program takes activation from the last one.
    s.wait_idle(timeout=120)
    started = len(clicked(s, "larkspin.exe"))
    g = s.start(s.bin("tests/e2e/grabfocus.exe"))
    g.wait(20)
    # The one larkspin nimbeck keeps in standby for the next double click stays.
    left = wait_for(lambda: not clicked(s, "larkspin.exe") and len(s.processes(STANDBY)) == 1,
                    what="larkspin ended", default=False)
    check("no larkspin but the standby is left after quick double clicks (%d were running)" % started, left,
          s.processes("larkspin.exe"))
    check("nimbeck runs on", p.running())


def main():
    return run_checks([main_scenario, no_usable_entry, zero_icon, larkspin_missing, read_error, damaged_icon_files,
                       quick_double_clicks], session="nimbeck_")


if __name__ == "__main__":
    sys.exit(main())

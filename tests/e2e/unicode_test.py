"""Names in several scripts, end to end under Wine: a folder holding 東京, Привет.txt,
Ελληνικά, 😀 smile.txt, Café résumé.txt and plain.txt, where choosing an item of
larkspin's menu by the keyboard starts exactly that file (".txt" opens with a recorder
copy); larkspin with a path argument lists that folder; nimbeck entries whose Parameter,
Filename, IconFile and Hint hold such names show their icons and tooltips and start
larkspin or their program with the path intact.

Without arguments the checks run that hold for names inside the system code page (Wine's
is the Western one here) and for items reached by their identifier lists. With --wide the
checks run too that need every text to cross into the system as UTF-16: path arguments
and "sf:" names outside the code page, UTF-8 and UTF-16 list files. With --shot FILE the
menu of the folder is photographed into FILE (for the documentation)."""
import argparse
import os
import shutil
import subprocess
import sys

from winebed import (Session, check, double_click, keys, mouse_move, on_screen, read_log, run_checks, screenshot,
                     start_larkspin, tray_icon_colours, tray_icon_point, wait_for, wait_records, wait_settled,
                     wait_tooltip, wait_window)

RED, BLUE = (224, 0, 0), (0, 0, 224)
# The six names of the folder, and what each folder item holds.
NAMES = ["東京", "Привет.txt", "Ελληνικά", "😀 smile.txt", "Café résumé.txt", "plain.txt"]
INSIDE = {"東京": "Привет.txt", "Ελληνικά": "😀 smile.txt"}

# -- witnesses -------------------------------------------------------------------------
def menu_order(s, folder):
    """The folder's items in the folder's own order, the order of larkspin's menu."""
    p = s.start(s.bin("tests/e2e/listnames.exe"), [s.winpath(folder)])
    p.wait(30)
    return [line.split("\t", 1) for line in p.output().splitlines() if line]


def reg_import(s, name, lines):
    """Imports registry lines through a UTF-16 .reg file, so that any text survives."""
    path = s.file(name + ".reg")
    with open(path, "w", encoding="utf-16") as f:
        f.write("Windows Registry Editor Version 5.00\r\n\r\n" + "\r\n".join(lines) + "\r\n")
    if s.run("reg", ["import", s.winpath(path)]) != 0:
        raise RuntimeError("reg import failed: " + name)


def reg_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


# -- fixtures --------------------------------------------------------------------------
def scripts_folder(s):
    """The folder with the six names; each of its folders holds one file."""
    top = s.mkdir("scripts")
    for name in NAMES:
        path = os.path.join(top, name)
        if name in INSIDE:
            os.makedirs(path)
            with open(os.path.join(path, INSIDE[name]), "w") as f:
                f.write("x")
        else:
            with open(path, "w") as f:
                f.write("x")
    return top


def open_txt_with_recorder(s):
    """".txt" files open with a recorder copy; its log says which file was opened."""
    opener = os.path.join(s.mkdir("opener"), "opener.exe")
    shutil.copy(s.bin("tests/e2e/recorder.exe"), opener)
    command = '"%s" "%%1"' % s.winpath(opener)
    reg_import(s, "txt", ["[HKEY_CLASSES_ROOT\\.txt]", "@=\"larktest.txt\"", "",
                          "[HKEY_CLASSES_ROOT\\larktest.txt\\shell\\open\\command]", "@=" + reg_text(command)])
    return opener + ".log"


def link_cjk_font(s):
    """Wine draws the menu in DejaVu Sans, which has no CJK characters; linked to a font
    that has them, as Windows links its menu fonts to its CJK fonts."""
    reg_import(s, "fontlink", [
        "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]",
        '"DejaVu Sans"=hex(7):' + ",".join("%02x" % b for b in
                                          "wqy-microhei.ttc,WenQuanYi Micro Hei\0\0".encode("utf-16-le"))])


# -- larkspin --------------------------------------------------------------------------
def on_screen_menus():
    return on_screen("larkspin")


def end(s, p):
    """Another program takes activation: larkspin ends."""
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    p.ends_within(20)


def choose(s, argument, downs, into_folder, log, at=(300, 200)):
    """Starts larkspin with argument, presses Down `downs` times (and Right to open a
    folder's submenu), then Return; returns what the opener recorded for it."""
    before = len(read_log(log))
    p, _ = start_larkspin(s, [argument], at)
    keys(*(["Down"] * downs))
    if into_folder:
        keys("Right")
        wait_for(lambda: len(on_screen_menus()) >= 2, what="submenu")
        s.wait_idle()
    keys("Return")
    records = wait_records(log, before + 1, what="the opener's record", default=[])[before:]
    # The menu closes on a choice; the program ends when another one takes activation.
    if not wait_for(lambda: not on_screen_menus(), timeout=10, what="menu closed", default=False):
        keys("Escape", "Escape")
    end(s, p)
    return records


def keyboard_chooses_each_item():
    with Session("unicode_keys") as s:
        top = scripts_folder(s)
        log = open_txt_with_recorder(s)
        order = menu_order(s, top)
        check("the folder lists the six names", sorted(name for _, name in order) == sorted(NAMES), order)
        for position, (kind, name) in enumerate(order):
            folder = kind == "D"
            want = os.path.join(top, name, INSIDE.get(name, "")) if folder else os.path.join(top, name)
            records = choose(s, s.winpath(top), position + 1, folder, log)
            got = records[0]["args"] if records else None
            check("item %d (%s) starts exactly %s" % (position + 1, name, os.path.relpath(want, top)),
                  got == [s.winpath(want)], got)


def path_arguments(wide):
    with Session("unicode_paths") as s:
        top = scripts_folder(s)
        log = open_txt_with_recorder(s)
        # A folder whose name the Western code page holds works through the 8-bit calls too.
        western = s.mkdir("Café résumé")
        with open(os.path.join(western, "plain.txt"), "w") as f:
            f.write("x")
        cases = [(western, "plain.txt")]
        if wide:
            cases += [(os.path.join(top, name), inside) for name, inside in INSIDE.items()]
        for folder, inside in cases:
            records = choose(s, s.winpath(folder), 1, False, log)
            got = records[0]["args"] if records else None
            check("larkspin %s lists that folder" % os.path.basename(folder),
                  got == [s.winpath(os.path.join(folder, inside))], got)
        if wide:
            # "sf:" with a shortcut name outside the code page.
            target = s.mkdir("sf target")
            with open(os.path.join(target, "plain.txt"), "w") as f:
                f.write("x")
            links = os.path.join(s.mkdir("bin"), "sflinks")
            os.makedirs(links)
            larkspin = os.path.join(os.path.dirname(links), "larkspin.exe")
            shutil.copy(s.bin("menu/larkspin.exe"), larkspin)
            ascii_link = os.path.join(links, "made.lnk")
            rc = s.run(s.bin("tools/makeshortcut.exe"), [s.winpath(ascii_link), s.winpath(target)])
            name = "Ελληνικά 😀.lnk"
            os.rename(ascii_link, os.path.join(links, name))
            before = len(read_log(log))
            try:
                p, _ = start_larkspin(s, ["sf:" + name], (300, 200), exe=larkspin)
                keys("Down", "Return")
                records = wait_records(log, before + 1, what="the opener's record", default=[])[before:]
                end(s, p)
            except TimeoutError:
                records = []
            got = records[0]["args"] if records else None
            check("larkspin sf:%s lists the shortcut's target" % name,
                  rc == 0 and got == [s.winpath(os.path.join(target, "plain.txt"))], (rc, got))


def photograph_menu(path):
    with Session("unicode_shot") as s:
        link_cjk_font(s)
        top = scripts_folder(s)
        with open(os.path.join(top, "שלום.txt"), "w") as f:  # a right-to-left name too
            f.write("x")
        p, win = start_larkspin(s, [s.winpath(top)], (300, 200))
        keys("Down", "Right")
        wait_for(lambda: len(on_screen_menus()) >= 2, what="submenu")
        s.wait_idle()
        shot = screenshot(s.file("menu.png"))
        menus = on_screen_menus()
        right = max(w[3] + w[5] for w in menus)
        bottom = max(w[4] + w[6] for w in menus)
        _, _, _, x, y, _, _ = win
        subprocess.run(["/usr/bin/convert", shot, "-crop", "%dx%d+%d+%d" % (right - x, bottom - y, x, y), "+repage",
                        path], check=True)
        keys("Escape", "Escape")
        end(s, p)
        print("menu photographed into " + path)


# -- nimbeck ---------------------------------------------------------------------------
def nimbeck_entries(encoding, folder_name, tool_name, icon_folder_names, hints, parameter, app_name="app"):
    """nimbeck with two entries, an "lk" entry (red icon) whose Parameter is a folder and
    an "app" entry (blue icon), in a list file saved in encoding; nimbeck and the larkspin
    it starts lie in the folder app_name."""
    label = encoding.replace("-", "")
    with Session("unicode_nimbeck_" + label) as s:
        app = s.mkdir(app_name)
        shutil.copy(s.bin("tray/nimbeck.exe"), app)
        shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(app, "larkspin.exe"))
        tiptext = os.path.join(app, "tiptext.exe")
        shutil.copy(s.bin("tests/tray/tiptext.exe"), tiptext)
        folder = s.mkdir(folder_name)
        tools = s.mkdir(icon_folder_names[0])
        tool = os.path.join(tools, tool_name)
        shutil.copy(s.bin("tests/e2e/recorder.exe"), tool)
        icons = []
        for colour, icon_folder in zip(("red", "blue"), icon_folder_names):
            icon = os.path.join(s.mkdir(icon_folder), colour + ".ico")
            shutil.copy(s.bin("tests/tray/%s.ico" % colour), icon)
            icons.append(icon)
        text = ("[%s]\r\nParameter=%s\r\nIconFile=%s\r\nHint=%s\r\n\r\n"
                "[Tool]\r\nType=app\r\nFilename=%s\r\nParameter=%s\r\nIconFile=%s\r\nHint=%s\r\n") % (
            folder_name, s.winpath(folder), s.winpath(icons[0]), hints[0], s.winpath(tool), parameter,
            s.winpath(icons[1]), hints[1])
        with open(os.path.join(app, "nimbeck.lst"), "wb") as f:
            f.write(text.encode(encoding))
        mouse_move(700, 600)
        s.start(os.path.join(app, "nimbeck.exe"))
        where = "(%s list) " % encoding
        try:
            tray = wait_window("tray window", name="Wine System Tray")
        except TimeoutError:
            check(where + "nimbeck shows its icons", False, "no tray window")
            return
        s.wait_idle()
        colours = wait_settled(lambda: tray_icon_colours(s, tray, 2), what="the tray's icons")
        check(where + "both entries show their icons", colours == [RED, BLUE], colours)
        for i, hint in enumerate(hints):
            tips = wait_tooltip(s, tiptext, tray_icon_point(tray, i))
            want = tip_of(hint)
            check(where + "tooltip %d read back as wide text" % (i + 1), tips == [want], tips)
        larkspin_log = os.path.join(app, "larkspin.exe.log")
        records = started_by_double_click(s, tray_icon_point(tray, 0), larkspin_log)
        check(where + "a double click hands larkspin the folder's path intact",
              records and records[0]["args"] == [s.winpath(folder)], records)
        # The started program has come and gone before the next double click.
        wait_for(lambda: not s.processes("larkspin.exe"), what="larkspin.exe ended")
        records = started_by_double_click(s, tray_icon_point(tray, 1), tool + ".log")
        check(where + "a double click starts the program with its parameters intact",
              records and records[0]["args"] == split_args(parameter), records)


def started_by_double_click(s, point, log):
    """The records of the recorder at log once a double click at point has started it;
    [] when none could."""
    try:
        return double_click(s, point, lambda: read_log(log))
    except TimeoutError:
        return []


def tip_of(hint):
    """What the notification area shows of a hint: the text before the first "|", at most
    63 UTF-16 units, and never the first half of a pair without the second."""
    units = hint.split("|")[0].encode("utf-16-le")
    if len(units) > 126:
        units = units[:126]
        if 0xD800 <= int.from_bytes(units[-2:], "little") <= 0xDBFF:
            units = units[:-2]
    return units.decode("utf-16-le")


def split_args(parameter):
    """The parameter text as the C runtime splits it (blanks; double quotes group)."""
    args, cur, quoted, any_char = [], "", False, False
    for c in parameter:
        if c == '"':
            quoted = not quoted
            any_char = True
        elif c == " " and not quoted:
            if any_char:
                args.append(cur)
            cur, any_char = "", False
        else:
            cur += c
            any_char = True
    if any_char:
        args.append(cur)
    return args


def nimbeck_code_page_list():
    """A list saved in the Western code page with names that page holds: read as always."""
    nimbeck_entries("cp1252", "Büro", "wählen.exe", ["Werkzeugkästen", "Symbole für Ordner"],
                    ["Grüße aus dem Büro|mehr", "Café, Crème, Résumé"], '"Café résumé.txt" Straße')


def nimbeck_unicode_lists():
    for encoding in ("utf-8", "utf-16"):
        nimbeck_entries(encoding, "東京 データ", "😀 tool.exe", ["Ελληνικά", "Привет"],
                        ["Привет 東京 Ελληνικά 😀|more", "a" * 62 + "😀 beyond the tip"], '"Café résumé.txt" 東京 😀',
                        app_name="app שלום 😀")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wide", action="store_true", help="also the checks that need the wide calls")
    parser.add_argument("--shot", help="photograph the folder's menu into this file and stop")
    args = parser.parse_args()
    if args.shot:
        photograph_menu(os.path.abspath(args.shot))
        return 0
    scenarios = [keyboard_chooses_each_item, ("path_arguments", lambda: path_arguments(args.wide)),
                 nimbeck_code_page_list]
    if args.wide:
        scenarios.append(nimbeck_unicode_lists)
    return run_checks(scenarios)


if __name__ == "__main__":
    sys.exit(main())

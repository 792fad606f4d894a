"""Files a hostile user leaves for the programs, with the real programs under Wine.

- Devices by name and by nature: a folder holding whole shortcuts named COM1.lnk,
  LPT1.lnk and aux.lnk, a file NUL.txt and FIFOs made on the host (held open by this
  script, so that a read of them would wait for ever) is listed and drawn; choosing an
  ordinary item in it starts it; larkspin ends when another program takes the
  foreground. nimbeck with "C:\\COM1", "\\\\.\\COM1" and a held FIFO as IconFile stays up
  and shows its other icons. The banner's Bitmap "COM1" gives the error box, then the
  menu.
- Programs with damaged resource trees (copies of the icon library: a root claiming
  0xFFFF entries, a directory at 0x7FFFFFF0, a directory leading back to the root, a
  file cut in its resources) as nimbeck's icon files between good entries: nimbeck stays
  up and the good entries keep their icons. A folder of them listed by larkspin is drawn
  and larkspin ends cleanly.
- "sf:" shortcuts whose list section claims more than the list holds are refused by both
  programs (the shell took about 13 s over each); the time each took is printed."""
import os
import shutil
import struct
import sys
import time

from banner_test import KEY, error_box, menu_window
from nimbeck_test import BLUE, GREEN, RED, setup
from winebed import (answer_box, click, crop_rgb, grab, mouse_move, on_screen, read_log, run_checks, tray_icon_colours,
                     tray_window, wait_for, wait_records)


def on_screen_menus():
    return [w for w in on_screen("larkspin") if w[1] != "Larkspin"]


def menu_at(at):
    wins = [w for w in on_screen_menus() if (w[3], w[4]) == at]
    return wins[0] if wins else None


def caption_rows(s, menu):
    """The number of caption lines drawn in the menu: runs of rows holding dark or grey
    (disabled) pixels right of the banner and the icons (gaps of a few rows, as inside an
    "i", join)."""
    _, _, _, x, y, w, h = menu
    pixels = grab(s, menu, "menu")
    # The menu's frame (its top and bottom rows) is no caption.
    dark = [any(sum(c) < 500 for c in row[50:w - 4]) for row in pixels[3:h - 3]]
    lines, gap = 0, 99
    for is_dark in dark:
        if is_dark:
            if gap > 3:
                lines += 1
            gap = 0
        else:
            gap += 1
    return lines


def wait_drawn(s, menu, count, what):
    """Waits until the menu shows count caption lines (the menu's items are drawn)."""
    return wait_for(lambda: caption_rows(s, menu) == count, what=what + ": %d captions" % count)


def start_menu(s, program, argument, at, count, what):
    """Starts larkspin (program) with the argument at the pointer's place at and waits
    until its menu there shows count captions; returns the process and the menu."""
    mouse_move(*at)
    p = s.start(program, [argument])
    menu = wait_for(lambda: menu_at(at), what=what + ": the menu at the pointer")
    wait_drawn(s, menu, count, what)
    return p, menu


class HeldFifo:
    """A FIFO made on the host, held open for reading and writing by this script: a read
    of it finds no data and waits for some."""

    def __init__(self, path):
        os.mkfifo(path)
        self.fd = os.open(path, os.O_RDWR)

    def close(self):
        os.close(self.fd)


def write_shortcut(s, link, target):
    assert s.run(s.bin("tools/makeshortcut.exe"), [s.winpath(link), s.winpath(target)]) == 0, link
    with open(link, "rb") as f:
        return f.read()


# -- devices -----------------------------------------------------------------------
def device_folder(s):
    """The folder of devices' names and FIFOs, with an ordinary program that sorts first
    and ordinary files whose names only start like devices'. Returns the folder, the
    program's log, the number of items and the held FIFOs."""
    folder = s.mkdir("devices")
    target = os.path.join(folder, "console.txt")
    with open(target, "w") as f:
        f.write("x")
    whole = write_shortcut(s, os.path.join(folder, "com1x.lnk"), target)
    for name in ("COM1.lnk", "LPT1.lnk", "aux.lnk"):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(whole)
    for name in ("NUL.txt", "nul-notes.txt"):
        with open(os.path.join(folder, name), "w") as f:
            f.write("x")
    shutil.copy(s.bin("tests/e2e/recorder.exe"), os.path.join(folder, "0start.exe"))
    fifos = [HeldFifo(os.path.join(folder, name)) for name in ("fifo", "pipe.lnk")]
    # 0start.exe, aux, COM1, com1x, console.txt, fifo, LPT1, NUL.txt, nul-notes.txt, pipe
    return folder, os.path.join(folder, "0start.exe.log"), 10, fifos


def check_device_folder_listed_and_chosen(s):
    folder, log, count, fifos = device_folder(s)
    p, menu = start_menu(s, s.bin("menu/larkspin.exe"), s.winpath(folder), (200, 150), count, "the device folder")
    # The first item is the ordinary program: a click, once larkspin waits for input, starts it.
    s.wait_idle()
    _, _, _, x, y, w, h = menu
    click(1, x + w // 2, y + h // (2 * count))
    records = wait_records(log, what="the ordinary program started")
    assert len(records) == 1, records
    wait_for(lambda: not on_screen_menus(), what="the menu closed")
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(30) == 0
    for fifo in fifos:
        fifo.close()


def check_device_folder_ends_on_deactivation(s):
    folder, log, count, fifos = device_folder(s)
    p, _ = start_menu(s, s.bin("menu/larkspin.exe"), s.winpath(folder), (260, 180), count, "the device folder")
    g = s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(30) == 0, "larkspin did not end when another program took the foreground"
    g.wait(30)
    assert not read_log(log)
    for fifo in fifos:
        fifo.close()


def wait_colours(s, want, what):
    """Waits until the tray shows icons of the colours in want (None: an icon of another
    colour, drawn); returns them."""
    def seen():
        tray = tray_window()
        if tray is None:
            return None
        colours = tray_icon_colours(s, tray, len(want))
        background = crop_rgb(s.file("tray.png"), tray[3] + tray[5] - 4, tray[4] + tray[6] // 2, 1, 1)[0][0]
        for i, colour in enumerate(want):
            if colour is None:
                if colours[i] in (RED, BLUE, GREEN, background):
                    return None
            elif colours[i] != colour:
                return None
        return colours
    return wait_for(seen, what=what)


def check_nimbeck_device_icon_files(s):
    app = setup(s, "[Red]\r\nParameter=$APP\r\nIconFile=$APP\\red.ico\r\n"
                   "[Port]\r\nParameter=$APP\r\nIconFile=C:\\COM1\r\n"
                   "[Blue]\r\nParameter=$APP\r\nIconFile=$APP\\blue.ico\r\n"
                   "[Device]\r\nParameter=$APP\r\nIconFile=\\\\.\\COM1\r\n"
                   "[Fifo]\r\nParameter=$APP\r\nIconFile=$APP\\held.ico\r\n"
                   "[Green]\r\nParameter=$APP\r\nIconFile=$APP\\green.ico\r\n")
    fifo = HeldFifo(os.path.join(app, "held.ico"))
    p = s.start(os.path.join(app, "nimbeck.exe"))
    wait_colours(s, [RED, None, BLUE, None, None, GREEN], "the tray's icons, the devices' entries with their folder's")
    assert p.running()
    fifo.close()


def check_banner_bitmap_com1(s):
    folder = s.mkdir("items")
    for i in range(3):
        with open(os.path.join(folder, "item%d.txt" % i), "w") as f:
            f.write("x")
    s.reg_add(KEY, "Bitmap", "REG_SZ", "COM1")
    at = (300, 200)
    mouse_move(*at)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(folder)])
    box = wait_for(error_box, what="the Larkspin error box")
    reader = s.start(s.bin("tests/e2e/banner_boxtext.exe"))
    assert reader.wait(30) == 0
    assert reader.output().strip() == "Cannot open file COM1.", reader.output()
    answer_box(s, error_box, what="the error box")
    mouse_move(*at)
    menu = wait_for(menu_window, what="the menu after the box")
    wait_drawn(s, menu, 3, "the menu after the box")
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(30) == 0


# -- damaged programs ----------------------------------------------------------------
def u16(data, at):
    return struct.unpack_from("<H", data, at)[0]


def u32(data, at):
    return struct.unpack_from("<I", data, at)[0]


def damaged_programs(data):
    """Copies of a program with damaged resource trees, by name."""
    pe = u32(data, 0x3C)
    optional = pe + 24
    tree_address = u32(data, optional + (96 if u16(data, optional) == 0x10B else 112) + 16)
    sections = optional + u16(data, pe + 20)
    for i in range(u16(data, pe + 6)):
        at = sections + 40 * i
        address, raw_size, raw_offset = u32(data, at + 12), u32(data, at + 16), u32(data, at + 20)
        if address <= tree_address < address + raw_size:
            root, section_end = raw_offset + tree_address - address, raw_offset + raw_size
            break
    entries = [root + 16 + 8 * k for k in range(u16(data, root + 12) + u16(data, root + 14))]
    group = [e for e in entries if u32(data, e) == 14][0]

    def changed(at, fmt, value):
        b = bytearray(data)
        struct.pack_into(fmt, b, at, value)
        return bytes(b)
    return {
        "count": changed(root + 14, "<H", 0xFFFF),
        "far": changed(group + 4, "<I", 0x80000000 | 0x7FFFFFF0),
        "loop": changed(group + 4, "<I", 0x80000000),
        "cut": data[:section_end - 1],
    }


def check_nimbeck_damaged_programs(s):
    app = setup(s, "[Red]\r\nParameter=$APP\r\nIconFile=$APP\\red.ico\r\n"
                   "[Count]\r\nParameter=$APP\r\nIconFile=$APP\\count.dll\r\nIconIndex=-101\r\n"
                   "[Far]\r\nParameter=$APP\r\nIconFile=$APP\\far.exe\r\n"
                   "[Blue]\r\nParameter=$APP\r\nIconFile=$APP\\blue.ico\r\n"
                   "[Loop]\r\nParameter=$APP\r\nIconFile=$APP\\loop.txt\r\nIconIndex=2\r\n"
                   "[Cut]\r\nParameter=$APP\r\nIconFile=$APP\\cut.dll\r\n"
                   "[Library]\r\nParameter=$APP\r\nIconFile=$APP\\trayicons.dll\r\nIconIndex=-205\r\n"
                   "[Green]\r\nParameter=$APP\r\nIconFile=$APP\\green.ico\r\n")
    with open(s.bin("tests/tray/trayicons.dll"), "rb") as f:
        library = f.read()
    shutil.copy(s.bin("tests/tray/trayicons.dll"), app)
    names = {"count": "count.dll", "far": "far.exe", "loop": "loop.txt", "cut": "cut.dll"}
    for kind, data in damaged_programs(library).items():
        with open(os.path.join(app, names[kind]), "wb") as f:
            f.write(data)
    p = s.start(os.path.join(app, "nimbeck.exe"))
    wait_colours(s, [RED, None, None, BLUE, None, None, BLUE, GREEN], "the good icons around the damaged programs")
    assert p.running()


def check_larkspin_lists_damaged_programs(s):
    folder = s.mkdir("programs")
    with open(s.bin("tests/tray/trayicons.dll"), "rb") as f:
        library = f.read()
    for kind, data in damaged_programs(library).items():
        # A ".dll" is a system file, which the menu leaves out.
        for extension in (".exe", ".ico"):
            with open(os.path.join(folder, kind + extension), "wb") as f:
                f.write(data)
    p, _ = start_menu(s, s.bin("menu/larkspin.exe"), s.winpath(folder), (220, 160), 8, "the damaged programs")
    s.start(s.bin("tests/e2e/grabfocus.exe"))
    assert p.wait(30) == 0


# -- sf: shortcuts with oversized list sections ----------------------------------------
def oversized(whole):
    """The shortcut with its list section claiming up to 64 bytes more than its list."""
    size = u16(whole, 76)
    extra = min(64, len(whole) - 78 - size)
    assert extra > 8, len(whole)
    b = bytearray(whole)
    struct.pack_into("<H", b, 76, size + extra)
    return bytes(b)


def check_sf_oversized_section(s):
    app = setup(s, "[Red]\r\nParameter=$APP\r\nIconFile=$APP\\red.ico\r\n"
                   "[Big]\r\nParameter=sf:big.lnk\r\nIconFile=$APP\\blue.ico\r\n"
                   "[Whole]\r\nParameter=sf:whole.lnk\r\nIconFile=$APP\\green.ico\r\n")
    target = os.path.join(app, "target")
    os.makedirs(target)
    for i in range(3):
        with open(os.path.join(target, "t%d.txt" % i), "w") as f:
            f.write("x")
    links = os.path.join(app, "sflinks")
    os.makedirs(links)
    whole = write_shortcut(s, os.path.join(links, "whole.lnk"), target)
    with open(os.path.join(links, "big.lnk"), "wb") as f:
        f.write(oversized(whole))

    started = time.time()
    p = s.start(os.path.join(app, "nimbeck.exe"))
    wait_colours(s, [RED, GREEN], "the tray without the oversized shortcut's entry")
    print("     nimbeck: tray icons after %.2f s" % (time.time() - started))
    # Done with its list: no icon comes after these.
    s.wait_idle()
    colours = tray_icon_colours(s, tray_window(), 3)
    assert colours[2] not in (RED, BLUE, GREEN), colours
    assert p.running()

    # larkspin beside it, with the same sflinks folder.
    program = os.path.join(app, "larkspin_real.exe")
    shutil.copy(s.bin("menu/larkspin.exe"), program)
    for i, (name, rows) in enumerate((("big.lnk", 1), ("whole.lnk", 3))):
        started = time.time()
        q, menu = start_menu(s, program, "sf:" + name, (300 + 40 * i, 300 + 40 * i), rows, "sf:" + name)
        print("     larkspin sf:%s: %d item(s) drawn after %.2f s" % (name, rows, time.time() - started))
        if rows == 1:
            assert menu[6] < 40, menu  # the one item "(Leer)"
        s.start(s.bin("tests/e2e/grabfocus.exe"))
        assert q.wait(30) == 0


def main():
    checks = [check_device_folder_listed_and_chosen, check_device_folder_ends_on_deactivation,
              check_nimbeck_device_icon_files, check_banner_bitmap_com1, check_nimbeck_damaged_programs,
              check_larkspin_lists_damaged_programs, check_sf_oversized_section]
    return run_checks(checks, session="hostile_files_")


if __name__ == "__main__":
    sys.exit(main())

"""larkspin.exe end to end under Wine: typing a whole name in a menu of thousands of
entries opens that entry, however long the selection takes to get there.

A folder of item00000.txt, item00001.txt, ... is the top level; ".txt" files open with a
recorder copy, whose log says which file the shell was asked to open. The keys come as a
user types them (xdotool, a key every 150 ms): the name, then Return. Exactly one file
must open, and it must be the one whose name was typed; a name that no entry has opens
nothing.

--count N runs one size only; --name TEXT types TEXT (without ".txt") instead of the
last entry's name."""
import ntpath
import os
import shutil
import sys

from winebed import (check, keys, mouse_move, never, on_screen, read_log, run_checks, wait_for, wait_records,
                     wait_window)

AT = (300, 120)  # where the pointer stands when larkspin starts
SIZES = (3000, 10000)


def reg_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def open_txt_with_recorder(s):
    """".txt" files open with a recorder copy; its log says which file was opened."""
    opener = os.path.join(s.mkdir("opener"), "opener.exe")
    shutil.copy(s.bin("tests/e2e/recorder.exe"), opener)
    command = '"%s" "%%1"' % s.winpath(opener)
    path = s.file("txt.reg")
    lines = ["[HKEY_CLASSES_ROOT\\.txt]", "@=\"larktest.txt\"", "",
             "[HKEY_CLASSES_ROOT\\larktest.txt\\shell\\open\\command]", "@=" + reg_text(command)]
    with open(path, "w", encoding="utf-16") as f:
        f.write("Windows Registry Editor Version 5.00\r\n\r\n" + "\r\n".join(lines) + "\r\n")
    if s.run("reg", ["import", s.winpath(path)]) != 0:
        raise RuntimeError("reg import failed")
    return opener + ".log"


def fixture(s, count):
    top = s.mkdir("items%d" % count)
    for k in range(count):
        open(os.path.join(top, "item%05d.txt" % k), "w").close()
    return top


def opened(log):
    """The names of the files the recorder was asked to open, in order."""
    return [ntpath.basename(r["args"][0]) if r["args"] else "" for r in read_log(log)]


def start(s, top):
    """larkspin on top, once its menu waits for input."""
    # A menu taller than the screen is moved up onto it: the pointer stays on it.
    mouse_move(*AT)
    p = s.start(s.bin("menu/larkspin.exe"), [s.winpath(top)])
    wait_window("the menu", timeout=300, class_contains="larkspin", on_screen=True)
    s.wait_idle(timeout=300)
    return p


def finish(s, p, log, count):
    """Once count files have opened and whatever the keys set going has ended: the
    files opened; larkspin ends when another program takes activation."""
    wait_records(log, count, what="%d file(s) opened" % count, timeout=300)
    s.wait_idle(timeout=120)
    wait_for(lambda: not on_screen("larkspin"), what="the menu closed")
    s.start(s.bin("tests/e2e/grabfocus.exe")).wait(20)
    assert p.wait(20) == 0
    return opened(log)


def check_typed_names(s, count, name=None):
    log = open_txt_with_recorder(s)
    top = fixture(s, count)
    name = name or "item%05d" % (count - 1)
    p = start(s, top)
    keys(*list(name), "Return")
    files = finish(s, p, log, 1)
    check("%d items: typing %s opens %s.txt" % (count, name, name), files == [name + ".txt"], files)
    if count != SIZES[0]:
        return
    # A name that no item has: Return opens nothing, the menu stays; Down moves on from
    # the item the name's start selected, and Return opens that one.
    p = start(s, top)
    keys(*list("item0299x"), "Return")
    s.wait_idle()
    check("%d items: Return after item0299x opens nothing" % count,
          never(lambda: read_log(log)[1:], 2) is None and on_screen("larkspin"), opened(log))
    keys("Down", "Return")
    files = finish(s, p, log, 2)
    check("%d items: then Down and Return open item02991.txt" % count, files[1:] == ["item02991.txt"], files)


def main():
    args = sys.argv[1:]
    sizes = [int(args[args.index("--count") + 1])] if "--count" in args else SIZES
    name = args[args.index("--name") + 1] if "--name" in args else None
    checks = [("items%d" % count, lambda s, count=count: check_typed_names(s, count, name)) for count in sizes]
    return run_checks(checks, session="larkspin_bigtyping_")


if __name__ == "__main__":
    sys.exit(main())

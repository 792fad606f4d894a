"""nimbeck's UTF-8 list files, end to end: read right whatever the temporary folder is
(here a file), nothing ever made in the temporary folder while a list is read (an
inotify watch on it, nimbeck killed while it reads a 15 MB list, then left to start),
and a UTF-8 list beyond the 16 MB that nimbeck reads said so in a box captioned
nimbeck."""
import ctypes
import ctypes.util
import os
import struct
import sys

from nimbeck_test import setup, start
from winebed import (answer_box, mouse_move, run_checks, tray_icon_point, tray_window, visible_windows, wait_for,
                     wait_tooltip, wait_window)

HINT = "Grüße"
BOUND = 16 << 20


def utf8_list(s, app, size=0):
    """nimbeck.lst in UTF-8 without byte order mark: one entry (the app folder) with the
    hint HINT, padded with comment lines to size bytes."""
    text = ("[Büro]\r\nParameter=%s\r\nHint=%s\r\n" % (s.winpath(app), HINT)).encode("utf-8")
    line = b"; " + b"x" * 1000 + b"\r\n"
    chunks = [text]
    size_now = len(text)
    while size_now + len(line) <= size:
        chunks.append(line)
        size_now += len(line)
    chunks.append(b"\n" * max(0, size - size_now))
    with open(os.path.join(app, "nimbeck.lst"), "wb") as f:
        f.write(b"".join(chunks))


def set_temporary_folder(s, windows_path):
    """TEMP and TMP of the programs the session starts from now on; what cmd sees."""
    for name in ("TEMP", "TMP"):
        s.reg_add(r"HKCU\Environment", name, "REG_SZ", windows_path)
    p = s.start("cmd", ["/c", "echo", "%TEMP%"])
    p.wait(60)
    return p.output().strip()


class CreationWatch:
    """Every name created in or moved into a folder from now on (inotify)."""

    IN_MOVED_TO, IN_CREATE, IN_NONBLOCK = 0x80, 0x100, 0o4000

    def __init__(self, folder):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.fd = self.libc.inotify_init1(self.IN_NONBLOCK)
        if self.fd < 0 or self.libc.inotify_add_watch(self.fd, folder.encode(),
                                                        self.IN_CREATE | self.IN_MOVED_TO) < 0:
            raise OSError(ctypes.get_errno(), "inotify on " + folder)
        self.names = []

    def created(self):
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return self.names
            pos = 0
            while pos + 16 <= len(data):
                _, _, _, length = struct.unpack_from("iIII", data, pos)
                self.names.append(data[pos + 16:pos + 16 + length].rstrip(b"\0").decode(errors="replace"))
                pos += 16 + length

    def close(self):
        os.close(self.fd)


def tooltip(s, app, tray):
    """The tooltip of the first icon, as the pointer resting on it shows it."""
    return wait_tooltip(s, os.path.join(app, "tiptext.exe"), tray_icon_point(tray, 0))


def list_open(p, app):
    """True while the program has the list file open."""
    path = os.path.realpath(os.path.join(app, "nimbeck.lst"))
    try:
        fds = os.listdir("/proc/%d/fd" % p.popen.pid)
    except OSError:
        return False
    for fd in fds:
        try:
            if os.readlink("/proc/%d/fd/%s" % (p.popen.pid, fd)) == path:
                return True
        except OSError:
            pass
    return False


def temp_is_a_file(s):
    """A UTF-8 list's hint "Grüße" shows as that tooltip with TEMP naming a file."""
    app = setup(s, "")
    utf8_list(s, app)
    with open(s.drive_c("tempfile"), "w") as f:
        f.write("x")
    seen = set_temporary_folder(s, r"C:\tempfile")
    assert seen == r"C:\tempfile", "cmd's TEMP is %r" % seen
    mouse_move(700, 600)
    p, tray = start(s, app)
    tips = tooltip(s, app, tray)
    assert tips == [HINT], "the tooltip is %r" % tips
    assert p.running(), "nimbeck ended"


def nothing_made_in_temp(s):
    """nimbeck killed again and again while it reads a 15 MB UTF-8 list, then left to
    start: not one file is ever made in the temporary folder."""
    app = setup(s, "")
    utf8_list(s, app, 15 << 20)
    temp = s.drive_c("watched")
    os.makedirs(temp)
    assert set_temporary_folder(s, r"C:\watched") == r"C:\watched"
    watch = CreationWatch(temp)
    try:
        for attempt in range(5):
            p = s.start(os.path.join(app, "nimbeck.exe"))
            wait_for(lambda: list_open(p, app) or not p.running(), what="nimbeck reading its list")
            p.popen.kill()
            p.wait(30)
        mouse_move(700, 600)
        p, tray = start(s, app)
        tips = tooltip(s, app, tray)
        assert tips == [HINT], "the tooltip is %r" % tips
        assert watch.created() == [], "made in the temporary folder: %r" % watch.created()
        assert os.listdir(temp) == [], "left in the temporary folder: %r" % os.listdir(temp)
    finally:
        watch.close()


def too_large_said_so(s):
    """A UTF-8 list one byte beyond 16 MB: a box captioned nimbeck says it can't be read
    and why; after it nimbeck ends, having no entry."""
    app = setup(s, "")
    utf8_list(s, app, BOUND + 1)
    p = s.start(os.path.join(app, "nimbeck.exe"))
    box = wait_window("the box", name="nimbeck")
    reader = s.start(s.bin("tests/e2e/banner_boxtext.exe"), ["nimbeck"])
    assert reader.wait(30) == 0, "no message box captioned nimbeck"
    text = reader.output().strip()
    assert text.startswith("Cannot read file Z:\\") and text.endswith(
        "\\nimbeck.lst as UTF-8: it is larger than 16 MB."), "the box says %r" % text
    answer_box(s, lambda: visible_windows(name="nimbeck"), what="the box")
    assert p.wait(30) == 0, "nimbeck did not end"
    assert tray_window() is None, "an icon shows"


def main():
    return run_checks([temp_is_a_file, nothing_made_in_temp, too_large_said_so], session="nimbeck_list_")


if __name__ == "__main__":
    sys.exit(main())

"""Two monitors side by side: the hidden forms of nimbeck and larkspin lie beyond the
right edge of the whole desktop, are tool windows, and the monitor to the right of the
primary one shows nothing of either program but larkspin's menu.

The display is a private Xvfb screen twice as wide (2560 x 1024) split into two
monitors of 1280 x 1024 with RandR monitors (xrandr --setmonitor). The X server reports
them through Xinerama, and Wine's X11 driver reads the Xinerama layout when it is told
not to use XRandR (HKCU\\Software\\Wine\\X11 Driver, UseXRandR=N); with XRandR it
would see the one output of Xvfb as a single monitor."""
import os
import subprocess
import sys

from winebed import (CONVERT, Session, check, keys, mouse_move, nimbeck_folder, run_checks, screenshot, top_windows, visible_windows,
                     wait_window)

WIDTH, HEIGHT = 2560, 1024
PRIMARY = (0, 0, 1280, 1024)
SECOND = (1280, 0, 2560, 1024)

class WideDisplay:
    """A private Xvfb of WIDTH x HEIGHT with a monitor layout of two monitors."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                      "%dx%dx24" % (WIDTH, HEIGHT), "-noreset", "-nolisten", "tcp"],
                                     pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        self.old = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = ":" + number.decode().strip()
        for name, (left, top, right, bottom), output in (("LEFT", PRIMARY, "screen"), ("RIGHT", SECOND, "none")):
            subprocess.run(["xrandr", "--setmonitor", name, "%d/338x%d/270+%d+%d" % (right - left, bottom - top,
                                                                                     left, top), output],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exc):
        self.xvfb.terminate()
        self.xvfb.wait(10)
        if self.old is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self.old


def deskinfo(s):
    p = s.start(s.bin("tests/e2e/deskinfo.exe"))
    p.wait(30)
    info = {"monitor": [], "virtual": [], "form": []}
    for line in p.output().splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            info[key].append(value.split(","))
    return info


def overlaps(window, area):
    _, _, _, x, y, w, h = window
    return x < area[2] and x + w > area[0] and y < area[3] and y + h > area[1]


def blank_except(png, area, hole):
    """True when the area of the screenshot is all black (the bare X root) outside hole."""
    left, top, right, bottom = area
    hx, hy, hw, hh = hole
    out = subprocess.run([CONVERT, png, "-fill", "black", "-draw",
                          "rectangle %d,%d %d,%d" % (hx, hy, hx + hw - 1, hy + hh - 1),
                          "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage",
                          "-format", "%[max]", "info:"], check=True, capture_output=True, text=True).stdout
    return float(out.strip() or "1") == 0.0


def check_two_monitors():
    with WideDisplay(), Session("monitors") as s:
        s.reg_add(r"HKCU\Software\Wine\X11 Driver", "UseXRandR", "REG_SZ", "N")
        # The display driver reads the layout when the session's services start.
        s.restart_server()
        info = deskinfo(s)
        monitors = sorted(tuple(int(v) for v in m) for m in info["monitor"])
        check("Windows sees two monitors, the primary one on the left",
              monitors == [PRIMARY + (1,), SECOND + (0,)], info["monitor"])
        check("the virtual desktop spans both", info["virtual"] == [["0", "0", str(WIDTH), str(HEIGHT)]],
              info["virtual"])

        app = nimbeck_folder(s, "[Red]\r\nParameter=$APP\r\nIconFile=$APP\\red.ico\r\n")
        mouse_move(700, 600)
        nimbeck = s.start(os.path.join(app, "nimbeck.exe"))
        wait_window("tray window", name="Wine System Tray")

        # larkspin started with the pointer on the second monitor: its menu comes up there.
        point = (1700, 300)
        mouse_move(*point)
        s.start(s.bin("menu/larkspin.exe"), [s.winpath(app)])
        menu = wait_window("larkspin's menu on the second monitor", class_contains="larkspin", at=point)
        # Both programs have made and placed what they show.
        s.wait_idle()

        forms = {f[0]: f for f in deskinfo(s)["form"]}
        for caption in ("nimbeckmainform", "Larkspin"):
            form = forms.get(caption)
            check(caption + ": shown, 10 pixels beyond the whole desktop's right edge",
                  form is not None and int(form[1]) == WIDTH + 10 and form[7] == "1", form)
            check(caption + ": a tool window, not an application window",
                  form is not None and form[5] == "1" and form[6] == "0", form)

        mapped = visible_windows()
        on_second = [w for w in mapped if overlaps(w, SECOND)]
        check("the second monitor holds no window but larkspin's menu", on_second == [menu], on_second)
        ours = [w for w in top_windows() if w[2].lower() in ("larkspin.exe", "nimbeck.exe") and w[1] in
                ("nimbeckmainform", "Larkspin") and w[5] > 1]
        # What the X side tells a window manager: keep them out of the task bar, the
        # pager and the window switcher.
        for w in ours:
            state = subprocess.run(["xprop", "-id", w[0], "_NET_WM_STATE"], capture_output=True, text=True).stdout
            check(w[1] + ": skips the task bar and the window switcher",
                  "_NET_WM_STATE_SKIP_TASKBAR" in state and "_NET_WM_STATE_SKIP_SWITCHER" in state, state.strip())
        check("the forms' X windows lie beyond both monitors",
              len(ours) == 2 and all(w[3] >= WIDTH for w in ours), ours)
        shot = screenshot(s.file("desktop.png"))
        check("on the second monitor nothing else shows: bare background around the menu",
              blank_except(shot, SECOND, menu[3:7]), menu)

        keys("Escape")
        s.start(s.bin("tests/e2e/grabfocus.exe")).wait(20)
        check("nimbeck runs on", nimbeck.running())


def main():
    return run_checks([check_two_monitors])


if __name__ == "__main__":
    sys.exit(main())

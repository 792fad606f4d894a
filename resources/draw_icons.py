#!/usr/bin/env python3
"""Draws the program icons: larkspin.ico (a folder with its popup menu in front, the menu
carrying the red side banner) and nimbeck.ico (a task bar with tray icons and the small
menu of one of them above it).

Each icon holds the sizes 16, 20, 24, 32 and 48 pixels as 32-bit images with an alpha
channel (and the AND mask that older systems use), and 256 pixels as a PNG image. The
pictures are drawn on a grid of 16 units; every edge is put on a whole pixel at each
size, so that the small sizes stay crisp, and only rounded corners and slanted edges
are smoothed.

Pure Python 3, no packages. Usage:
    python3 draw_icons.py OUTDIR              writes OUTDIR/larkspin.ico, OUTDIR/nimbeck.ico
    python3 draw_icons.py OUTDIR --png        also a PNG of every size, to look at
"""
import math
import os
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 48, 256)
GRID = 16.0
SAMPLES = 4  # per pixel and axis, for the smoothed edges

# Colours (red, green, blue).
BANNER_RED = (192, 0, 0)  # the red of larkspin's built-in banner
WHITE = (255, 255, 255)
PAPER = (250, 250, 250)
FRAME = (96, 96, 96)
TEXT = (64, 64, 64)
HIGHLIGHT = (0, 84, 166)
FOLDER = (236, 184, 80)
FOLDER_DARK = (176, 128, 40)
FOLDER_TAB = (214, 160, 60)
BAR = (44, 62, 88)
BAR_EDGE = (90, 112, 142)
GREEN = (40, 160, 64)
BLUE = (48, 120, 216)


class Canvas:
    """A square RGBA picture of size x size pixels; shapes are given in grid units."""

    def __init__(self, size):
        self.size = size
        self.scale = size / GRID
        self.pixels = [[(0, 0, 0, 0.0)] * size for _ in range(size)]  # (r, g, b, alpha 0..1)

    def px(self, v):
        """A grid coordinate put on the nearest pixel edge."""
        return int(math.floor(v * self.scale + 0.5))

    def blend(self, x, y, rgb, cover):
        if cover <= 0 or not (0 <= x < self.size and 0 <= y < self.size):
            return
        r0, g0, b0, a0 = self.pixels[y][x]
        a = cover + a0 * (1 - cover)
        if a <= 0:
            return
        mix = [(c * cover + c0 * a0 * (1 - cover)) / a for c, c0 in zip(rgb, (r0, g0, b0))]
        self.pixels[y][x] = (mix[0], mix[1], mix[2], a)

    def rect(self, x0, y0, x1, y1, rgb, min_px=1):
        """A filled rectangle; at least min_px pixels wide and high."""
        l, t, r, b = self.px(x0), self.px(y0), self.px(x1), self.px(y1)
        r = max(r, l + min_px)
        b = max(b, t + min_px)
        for y in range(t, b):
            for x in range(l, r):
                self.blend(x, y, rgb, 1.0)

    def rrect(self, x0, y0, x1, y1, radius, rgb):
        """A filled rectangle with rounded corners (radius in grid units)."""
        l, t, r, b = self.px(x0), self.px(y0), self.px(x1), self.px(y1)
        rad = radius * self.scale
        if rad < 0.75:
            self.rect(x0, y0, x1, y1, rgb)
            return
        for y in range(t, b):
            for x in range(l, r):
                near_x = x < l + rad or x + 1 > r - rad
                near_y = y < t + rad or y + 1 > b - rad
                if not (near_x and near_y):
                    self.blend(x, y, rgb, 1.0)
                    continue
                cx = l + rad if x < l + rad else r - rad
                cy = t + rad if y < t + rad else b - rad
                inside = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        dx = x + (sx + 0.5) / SAMPLES - cx
                        dy = y + (sy + 0.5) / SAMPLES - cy
                        if (x < l + rad) == (dx < 0) and (y < t + rad) == (dy < 0):
                            inside += dx * dx + dy * dy <= rad * rad
                        else:
                            inside += 1
                self.blend(x, y, rgb, inside / (SAMPLES * SAMPLES))

    def framed(self, x0, y0, x1, y1, radius, edge, fill):
        """A rounded rectangle with a one-unit-thin edge (one pixel at the small sizes)."""
        self.rrect(x0, y0, x1, y1, radius, edge)
        inset = max(1, int(round(self.scale * 0.75))) / self.scale
        self.rrect(x0 + inset, y0 + inset, x1 - inset, y1 - inset, max(0.0, radius - inset), fill)

    def polygon(self, points, rgb):
        """A filled polygon with smoothed edges (points in grid units)."""
        pts = [(x * self.scale, y * self.scale) for x, y in points]
        l = int(min(p[0] for p in pts))
        r = int(max(p[0] for p in pts)) + 1
        t = int(min(p[1] for p in pts))
        b = int(max(p[1] for p in pts)) + 1
        for y in range(t, b):
            for x in range(l, r):
                inside = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        inside += _inside(pts, x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                self.blend(x, y, rgb, inside / (SAMPLES * SAMPLES))

    def rgba_rows(self):
        """Rows top-down of (r, g, b, a) bytes."""
        rows = []
        for row in self.pixels:
            rows.append([(int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))) for r, g, b, a in row])
        return rows


def _inside(pts, x, y):
    result = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def draw_larkspin(c):
    # The folder, behind and to the left.
    c.rrect(0, 1.5, 6.5, 4.5, 1, FOLDER_DARK)
    c.rrect(1, 2.5, 5.5, 4.5, 0.5, FOLDER_TAB)
    c.framed(0, 3.5, 12.5, 12.5, 1, FOLDER_DARK, FOLDER)
    # Its popup menu in front: the red banner down the left, items to the right, one
    # of them highlighted (with the arrow of a submenu where there is room for it).
    c.rect(6, 5.5, 16, 16, FRAME)
    c.rect(7, 6.5, 15, 15, PAPER)
    c.rect(7, 6.5, 9, 15, BANNER_RED)
    c.rect(10, 8, 14, 9, TEXT)
    c.rect(9.5, 10, 15, 12, HIGHLIGHT)
    if c.size >= 32:
        c.rect(10, 10.5, 12.5, 11.5, WHITE)
        c.polygon([(13.0, 10.3), (14.4, 11.0), (13.0, 11.7)], WHITE)
    c.rect(10, 13, 13, 14, TEXT)


def draw_nimbeck(c):
    # The task bar along the bottom, with the tray's icons at its right.
    c.rrect(0, 10, 16, 16, 1, BAR_EDGE)
    c.rrect(0, 11, 16, 16, 1, BAR)
    c.rect(2, 12, 5, 15, GREEN)
    c.rect(6.5, 12, 9.5, 15, BANNER_RED)
    c.rect(11, 12, 14, 15, BLUE)
    # The menu of the red icon above it: two items, the lower one the default (bold).
    c.rect(4, 1, 15, 10, FRAME)
    c.rect(5, 2, 14, 9, PAPER)
    c.rect(6, 3, 12, 4, TEXT)
    c.rect(6, 6, 13, 8, TEXT)
    c.polygon([(6.5, 10), (9.5, 10), (8.0, 11.5)], FRAME)


ICONS = {"larkspin": draw_larkspin, "nimbeck": draw_nimbeck}


def dib_image(rows):
    """A 32-bit image as an icon stores it: header (height doubled for the mask), BGRA
    rows bottom-up, then the AND mask (1 where the picture is transparent)."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + bytes(pixels) + bytes(mask)


def png_image(rows):
    size = len(rows)
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for px in row:
            raw += bytes(px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8 bits, RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


def icon_file(images):
    """images: (size, bytes) pairs."""
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, img in images:
        dim = 0 if size >= 256 else size
        data += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    return data + b"".join(img for _, img in images)


def render(name, size):
    canvas = Canvas(size)
    ICONS[name](canvas)
    return canvas.rgba_rows()


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    out = sys.argv[1]
    previews = "--png" in sys.argv[2:]
    os.makedirs(out, exist_ok=True)
    for name in ICONS:
        images = []
        for size in SIZES:
            rows = render(name, size)
            images.append((size, png_image(rows) if size >= 256 else dib_image(rows)))
            if previews:
                with open(os.path.join(out, "%s-%d.png" % (name, size)), "wb") as f:
                    f.write(png_image(rows))
        with open(os.path.join(out, name + ".ico"), "wb") as f:
            f.write(icon_file(images))


if __name__ == "__main__":
    main()

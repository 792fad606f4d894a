#!/usr/bin/env python3
"""Draws lkbitmap.bmp, larkspin's built-in banner picture.

25 x 140 pixels, 24 bits per pixel, uncompressed, rows bottom-up. White at the top;
below it the white turns into red RGB(192, 0, 0) in a grid of 5 x 5-pixel squares, the
right-hand side sooner than the left, so that the whole width is red from about the
57th row; on the red, "Larkspin" runs from bottom to top in white bold italic serif.

Needs Python 3 and ImageMagick's convert (for the lettering) with a bold italic serif
font. Usage: python3 draw_lkbitmap.py [output.bmp] (default: lkbitmap.bmp beside it).
"""
import os
import struct
import subprocess
import sys

WIDTH, HEIGHT = 25, 140
SQUARE = 5
RED = (192, 0, 0)
WHITE = (255, 255, 255)
CONVERT = "/usr/bin/convert"
FONTS = ["/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf", "DejaVu-Serif-Bold-Italic"]
TEXT = "Larkspin"
POINTSIZE = 17
TEXT_BOTTOM = 4  # pixels between the text's start and the picture's bottom edge


def redness(square_row, square_col):
    """How far (0 white .. 1 red) the square at (row, column) of 5 x 5 squares has turned.

    Each column of squares starts turning a little lower than the one to its right and
    takes five squares to turn; the leftmost column is red from square row 11 (pixel
    row 55) on."""
    start = 1.0 + (4 - square_col) * 1.25
    t = (square_row - start) / 5.0
    return min(1.0, max(0.0, t))


def base_picture():
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            t = redness(y // SQUARE, x // SQUARE)
            # Quarter steps keep the squares visibly apart.
            t = round(t * 4) / 4
            row.append(tuple(round(w + (r - w) * t) for w, r in zip(WHITE, RED)))
        rows.append(row)
    return rows


def lettering():
    """Coverage (0..255) of the white text, HEIGHT rows of WIDTH values, top-down."""
    font = next((f for f in FONTS if not f.startswith("/") or os.path.exists(f)), FONTS[-1])
    # Written left to right on a lying canvas, then turned a quarter to the left, so that
    # the text runs from bottom to top.
    cmd = [CONVERT, "-size", "%dx%d" % (HEIGHT, WIDTH), "xc:black", "-font", font, "-pointsize",
           str(POINTSIZE), "-fill", "white", "-gravity", "West", "-annotate", "+%d+0" % TEXT_BOTTOM, TEXT,
           "-rotate", "-90", "-depth", "8", "gray:-"]
    raw = subprocess.run(cmd, check=True, capture_output=True).stdout
    if len(raw) != WIDTH * HEIGHT:
        raise SystemExit("unexpected lettering size %d" % len(raw))
    return [list(raw[y * WIDTH:(y + 1) * WIDTH]) for y in range(HEIGHT)]


def write_bmp(path, rows):
    stride = (WIDTH * 3 + 3) & ~3
    image_size = stride * HEIGHT
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, image_size, 2834, 2834, 0, 0)
    data = bytearray()
    for row in reversed(rows):  # bottom-up
        for r, g, b in row:
            data += bytes((b, g, r))
        data += b"\0" * (stride - WIDTH * 3)
    with open(path, "wb") as f:
        f.write(header + info + data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                             "lkbitmap.bmp")
    rows = base_picture()
    text = lettering()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            a = text[y][x] / 255.0
            if a > 0:
                rows[y][x] = tuple(round(c + (255 - c) * a) for c in rows[y][x])
    if rows[0][0] != WHITE:
        raise SystemExit("the top-left pixel must be white")
    write_bmp(out, rows)


if __name__ == "__main__":
    main()

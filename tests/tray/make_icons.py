"""Writes solid-colour icon files (16x16 and 32x32, 32 bits per pixel) for the tray
tests: make_icons.py OUTDIR name=RRGGBB ..."""
import os
import struct
import sys


def image(size, rgb):
    r, g, b = rgb
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytes([b, g, r, 255]) * (size * size)
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)
    return header + pixels + mask


def icon(rgb):
    sizes = (16, 32)
    images = [image(s, rgb) for s in sizes]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, img in zip(sizes, images):
        data += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    return data + b"".join(images)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for arg in sys.argv[2:]:
        name, hexrgb = arg.split("=")
        rgb = tuple(int(hexrgb[i:i + 2], 16) for i in (0, 2, 4))
        with open(os.path.join(out, name + ".ico"), "wb") as f:
            f.write(icon(rgb))


if __name__ == "__main__":
    main()

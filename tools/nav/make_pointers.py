#!/usr/bin/env python3
"""Writes the map's position pointers to data/MAPPOINTERS: pointer.bmp (a
round marker shown while standing still) and pointer0.bmp ... pointer350.bmp
(an arrow heading 0, 10, ... 350 degrees, 0 north, clockwise). 32 x 32 pixels,
24-bit BMP, magenta (the key colour) where the map shows through.

Usage: tools/nav/make_pointers.py [output folder]
       tools/nav/make_pointers.py --help
"""
import math
import os
import struct
import sys

SIZE = 32
KEY = (255, 0, 255)
FILL = (30, 110, 240)
EDGE = (255, 255, 255)


def bmp_bytes(pixels):
    row_bytes = (SIZE * 3 + 3) & ~3
    image = bytearray()
    for y in range(SIZE - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(SIZE):
            r, g, b = pixels[y][x]
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        image += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    return header + info + bytes(image)


def inside_polygon(x, y, poly):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def arrow(degrees):
    # An arrow pointing up, turned clockwise by the heading.
    shape = [(0, -14), (10, 12), (0, 6), (-10, 12)]
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    poly = [(16 + x * c - y * s, 16 + x * s + y * c) for x, y in shape]
    pixels = [[KEY] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            cx, cy = x + 0.5, y + 0.5
            if inside_polygon(cx, cy, poly):
                # A white rim: any neighbour outside the arrow.
                rim = any(not inside_polygon(cx + dx, cy + dy, poly)
                          for dx, dy in ((1.5, 0), (-1.5, 0), (0, 1.5), (0, -1.5)))
                pixels[y][x] = EDGE if rim else FILL
    return pixels


def still():
    pixels = [[KEY] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
            if d <= 9:
                pixels[y][x] = FILL if d <= 7.5 else EDGE
    return pixels


def main():
    if sys.argv[1:2] in (["--help"], ["-h"]):
        print(__doc__.strip())
        return
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "MAPPOINTERS")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "pointer.bmp"), "wb") as f:
        f.write(bmp_bytes(still()))
    for a in range(0, 360, 10):
        with open(os.path.join(out, "pointer%d.bmp" % a), "wb") as f:
            f.write(bmp_bytes(arrow(a)))


if __name__ == "__main__":
    main()

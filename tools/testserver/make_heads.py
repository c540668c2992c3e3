#!/usr/bin/env python3
"""Writes the head images the local server's fixture players wear: images/heads/<user id>.png.

Each is a 96 x 96 avatar drawn here from circles and an ellipse (a head and shoulders on a coloured disc, its hue
taken from the user id), written with the standard library's zlib, so no picture from elsewhere is involved.
Run it again after adding a player to the fixtures: python3 tools/testserver/make_heads.py 10001 10002 ...
"""
import colorsys
import os
import struct
import sys
import zlib

SIZE = 96


def png(pixels):
    """Encodes rows of (r, g, b, a) tuples as an RGBA PNG."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def coverage(x, y, inside):
    """Share of a pixel's 4 x 4 samples inside the shape, for smooth edges."""
    hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
    return hits / 16


def avatar(user_id):
    hue = (user_id * 0.173) % 1.0
    disc = [round(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.45, 0.95)]
    figure = [round(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.65, 0.55)]
    centre = SIZE / 2

    def in_disc(x, y):
        return (x - centre) ** 2 + (y - centre) ** 2 <= (centre - 1) ** 2

    def in_figure(x, y):
        head = (x - centre) ** 2 + (y - 38) ** 2 <= 17 ** 2
        shoulders = ((x - centre) / 32) ** 2 + ((y - 92) / 30) ** 2 <= 1
        return head or shoulders

    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            alpha = coverage(x, y, in_disc)
            share = coverage(x, y, lambda px, py: in_disc(px, py) and in_figure(px, py))
            colour = [round(d * (1 - share / max(alpha, 1e-9)) + f * share / max(alpha, 1e-9))
                      for d, f in zip(disc, figure)]
            row.append((*colour, round(alpha * 255)))
        rows.append(row)
    return png(rows)


def main(ids):
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "images", "heads")
    os.makedirs(folder, exist_ok=True)
    for user_id in ids:
        with open(os.path.join(folder, f"{user_id}.png"), "wb") as out:
            out.write(avatar(int(user_id)))


if __name__ == "__main__":
    main(sys.argv[1:] or range(10001, 10012))

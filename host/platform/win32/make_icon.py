#!/usr/bin/env python3
"""Draws the program icon, a gold Z on the dark app background, as an .ico file with PNG
images of 16, 24, 32, 48, 64, 128 and 256 pixels."""
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128, 256)
BACKGROUND = (0x0A, 0x0B, 0x0D)
GOLD = (0xFF, 0xC2, 0x1A)
SAMPLES = 3  # per axis, for smooth edges


def inside_rounded_square(x, y, radius=0.22):
    cx = min(max(x, radius), 1 - radius)
    cy = min(max(y, radius), 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def inside_z(x, y):
    left, right, top, bottom, bar = 0.26, 0.74, 0.22, 0.78, 0.12
    if left <= x <= right and (top <= y <= top + bar or bottom - bar <= y <= bottom):
        return True
    if not top + bar <= y <= bottom - bar:
        return False
    # The diagonal runs from the top bar's right end to the bottom bar's left end.
    t = (y - (top + bar)) / ((bottom - bar) - (top + bar))
    centre = right - 0.09 - t * (right - left - 0.18)
    return abs(x - centre) <= 0.09


def pixel(size, px, py):
    background = mark = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) / size
            y = (py + (sy + 0.5) / SAMPLES) / size
            if inside_rounded_square(x, y):
                background += 1
                mark += inside_z(x, y)
    total = SAMPLES * SAMPLES
    if background == 0:
        return (0, 0, 0, 0)
    share = mark / background
    colour = tuple(round(b + (g - b) * share) for b, g in zip(BACKGROUND, GOLD))
    return colour + (round(255 * background / total),)


def png(size):
    rows = b"".join(b"\0" + bytes(c for px in range(size) for c in pixel(size, px, py)) for py in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def ico(images):
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = data = b""
    for size, image in images:
        side = 0 if size == 256 else size
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
        data += image
    return directory + entries + data


def main():
    with open(sys.argv[1], "wb") as out:
        out.write(ico([(size, png(size)) for size in SIZES]))


if __name__ == "__main__":
    main()

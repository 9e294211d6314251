#!/usr/bin/env python3
"""Writes wizard.ico: the printer search wizard's icon, one 32x32 image in the
16 colours of the standard palette (4 bits per pixel).

The picture is a printer with a sheet of paper and a magnifying glass over its
corner.  Run it again after changing the picture and check in the output:
    python3 make_icon.py wizard.ico
"""
import struct
import sys

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_GREY, LIGHT_GREY, WHITE, BLUE, CYAN, YELLOW, GREEN = 0, 8, 7, 15, 12, 14, 11, 10
SIZE = 32


def draw():
    """Answers rows of palette indexes (None = transparent), top row first."""
    img = [[None] * SIZE for _ in range(SIZE)]

    def rect(x0, y0, x1, y1, fill, edge=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                border = x in (x0, x1) or y in (y0, y1)
                img[y][x] = edge if (border and edge is not None) else fill

    rect(9, 2, 22, 11, WHITE, BLACK)            # paper coming out at the top
    for y in (5, 7, 9):
        for x in range(11, 21):
            img[y][x] = DARK_GREY               # printed lines
    rect(2, 11, 29, 23, LIGHT_GREY, BLACK)      # printer body
    rect(5, 19, 26, 21, DARK_GREY, BLACK)       # output slot
    img[14][25] = GREEN                         # power light
    img[14][26] = GREEN
    rect(4, 23, 27, 26, DARK_GREY, BLACK)       # base

    # Magnifying glass: a ring with a cyan lens and a handle to the lower right.
    cx, cy, r_out, r_in = 14, 17, 7, 5
    for y in range(SIZE):
        for x in range(SIZE):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if d2 <= r_in * r_in:
                img[y][x] = CYAN
            elif d2 <= r_out * r_out:
                img[y][x] = BLUE
    for i in range(6):
        for w in range(3):
            x, y = 19 + i + w, 22 + i
            if x < SIZE and y < SIZE:
                img[y][x] = YELLOW if w == 1 else BLACK
    img[14][12] = WHITE                         # glint on the lens
    img[15][11] = WHITE
    return img


def ico_bytes(img):
    xor_rows, and_rows = [], []
    for row in reversed(img):                   # bitmaps are stored bottom-up
        nibbles = [0 if p is None else p for p in row]
        xor_rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2)))
        bits = 0
        for p in row:
            bits = (bits << 1) | (1 if p is None else 0)
        and_rows.append(bits.to_bytes(SIZE // 8, "big"))  # 4 bytes: rows already 32-bit aligned
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    pixels = b"".join(xor_rows) + b"".join(and_rows)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    image = header + palette + pixels
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "wizard.ico"
    with open(out, "wb") as f:
        f.write(ico_bytes(draw()))


if __name__ == "__main__":
    main()

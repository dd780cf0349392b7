#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws drag.ico, the pointer the source list shows while an entry is dragged.

A 32 x 32 icon with an alpha channel (and the 1-bit mask older readers use): a list
row in blue with a white up-and-down arrow over it, outlined in black so it reads on
light and dark lists alike. An icon carries no hotspot; the program puts it in the
centre, so the picture is drawn around the centre.

Run it from anywhere: it writes drag.ico beside itself. The icon is committed, so
building the program does not need Python.
"""
import os
import struct

SIZE = 32
CLEAR = (0, 0, 0, 0)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
BLUE = (51, 110, 204, 255)
DARK_BLUE = (20, 45, 110, 255)


def in_row(x, y):
    """The list row behind the arrow."""
    return 2 <= x <= 29 and 13 <= y <= 18


def in_arrow(x, y):
    """The up-and-down arrow: two heads joined by a shaft, symmetric about the centre."""
    cx = (SIZE - 1) / 2  # 15.5
    dx = abs(x - cx)
    # The lower half mirrors the upper half.
    yy = y if y < SIZE / 2 else SIZE - 1 - y
    if 1 <= yy <= 7:  # the head: one pixel wider each row down
        return dx <= (yy - 1) + 0.5
    if yy > 7:  # the shaft
        return dx <= 1.5
    return False


def draw():
    pixels = [[CLEAR] * SIZE for _ in range(SIZE)]

    def outline_of(shape, x, y):
        if shape(x, y):
            return False
        return any(
            0 <= x + i < SIZE and 0 <= y + j < SIZE and shape(x + i, y + j)
            for i in (-1, 0, 1)
            for j in (-1, 0, 1)
        )

    for y in range(SIZE):
        for x in range(SIZE):
            if in_row(x, y):
                pixels[y][x] = BLUE
            elif outline_of(in_row, x, y):
                pixels[y][x] = DARK_BLUE
    for y in range(SIZE):
        for x in range(SIZE):
            if in_arrow(x, y):
                pixels[y][x] = WHITE
            elif outline_of(in_arrow, x, y):
                pixels[y][x] = BLACK
    return pixels


def ico_bytes(pixels):
    # The image: BGRA rows bottom-up, then the AND mask (1 = transparent), rows padded
    # to 32 bits, also bottom-up. The header's height counts both, hence twice the size.
    colour = bytearray()
    mask = bytearray()
    for row in reversed(pixels):
        for (r, g, b, a) in row:
            colour += bytes((b, g, r, a))
        bits = 0
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits |= 1 << (SIZE - 1 - x)
        mask += bits.to_bytes(SIZE // 8, "big")
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    image = header + bytes(colour) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "drag.ico")
    with open(target, "wb") as out:
        out.write(ico_bytes(draw()))


if __name__ == "__main__":
    main()

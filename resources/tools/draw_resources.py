#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws Wordloom's own pictures and writes them in the formats the program reads.

    resources/HAND-M.CUR    the hand pointer shown over the push buttons: a 32 x 32
                            Windows cursor whose hotspot sits on the tip of the
                            pointing finger
    resources/wordloom.ico  the window icon in 16, 24, 32, 48, 64 and 128 pixels
    resources/wordloom.png  the same icon in 256 pixels, for the README
    packaging/icons/        the icon for the desktop's icon theme: wordloom-SIZE.png
                            and wordloom.svg

Only the standard library is used, so the pictures can be drawn again on any machine:

    python3 resources/tools/draw_resources.py [source tree, default: this checkout]
"""

import math
import os
import struct
import sys
import zlib

# --- The hand pointer ---------------------------------------------------------------
#
# Drawn pixel by pixel: '#' outline, 'o' the hand, '.' transparent. The index finger points
# straight up; the other three fingers are folded, the thumb rests against the palm.
HAND = [
    ".......##.......................",
    "......#oo#......................",
    "......#ooo#.....................",
    "......#ooo#.....................",
    "......#ooo#.....................",
    "......#ooo#.....................",
    "......#ooo#.....................",
    "......#ooo###...................",
    "......#ooo#oo###................",
    "......#ooo#ooo#oo##.............",
    "......#ooo#ooo#ooo#o#...........",
    "......#ooo#ooo#ooo#oo#..........",
    "..###.#ooooooooooooooo#.........",
    "..#oo##ooooooooooooooo#.........",
    "..#ooo#ooooooooooooooo#.........",
    "...#oooooooooooooooooo#.........",
    "...#oooooooooooooooooo#.........",
    "....#ooooooooooooooooo#.........",
    "....#oooooooooooooooo#..........",
    ".....#ooooooooooooooo#..........",
    ".....#oooooooooooooo#...........",
    "......#ooooooooooooo#...........",
    "......#ooooooooooooo#...........",
    ".......#ooooooooooo#............",
    ".......#ooooooooooo#............",
    ".......#ooooooooooo#............",
    ".......#############............",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
]
# The tip of the index finger: the first pixel of the hand in its top row.
HAND_HOTSPOT = (7, 0)

HAND_COLOURS = {
    "#": (0, 0, 0, 255),
    "o": (255, 255, 255, 255),
    ".": (0, 0, 0, 0),
}


def hand_pixels():
    assert len(HAND) == 32 and all(len(row) == 32 for row in HAND)
    return [[HAND_COLOURS[c] for c in row] for row in HAND]


# --- The application icon -----------------------------------------------------------
#
# A woven square: three warm weft strips and three pale warp strips, crossing over and
# under in turn on a deep blue tile with rounded corners, for words woven into sentences.

TILE = (28, 46, 94)
WEFT = [(232, 116, 44), (214, 64, 58), (240, 182, 54)]
WARP = [(244, 238, 222), (150, 210, 206), (244, 238, 222)]
SHADOW = 0.6  # the top strip is darker where the other one dives under it
EDGE = 0.03  # width of that shade
CORNER = 0.18  # radius of the tile's corners
margin, strip, gap = 0.185, 0.15, 0.09  # where the three strips of each kind lie


def icon_colour(x, y):
    """The icon's colour at (x, y) in the unit square, or None outside the tile."""
    # Rounded tile.
    r = CORNER
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return None
    colour = TILE

    def band(v):
        """Index of the strip covering v, or -1 in a gap or the margin."""
        if v < margin or v > 1 - margin:
            return -1
        i = int((v - margin) / (strip + gap))
        offset = (v - margin) - i * (strip + gap)
        return i if i < 3 and offset <= strip else -1

    row, col = band(y), band(x)
    if row >= 0 and col < 0:
        colour = WEFT[row]
    elif col >= 0 and row < 0:
        colour = WARP[col]
    elif row >= 0 and col >= 0:
        # Over and under in turn, like cloth.
        weft_on_top = (row + col) % 2 == 0
        colour = WEFT[row] if weft_on_top else WARP[col]
        # The top strip darkens where the other one dives under it.
        if weft_on_top:
            lo = margin + col * (strip + gap)
            near = min(x - lo, lo + strip - x) < EDGE
        else:
            lo = margin + row * (strip + gap)
            near = min(y - lo, lo + strip - y) < EDGE
        if near:
            colour = tuple(int(c * SHADOW) for c in colour)
    return colour


def render_icon(size, samples=4):
    """RGBA rows of the icon at size x size, anti-aliased by supersampling."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = icon_colour((px + (sx + 0.5) / samples) / size,
                                    (py + (sy + 0.5) / samples) / size)
                    if c is not None:
                        covered += 1
                        for k in range(3):
                            acc[k] += c[k]
            if covered == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(a / covered)) for a in acc) +
                           (int(round(255 * covered / samples ** 2)),))
        rows.append(row)
    return rows


# --- File formats -------------------------------------------------------------------

def png_bytes(rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib_bytes(rows):
    """A 32-bit device-independent bitmap as icons and cursors hold it: the header
    (height doubled for the mask), the colour rows bottom-up in BGRA, then the 1-bit
    AND mask bottom-up (set where the picture is transparent)."""
    height, width = len(rows), len(rows[0])
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, px in enumerate(row):
            if px[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0,
                         len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + bytes(mask)


def icon_file(images, kind, hotspots=None):
    """An .ico (kind 1) or .cur (kind 2) file: the directory, then each image. A cursor's
    directory entry holds the hotspot where an icon's holds planes and bit depth."""
    count = len(images)
    offset = 6 + 16 * count
    directory = struct.pack("<HHH", 0, kind, count)
    data = b""
    for i, rows in enumerate(images):
        body = dib_bytes(rows)
        height, width = len(rows), len(rows[0])
        if kind == 2:
            field1, field2 = hotspots[i]
        else:
            field1, field2 = 1, 32
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, field1, field2,
                                 len(body), offset + len(data))
        data += body
    return directory + data


def svg_text():
    """The icon as a scalable picture for the icon theme: the same tile and strips."""
    def hexc(c):
        return "#%02x%02x%02x" % tuple(c)

    def rect(x, y, w, h, c):
        return ('  <rect x="%g" y="%g" width="%g" height="%g" fill="%s" stroke="none"/>\n'
                % (x * 256, y * 256, w * 256, h * 256, hexc(c)))

    starts = [margin + i * (strip + gap) for i in range(3)]
    body = ""
    for i, y in enumerate(starts):
        body += rect(0, y, 1, strip, WEFT[i])
    for j, x in enumerate(starts):
        body += rect(x, 0, strip, 1, WARP[j])
    for i, y in enumerate(starts):
        for j, x in enumerate(starts):
            dark = lambda c: tuple(int(v * SHADOW) for v in c)
            if (i + j) % 2 == 0:  # the weft on top, shaded at the warp's edges
                body += rect(x, y, strip, strip, WEFT[i])
                body += rect(x, y, EDGE, strip, dark(WEFT[i]))
                body += rect(x + strip - EDGE, y, EDGE, strip, dark(WEFT[i]))
            else:  # the warp on top, shaded at the weft's edges
                body += rect(x, y, strip, EDGE, dark(WARP[j]))
                body += rect(x, y + strip - EDGE, strip, EDGE, dark(WARP[j]))
    # The strips stay clear of the rounded corners (they start past the corner radius),
    # so they need no clipping.
    assert margin > CORNER
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            'viewBox="0 0 256 256">\n'
            '  <rect width="256" height="256" rx="%g" fill="%s" stroke="none"/>\n%s</svg>\n'
            % (CORNER * 256, hexc(TILE), body))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(here))
    resources = os.path.join(root, "resources")
    icons = os.path.join(root, "packaging", "icons")
    os.makedirs(icons, exist_ok=True)

    def write(path, data):
        with open(path, "wb") as f:
            f.write(data)

    write(os.path.join(resources, "HAND-M.CUR"), icon_file([hand_pixels()], 2, [HAND_HOTSPOT]))
    sizes = (16, 24, 32, 48, 64, 128, 256)
    pictures = {size: render_icon(size) for size in sizes}
    write(os.path.join(resources, "wordloom.ico"), icon_file([pictures[s] for s in sizes[:-1]], 1))
    write(os.path.join(resources, "wordloom.png"), png_bytes(pictures[256]))
    for size in sizes:
        write(os.path.join(icons, "wordloom-%d.png" % size), png_bytes(pictures[size]))
    write(os.path.join(icons, "wordloom.svg"), svg_text().encode())


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks a screenshot of the main window, read from its pixels.

  check_look.py contrast WINDOW.png [ticked]
      every caption (push buttons, frame titles, option buttons, check box, list column
      headers) reaches 4.5:1 against the surface behind it, and the marks of the selected
      option button (and of the check box when "ticked") do while the others show none.
  check_look.py same A.png B.png X Y W H BX BY
      the region X,Y,W,H of A equals the one at BX,BY of B (B's scrolled view of A).
  check_look.py onscreen DESKTOP.png SCREEN.png PANEL
      SCREEN is DESKTOP with the window on it: the window (what differs, the panel's
      clock aside) lies wholly on the screen and below the panel, PANEL pixels high.
      Prints X Y W H.
  check_look.py scrolled DESIGNED.png TOP.png BOTTOM.png OUT.ppm
      the designed window's first rows show in the screenshot TOP and its last 200 rows in
      BOTTOM (the same window scrolled to its end); the whole canvas, pieced together from
      the two, goes to OUT for the contrast check.
"""
import subprocess
import sys
from collections import Counter


def load(path):
    ppm = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    fields, at = [], 0
    while len(fields) < 4:  # P6 width height maxval, separated by blanks
        while ppm[at:at + 1].isspace():
            at += 1
        start = at
        while not ppm[at:at + 1].isspace():
            at += 1
        fields.append(ppm[start:at])
    width, height = int(fields[1]), int(fields[2])
    pixels = ppm[at + 1:]
    return width, height, pixels


def region(image, x, y, w, h):
    width, _, pixels = image
    out = []
    for row in range(y, y + h):
        base = (row * width + x) * 3
        out.extend(tuple(pixels[base + 3 * i:base + 3 * i + 3]) for i in range(w))
    return out


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def text_contrast(pixels, min_count=4):
    """The surface is the commonest colour; the text the colour that stands out most
    from it among those drawn at least min_count times (a glyph's solid strokes)."""
    counts = Counter(pixels)
    surface = counts.most_common(1)[0][0]
    best = max((contrast(colour, surface) for colour, n in counts.items() if n >= min_count),
               default=1.0)
    return surface, best


def px(twips):
    return (twips + 7) // 15


def box(left, top, width, height, inset=0):
    return (px(left) + inset, px(top) + inset, px(width) - 2 * inset, px(height) - 2 * inset)


BUTTONS = {
    "Help": (120, 120, 7800, 405), "Move Up": (7080, 630, 840, 1200),
    "Move Down": (7080, 1950, 840, 1200), "Add Text Files": (120, 3255, 3240, 405),
    "?": (3480, 3260, 480, 405), "Add All Files In Folder": (4080, 3260, 3840, 405),
    "Clear List": (120, 3770, 3840, 405), "Load Sample/Example Files": (4080, 3770, 3840, 405),
    "Start Generating": (120, 7080, 7800, 405),
    "Save Results As Text File": (120, 9675, 3840, 405),
    "Save As Comma Delimited": (4080, 9675, 3840, 405),
    "Copy Results To Clipboard": (120, 10185, 3840, 405),
    "Clear Results": (4080, 10185, 3840, 405),
}
FRAMES = {"Frame2": (120, 4230, 7800), "Frame1": (120, 5145, 7800),
          "Frame3": (120, 6240, 7800)}
# Option buttons and the check box, inside their frames: (frame left, top, own box).
MARKED = {"Option1": (120, 5145, 240, 300, 2895, 255), "Option2": (120, 5145, 240, 650, 2895, 255),
          "Check1": (120, 6240, 240, 300, 2670, 285)}
HEADERS = {"Text File(s)": (120, 630, 6500), "Result(s)": (120, 7590, 7000)}
MARK_WIDTH = 18  # the indicator at the left of an option button or check box


def check_contrast(image, ticked):
    failures = []
    regions = {name: box(*where, inset=5) for name, where in BUTTONS.items()}
    for name, (left, top, width) in FRAMES.items():
        regions[name + " title"] = (px(left), px(top), px(width), 16)
    for name, (fl, ft, left, top, width, height) in MARKED.items():
        x, y, w, h = box(fl + left, ft + top, width, height)
        regions[name] = (x + MARK_WIDTH, y, w - MARK_WIDTH, h)
    for name, (left, top, width) in HEADERS.items():
        regions[name + " header"] = (px(left) + 2, px(top) + 2, px(width) - 8, 16)
    for name, rect in regions.items():
        surface, ratio = text_contrast(region(image, *rect))
        print(f"  {name}: {ratio:.1f}:1 on #{bytes(surface).hex()}")
        if ratio < 4.5:
            failures.append(f"{name} has contrast {ratio:.2f}:1")

    # A mark is drawn when its indicator holds strokes that stand out 4.5:1 from the
    # indicator's own inside; an empty one has only its faint outline.
    def marked(name):
        fl, ft, left, top, width, height = MARKED[name]
        x, y, _, h = box(fl + left, ft + top, width, height)
        pixels = region(image, x, y, MARK_WIDTH, h)
        inside = Counter(pixels).most_common(1)[0][0]
        return sum(1 for p in pixels if contrast(p, inside) >= 4.5) >= 6
    expected = {"Option1": True, "Option2": False, "Check1": ticked}
    for name, want in expected.items():
        got = marked(name)
        print(f"  {name} mark: {'shown' if got else 'none'}")
        if got != want:
            failures.append(f"{name} mark is {'shown' if got else 'missing'}")
    return failures


def changed_box(desktop, screen, panel):
    """The bounding box of the pixels that differ between two screenshots, leaving out
    the panel's clock at its right end, which may tick between them."""
    width, height, a = desktop
    _, _, b = screen
    stride = width * 3
    left, top, right, bottom = width, height, -1, -1
    for y in range(height):
        row_a, row_b = a[y * stride:(y + 1) * stride], b[y * stride:(y + 1) * stride]
        if y < panel:
            row_a, row_b = row_a[:(width - 250) * 3], row_b[:(width - 250) * 3]
        if row_a == row_b:
            continue
        xs = [x for x in range(len(row_a) // 3) if row_a[3 * x:3 * x + 3] != row_b[3 * x:3 * x + 3]]
        left, right = min(left, xs[0]), max(right, xs[-1])
        top, bottom = min(top, y), y
    return None if right < 0 else (left, top, right - left + 1, bottom - top + 1)


def find(image, needle, x, y, w, h):
    """Where the region x,y,w,h of needle shows in image, as the top-left corner, or None."""
    width, height, pixels = image
    rows = [bytes(needle[2][((y + r) * needle[0] + x) * 3:((y + r) * needle[0] + x + w) * 3])
            for r in range(h)]
    # Anchor on the row with the most colours: plain rows match in too many places.
    anchor = max(range(h), key=lambda r: len(set(rows[r][i:i + 3] for i in range(0, 3 * w, 3))))
    stride = width * 3
    for sy in range(anchor, height - (h - 1 - anchor)):
        line = pixels[sy * stride:(sy + 1) * stride]
        at = line.find(rows[anchor])
        while at >= 0:
            if at % 3 == 0:
                sx, top = at // 3, sy - anchor
                if all(pixels[((top + r) * width + sx) * 3:((top + r) * width + sx + w) * 3] == rows[r]
                       for r in range(h)):
                    return sx, top
            at = line.find(rows[anchor], at + 1)
    return None


def check_onscreen(desktop, screen, panel):
    box_ = changed_box(desktop, screen, panel)
    if box_ is None:
        return ["no window on the screen"]
    x, y, w, h = box_
    print(f"{x} {y} {w} {h}")
    width, height = screen[0], screen[1]
    failures = []
    if y < panel:
        failures.append(f"the window's top ({y}) is under the panel ({panel} high)")
    # A window cut off by the screen's edge reaches it.
    if x == 0 or x + w == width or y + h == height:
        failures.append(f"the window ({w}x{h} at {x},{y}) reaches the screen's edge")
    return failures


def check_scrolled(designed, top_shot, bottom_shot, out):
    width, height = designed[0], designed[1]
    top = find(top_shot, designed, 0, 0, width, 40)
    bottom = find(bottom_shot, designed, 0, height - 200, width, 200)
    print(f"  the canvas's top at {top} as opened, its last 200 rows at {bottom} scrolled")
    if top is None:
        return ["the window as opened does not show the designed window's top"]
    if bottom is None:
        return ["scrolled to its end the window does not show the designed window's bottom"]
    (cx, cy), (bx, by) = top, bottom
    visible = by + 200 - cy  # the view's height: the canvas's end sits at its bottom
    canvas = bytearray()
    for r in range(height):
        shot, sx, sy = (top_shot, cx, cy + r) if r < visible else (bottom_shot, bx, by - (height - 200) + r)
        base = (sy * shot[0] + sx) * 3
        canvas += shot[2][base:base + width * 3]
    with open(out, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (width, height) + bytes(canvas))
    print(f"  {visible} of {height} rows in view; the whole canvas in {out}")
    return []


def main():
    if sys.argv[1] == "contrast":
        image = load(sys.argv[2])
        failures = check_contrast(image, len(sys.argv) > 3 and sys.argv[3] == "ticked")
    elif sys.argv[1] == "onscreen":
        failures = check_onscreen(load(sys.argv[2]), load(sys.argv[3]), int(sys.argv[4]))
    elif sys.argv[1] == "scrolled":
        failures = check_scrolled(load(sys.argv[2]), load(sys.argv[3]), load(sys.argv[4]),
                                  sys.argv[5])
    else:
        a, b = load(sys.argv[2]), load(sys.argv[3])
        x, y, w, h, bx, by = (int(v) for v in sys.argv[4:10])
        same = region(a, x, y, w, h) == region(b, bx, by, w, h)
        failures = [] if same else ["the scrolled view differs from the designed window"]
    for failure in failures:
        print("check_look: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

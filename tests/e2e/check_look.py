#!/usr/bin/env python3
"""Checks a screenshot of the main window, read from its pixels.

  check_look.py contrast WINDOW.png [ticked]
      every caption (push buttons, frame titles, option buttons, check box, list column
      headers) reaches 4.5:1 against the surface behind it, and the marks of the selected
      option button (and of the check box when "ticked") do while the others show none.
  check_look.py same A.png B.png X Y W H BX BY
      the region X,Y,W,H of A equals the one at BX,BY of B (B's scrolled view of A).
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


def main():
    if sys.argv[1] == "contrast":
        image = load(sys.argv[2])
        failures = check_contrast(image, len(sys.argv) > 3 and sys.argv[3] == "ticked")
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

# SPDX-License-Identifier: GPL-3.0-or-later
"""The stickers of the level selection's sticker card: one for each level, that level's own
drawing of a thing the child met there, set on a round white sticker. The drawings are taken
from the levels' own pictures on purpose (the page reminds the child of the journey), so run
this after the level scripts: tools/check_generated.py runs it last of them, by its name."""
import os
import re

from common import *

OUT = os.path.join(ROOT, "..", "stickers")
SIZE = 112          # the sticker's canvas, pixels
DRAWING = 80        # the longer side of the drawing on it

# level: its drawing (under assets/art/levels/)
STICKERS = {
    1: "level1/cow.svg",
    2: "level2/whale.svg",
    3: "level3/frog.svg",
    4: "level4/lion.svg",
    5: "level5/penguin.svg",
    6: "level6/rocket.svg",
    7: "level7/bus.svg",
    8: "level8/owl.svg",
    9: "level9/trex.svg",
    10: "level10/duck.svg",
    11: "level11/cake.svg",
}


def inside(path):
    """The drawing of an SVG of the game's own without its root element and comments, with its
    width and height."""
    text = open(os.path.join(ROOT, path)).read()
    root = re.search(r"<svg[^>]*>", text)
    w, h = (float(v) for v in re.search(r'width="([0-9.]+)" height="([0-9.]+)"', root.group(0)).groups())
    body = text[root.end():text.rindex("</svg>")]
    return re.sub(r"<!--.*?-->\n?", "", body, flags=re.S).strip(), w, h


def sticker(path):
    body, w, h = inside(path)
    s = DRAWING / max(w, h)
    c = SIZE / 2
    return (f'<circle cx="{c}" cy="{c + 5}" r="{c - 8}" fill="#e0b85c"/>\n'
            f'<circle cx="{c}" cy="{c}" r="{c - 8}" fill="#ffffff" stroke="{INK}" stroke-width="6"/>\n'
            f'<g transform="translate({c - s * w / 2:.2f} {c - s * h / 2:.2f}) scale({s:.4f})">\n{body}\n</g>')


def main():
    os.makedirs(OUT, exist_ok=True)
    for level, path in STICKERS.items():
        with open(os.path.join(OUT, f"level{level}.svg"), "w") as f:
            f.write(svg(SIZE, SIZE, sticker(path), f"level {level}'s sticker: its drawing {path} on a white round"))


if __name__ == "__main__":
    main()

# SPDX-License-Identifier: GPL-3.0-or-later
"""The menus' own pictures: the backdrop behind the menus and the puzzle's piece panel.

`python3 menu.py` writes `assets/art/bg/menu.svg` and `assets/art/ui/panel.svg`.
"""
import os

from common import *

ART = os.path.join(ROOT, "..")


def save(folder, name, text):
    path = os.path.join(ART, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "w") as f:
        f.write(text)


def backdrop(p):
    # Drawn in box pixels like a level's background: the two hills carry on with their own
    # tangent past the box's sides and down to the bleed's foot, and the sky goes up.
    p.raw(sky())
    p.raw('<circle cx="1100" cy="130" r="70" fill="#ffd43b"/>')
    p.raw('<g fill="#ffffff" opacity="0.9">'
          '<ellipse cx="220" cy="140" rx="90" ry="36"/><ellipse cx="280" cy="118" rx="60" ry="40"/>'
          '<ellipse cx="930" cy="236" rx="80" ry="30"/><ellipse cx="980" cy="218" rx="50" ry="32"/>'
          # two more, seen only above a tall screen or beside a wide one
          '<ellipse cx="420" cy="-40" rx="80" ry="30"/><ellipse cx="470" cy="-58" rx="50" ry="32"/>'
          '<ellipse cx="1390" cy="250" rx="70" ry="28"/><ellipse cx="1430" cy="232" rx="44" ry="28"/>'
          '</g>')
    p.raw(f'<path d="M{LEFT} 566 Q-110 595 0 540 Q220 430 460 520 T900 500 T1280 480 '
          f'Q1380 530 {RIGHT} 536 V{BOTTOM} H{LEFT} Z" fill="#8ce99a"/>')
    p.raw(f'<path d="M{LEFT} 640 Q-160 655 0 610 Q320 520 640 600 T1280 580 '
          f'Q1380 549 {RIGHT} 556 V{BOTTOM} H{LEFT} Z" fill="#51cf66"/>')


# The piece panel: 240 px wide at 72 px per unit, standing at x = -7.25, so it covers the
# screen's left edge to x = -5.58. It is as tall as a background with its bleed (y from -6.75
# to 6.75), so a 4:3 screen never sees its ends. Opaque, so the pieces stand out on plain cream.
PANEL_W, PANEL_H = 240, BACK_H
EDGE = 226          # where its inked right side runs
R = 40              # the roundness of its right corners


def panel(p):
    top, bottom = 6, PANEL_H - 6
    # the body runs off past the left edge: only its right side has corners and ink
    body = (f"M-20 {top} H{EDGE - R} Q{EDGE} {top} {EDGE} {top + R} V{bottom - R} "
            f"Q{EDGE} {bottom} {EDGE - R} {bottom} H-20 Z")
    side = f"M{EDGE - R} {top} Q{EDGE} {top} {EDGE} {top + R} V{bottom - R} Q{EDGE} {bottom} {EDGE - R} {bottom}"
    # a soft shade outside the edge and a warmer band inside it give the edge its softness
    p.raw(f'<path d="{side}" fill="none" stroke="{INK}" stroke-width="20" opacity="0.12" '
          f'stroke-linecap="round" transform="translate(4 0)"/>')
    p.raw(f'<path d="{body}" fill="#fff3d6"/>')
    p.raw(f'<path d="M{EDGE - 8} {top + R} V{bottom - R}" fill="none" stroke="#f2c572" stroke-width="12" '
          f'opacity="0.55" stroke-linecap="round"/>')
    p.raw(f'<path d="{side}" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round" '
          f'stroke-linejoin="round"/>')


def main():
    save("bg", "menu.svg", back_svg(draw(backdrop, "art"), "the backdrop behind the menus"))
    save("ui", "panel.svg", svg(PANEL_W, PANEL_H, draw(panel, "art"),
                                "the puzzle's piece panel, at 72 pixels per unit: opaque cream, inked on its right"))


if __name__ == "__main__":
    main()

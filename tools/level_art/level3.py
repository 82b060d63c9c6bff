# SPDX-License-Identifier: GPL-3.0-or-later
"""Level 3, the garden."""
from common import *

L = "level3"


def sunflower(p):
    p.rect(68, 150, 14, 180, "#51cf66", rx=7, width=6)
    p.path("M76 260 Q30 236 14 256 Q40 282 76 272 Z", "#69db7c", width=6)
    p.path("M76 220 Q122 196 138 216 Q112 242 76 232 Z", "#69db7c", width=6)
    for k in range(14):
        a = k * 360 / 14
        p.ellipse(75, 30, 13, 26, "#ffd43b", width=6,
                  extra=dict(transform=f"rotate({a:.1f} 75 78)"))
    p.circle(75, 78, 40, "#a9714b")
    p.raw('<circle cx="75" cy="78" r="30" fill="#8c5a3c" opacity="0.35"/>')
    p.eye(61, 72, 7)
    p.eye(89, 72, 7)
    p.smile(75, 90, 14, 11, width=5)
    p.cheek(52, 90, 6)
    p.cheek(98, 90, 6)


def bird(p, flying=False):
    if flying:
        p.path("M58 56 Q40 6 8 8 Q26 34 36 66 Z", "#74c0fc", width=6)
    p.path("M26 74 L2 60 L6 90 Z", "#339af0", width=6)
    p.ellipse(62, 72, 40, 32, "#4dabf7")
    p.ellipse(64, 84, 26, 18, "#d0ebff", width=5)
    if not flying:
        p.raw(f'<path d="M40 62 q16 -8 34 6 q-14 18 -36 8 Z" fill="#339af0" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    else:
        p.path("M70 56 Q90 4 126 6 Q106 34 88 66 Z", "#74c0fc", width=6)
    p.circle(92, 46, 24, "#4dabf7")
    p.path("M112 42 L134 50 L112 58 Z", "#ffa94d", width=5)
    p.line("M56 102 v12 M72 102 v12", width=6, color="#ff922b")
    p.eye(98, 42, 6)
    p.cheek(92, 58, 6)
    p.raw(f'<path d="M84 22 q4 -12 14 -14" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')


# The bluebird is drawn on 140x120 and shown a little larger, so that a small hand can take it;
# its feet stay where they were on the fence.
BIRD_W, BIRD_H = 160, 140


def big_bird(p, flying=False):
    p.group("translate(-0.5 -7.1) scale(1.15)", lambda q: bird(q, flying))


def beehive(p):
    bands = [(30, 56, 36), (52, 64, 62), (78, 70, 84), (104, 76, 100), (130, 80, 112), (156, 80, 118)]
    p.path("M85 12 C40 12 14 70 10 150 Q10 190 30 190 H140 Q160 190 160 150 C156 70 130 12 85 12 Z",
           "#ffc94d")
    for (y, _, w) in bands:
        p.raw(f'<path d="M{85 - w / 2 - 12:.0f} {y + 22} Q85 {y + 34} {85 + w / 2 + 12:.0f} {y + 22}" fill="none" '
              f'stroke="#e8a317" stroke-width="7" stroke-linecap="round"/>')
    p.raw(f'<path d="M85 12 C40 12 14 70 10 150 Q10 190 30 190 H140 Q160 190 160 150 C156 70 130 12 85 12 Z" '
          f'fill="none" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    p.raw(f'<path d="M66 190 V160 a19 19 0 0 1 38 0 V190 Z" fill="#5c4d6b" stroke="{INK}" stroke-width="6"/>')
    p.glint(58, 60, 10, 24, rot=20, opacity=0.5)
    p.eye(70, 110, 7)
    p.eye(100, 110, 7)
    p.smile(85, 126, 12, 9, width=5)
    p.cheek(58, 126, 7)
    p.cheek(112, 126, 7)


def cat(p):
    p.path("M166 170 Q214 160 200 110 Q196 96 186 104 Q196 142 158 150 Z", "#ffa94d", width=6)
    p.ellipse(110, 142, 62, 52, "#ffa94d")
    p.raw('<path d="M70 120 q12 6 10 20 M150 120 q-12 6 -10 20 M110 104 v18" fill="none" stroke="#e8590c" stroke-width="7" stroke-linecap="round"/>')
    p.ellipse(110, 160, 30, 26, "#fff4e6", width=5)
    p.ellipse(84, 186, 20, 12, "#ffa94d", width=6)
    p.ellipse(136, 186, 20, 12, "#ffa94d", width=6)
    p.path("M56 40 L52 -2 L88 22 Z", "#ffa94d", width=6)
    p.path("M164 40 L168 -2 L132 22 Z", "#ffa94d", width=6)
    p.raw('<path d="M60 30 L60 12 L76 24 Z M160 30 L160 12 L144 24 Z" fill="#ffc9d6"/>')
    p.ellipse(110, 60, 60, 48, "#ffa94d")
    p.raw('<path d="M96 16 q14 10 28 0 M102 26 q8 6 16 0" fill="none" stroke="#e8590c" stroke-width="6" stroke-linecap="round"/>')
    p.ellipse(110, 78, 24, 16, "#fff4e6", width=0, outline=False)
    p.raw(f'<path d="M104 72 h12 l-6 7 Z" fill="#ff8fab" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
          f'<path d="M110 80 q-6 8 -14 4 M110 80 q6 8 14 4" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
          f'<path d="M66 72 h-24 M66 80 l-22 6 M154 72 h24 M154 80 l22 6" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')
    p.eye(88, 56, 8)
    p.eye(132, 56, 8)
    p.cheek(76, 78, 7)
    p.cheek(144, 78, 7)


def frog(p):
    p.ellipse(38, 126, 30, 14, "#51cf66", width=6)
    p.ellipse(142, 126, 30, 14, "#51cf66", width=6)
    p.ellipse(90, 92, 66, 46, "#69db7c")
    p.ellipse(90, 106, 40, 26, "#d3f9d8", width=5)
    p.circle(58, 42, 24, "#69db7c")
    p.circle(122, 42, 24, "#69db7c")
    p.raw('<circle cx="58" cy="42" r="15" fill="#ffffff"/><circle cx="122" cy="42" r="15" fill="#ffffff"/>')
    p.eye(60, 44, 8)
    p.eye(124, 44, 8)
    p.smile(90, 78, 30, 20, width=6)
    p.cheek(48, 82, 8)
    p.cheek(132, 82, 8)
    p.ellipse(66, 134, 14, 9, "#51cf66", width=5)
    p.ellipse(114, 134, 14, 9, "#51cf66", width=5)


CROWN = [(150, 128, 96), (70, 140, 62), (230, 140, 62), (100, 76, 60), (200, 80, 62), (150, 52, 56),
         (90, 190, 50), (210, 190, 50), (150, 196, 52)]


RAINBOW = ("#ff6b6b", "#ffa94d", "#ffd43b", "#69db7c", "#4dabf7", "#b197fc")


def rainbow(p):
    """The rainbow after the shower: six soft bands over the garden, a cloud at each foot."""
    cx, cy, band = 135, 128, 14
    outer = 116
    inner = outer - band * len(RAINBOW)
    mid = (outer + inner) / 2
    p.path(f"M{cx - outer} {cy} A{outer} {outer} 0 0 1 {cx + outer} {cy} H{cx + inner} "
           f"A{inner} {inner} 0 0 0 {cx - inner} {cy} Z", "#ffffff")
    for k, c in enumerate(RAINBOW):
        r = outer - band * k - band / 2
        p.raw(stroke(f"M{cx - r} {cy} A{r} {r} 0 0 1 {cx + r} {cy}", c, band + 1))
    p.raw(f'<path d="M{cx - outer + 8} {cy - 4} A{outer - 8} {outer - 8} 0 0 1 {cx - 30} {cy - outer + 12}" '
          f'fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.5"/>')
    for side in (-1, 1):
        x = cx + side * mid
        p.blob([(x - 26, cy + 6, 16), (x, cy - 2, 22), (x + 26, cy + 6, 16), (x, cy + 12, 18)], "#ffffff", width=5)
    p.eye(cx - mid - 8, cy + 4, 5)
    p.eye(cx - mid + 8, cy + 4, 5)
    p.smile(cx - mid, cy + 12, 6, 5, width=4)
    p.eye(cx + mid - 8, cy + 4, 5)
    p.eye(cx + mid + 8, cy + 4, 5)
    p.smile(cx + mid, cy + 12, 6, 5, width=4)


def crown(p):
    p.blob(CROWN, "#51cf66")
    p.raw('<circle cx="110" cy="96" r="26" fill="#69db7c"/><circle cx="196" cy="70" r="20" fill="#69db7c"/>'
          '<circle cx="150" cy="170" r="18" fill="#40c057"/><circle cx="230" cy="160" r="16" fill="#40c057"/>')
    for (x, y) in ((92, 130), (170, 96), (120, 190)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="15" fill="#ff6b6b" stroke="{INK}" stroke-width="5"/>'
              f'<path d="M{x} {y - 15} q3 -7 8 -8" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')


def apple(p):
    p.path("M30 16 C44 8 60 20 56 38 C52 56 38 60 30 54 C22 60 8 56 4 38 C0 20 16 8 30 16 Z", "#ff6b6b")
    p.raw(f'<path d="M30 16 q2 -10 8 -14" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
          f'<path d="M36 10 q10 -8 18 -2 q-8 8 -18 2 Z" fill="#69db7c" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    p.glint(18, 28, 6, 9, opacity=0.6)


def tulips(p):
    for (x, lean, c) in ((54, -14, "#ff6b6b"), (100, 0, "#ffd43b"), (146, 14, "#ff8fab")):
        top = 44 if x == 100 else 62
        p.line(f"M100 166 Q{x - lean} 120 {x} {top + 30}", width=7, color="#40c057")
        p.path(f"M{x - 22} {top} Q{x - 24} {top + 36} {x} {top + 38} Q{x + 24} {top + 36} {x + 22} {top} "
               f"L{x + 11} {top + 12} L{x} {top - 4} L{x - 11} {top + 12} Z", c, width=6)
    p.path("M100 166 Q50 150 30 110 Q70 118 100 150 Z", "#69db7c", width=6)
    p.path("M100 166 Q150 150 170 110 Q130 118 100 150 Z", "#69db7c", width=6)


def bee(p, x, y, s=1.0):
    p.raw(f'<g transform="translate({x} {y}) scale({s})">'
          f'<ellipse cx="-4" cy="-14" rx="9" ry="12" fill="#ffffff" opacity="0.9" stroke="{INK}" stroke-width="3"/>'
          f'<ellipse cx="8" cy="-14" rx="9" ry="12" fill="#ffffff" opacity="0.9" stroke="{INK}" stroke-width="3"/>'
          f'<ellipse rx="18" ry="13" fill="#ffd43b" stroke="{INK}" stroke-width="4"/>'
          f'<path d="M-5 -12 V12 M5 -12 V12" stroke="{INK}" stroke-width="5"/>'
          f'<circle cx="12" cy="-3" r="2.5" fill="{INK}"/></g>')


def bees(p):
    bee(p, 26, 50, 1.0)
    bee(p, 70, 26, 0.85)
    bee(p, 100, 56, 0.9)


def bush(p):
    p.blob([(40, 60, 30), (74, 44, 34), (108, 60, 28), (74, 66, 30)], "#40c057", width=6)
    p.raw('<circle cx="62" cy="40" r="12" fill="#69db7c"/><circle cx="44" cy="64" r="5" fill="#ff8fab"/>'
          '<circle cx="96" cy="52" r="5" fill="#ff8fab"/><circle cx="78" cy="70" r="5" fill="#ffffff"/>')


def leaf(p):
    p.raw('<path d="M4 28 Q8 4 36 4 Q34 30 4 28 Z" fill="#ffffff"/>')


def butterfly_small(p):
    butterfly(p, 24, 24, 0.7, "#b197fc", "#ffd43b")


def flower(p, x, y, c):
    p.raw(f'<g transform="translate({x} {y})">'
          + "".join(f'<circle cx="{9 * math.cos(math.radians(a)):.1f}" cy="{9 * math.sin(math.radians(a)):.1f}" r="7" fill="{c}"/>'
                    for a in range(0, 360, 72))
          + '<circle r="5" fill="#ffa94d"/></g>')


def back(p):
    # Drawn in box pixels; the hills, the fence and the lawn run on to the bleed's edges (curves
    # keep their tangent where they leave the box), so a wider or taller screen sees more garden.
    p.raw(sky("#8fd3ff", "#e7f5ff", 720))
    p.raw(f'<path d="M{LEFT} 288 Q-110 330 0 300 Q220 240 470 290 T900 270 T1280 260 Q1400 296 {RIGHT} 280 '
          f'V{BOTTOM} H{LEFT} Z" fill="#b2f2bb"/>')
    # two far trees out at the sides (no outline: they stand behind)
    for (x, y, r) in ((-140, 290, 30), (1400, 250, 34)):
        p.raw(f'<rect x="{x - 6}" y="{y}" width="12" height="44" rx="5" fill="#a9714b"/>'
              f'<circle cx="{x}" cy="{y - 10}" r="{r}" fill="#51cf66"/>')
    p.raw(f'<path d="M{LEFT} 394 Q-160 400 0 380 Q320 340 640 372 T1280 360 Q1400 343 {RIGHT} 346 '
          f'V{BOTTOM} H{LEFT} Z" fill="#8ce99a"/>')
    # the tree's trunk (its crown is drawn by the tree itself)
    p.raw(f'<path d="M412 420 Q420 340 416 250 H448 Q444 340 452 420 Q432 430 412 420 Z" fill="#a9714b" '
          f'stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
          f'<path d="M432 300 q14 -10 30 -30" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>')
    # a picket fence across the garden and on out of it, its pickets in step with the box's
    p.raw(f'<path d="M{LEFT} 372 H{RIGHT} M{LEFT} 402 H{RIGHT}" stroke="{INK}" stroke-width="16"/>'
          f'<path d="M{LEFT} 372 H{RIGHT} M{LEFT} 402 H{RIGHT}" stroke="#fff3d6" stroke-width="8"/>')
    for x in range(14 - 46 * 5, RIGHT, 46):
        if 400 < x < 470:
            continue
        p.raw(f'<path d="M{x} 420 V354 L{x + 13} 340 L{x + 26} 354 V420 Z" fill="#fff9db" stroke="{INK}" '
              f'stroke-width="6" stroke-linejoin="round"/>')
    p.raw(f'<path d="M{LEFT} 426 Q-160 430 0 420 Q320 400 640 430 T1280 420 Q1400 405 {RIGHT} 408 '
          f'V{BOTTOM} H{LEFT} Z" fill="#69db7c"/>')
    # the stand of the beehive
    p.raw(f'<rect x="1040" y="456" width="108" height="22" rx="8" fill="#c0855a" stroke="{INK}" stroke-width="6"/>'
          f'<rect x="1056" y="474" width="16" height="60" rx="5" fill="#a9714b" stroke="{INK}" stroke-width="6"/>'
          f'<rect x="1116" y="474" width="16" height="60" rx="5" fill="#a9714b" stroke="{INK}" stroke-width="6"/>')
    # the garden path, widening towards the viewer below the box (it closes out of sight), and
    # the pond with its lily pads
    p.raw(f'<path d="M505 {BOTTOM + 8} L560 720 C600 620 720 560 700 430 H780 C800 560 760 640 820 720 '
          f'L920 {BOTTOM + 8} Z" fill="#f3d9a4" stroke="#e0b85c" stroke-width="6"/>')
    p.raw(f'<ellipse cx="446" cy="618" rx="190" ry="62" fill="#4dabf7" stroke="{INK}" stroke-width="7"/>'
          f'<ellipse cx="446" cy="610" rx="160" ry="44" fill="#74c0fc"/>'
          f'<path d="M380 600 q30 -8 60 0 M470 626 q30 -8 60 0" fill="none" stroke="#d0ebff" stroke-width="5" stroke-linecap="round"/>')
    for (x, y, r) in ((446, 640, 62), (326, 604, 26), (570, 608, 22)):
        p.raw(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.4:.0f}" fill="#40c057" stroke="{INK}" stroke-width="6"/>'
              f'<path d="M{x} {y} L{x + r * 0.9:.0f} {y - r * 0.16:.0f} L{x + r * 0.9:.0f} {y + r * 0.16:.0f} Z" fill="#74c0fc"/>')
    # flower beds and a watering can on the left; more flowers out in the bleed
    for (x, y, c) in ((60, 470, "#ff8fab"), (150, 500, "#ffd43b"), (260, 470, "#ffffff"), (900, 470, "#ff8fab"),
                      (1220, 470, "#ffffff"), (620, 700, "#ffd43b"), (860, 690, "#ff8fab"), (1200, 690, "#ffd43b"),
                      (1030, 640, "#ffffff"), (110, 690, "#ff8fab"),
                      (-170, 480, "#ffd43b"), (-80, 560, "#ff8fab"), (-150, 660, "#ffffff"), (-60, 790, "#ffd43b"),
                      (200, 780, "#ffffff"), (380, 810, "#ff8fab"), (1000, 790, "#ffd43b"), (1180, 800, "#ff8fab"),
                      (1340, 480, "#ff8fab"), (1450, 560, "#ffffff"), (1380, 680, "#ffd43b"), (1460, 780, "#ff8fab")):
        flower(p, x, y, c)
    p.raw(f'<path d="M90 570 h90 l-8 80 h-74 Z" fill="#74c0fc" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
          f'<path d="M180 590 l44 -30" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>'
          f'<path d="M180 590 l44 -30" stroke="#74c0fc" stroke-width="8" stroke-linecap="round"/>'
          f'<path d="M100 572 q35 -44 70 0" fill="none" stroke="{INK}" stroke-width="7"/>')


def card(p):
    p.raw('<rect x="0" y="-20" width="200" height="170" fill="#a5e3ff"/>')
    p.raw('<path d="M6 84 Q60 70 110 82 T194 78 V150 H6 Z" fill="#69db7c"/>')
    p.raw('<g transform="translate(128 10) scale(0.24)">')
    rainbow(p)
    p.raw('</g>')
    p.raw('<g transform="translate(14 10) scale(0.3)">')
    crown(p)
    p.raw('</g>')
    p.raw(f'<rect x="53" y="72" width="12" height="30" fill="#a9714b" stroke="{INK}" stroke-width="3"/>')
    p.raw('<g transform="translate(98 34) scale(0.28)">')
    sunflower(p)
    p.raw('</g>')
    p.raw('<g transform="translate(130 84) scale(0.26)">')
    frog(p)
    p.raw('</g>')


def main():
    piece(L, "rainbow", 270, 160, rainbow, "the rainbow after the shower: a piece, then it rains and shines")
    piece(L, "sunflower", 136, 298, lambda p: p.group("scale(0.9)", sunflower), "the sunflower: a piece, then it sways and puffs pollen")
    piece(L, "bird", BIRD_W, BIRD_H, big_bird, "the bluebird on the fence: a piece, then it fetches an apple")
    piece(L, "beehive", 170, 200, beehive, "the beehive: a piece, then its bees fly out and buzz")
    piece(L, "cat", 220, 200, cat, "the cat: a piece, then it stretches and miaows")
    piece(L, "frog", 180, 150, frog, "the frog on its lily pad: a piece, then it jumps and splashes")
    art(L, "bird_fly", BIRD_W, BIRD_H, lambda p: big_bird(p, True), "the bluebird flying, wings up", m=8)
    art(L, "crown", 300, 260, crown, "the apple tree's crown (the trunk is in back.svg)", m=16)
    art(L, "apple", 60, 62, apple, "the apple the bird picks from the tree", m=4)
    art(L, "tulips", 200, 170, tulips, "tulips that puff out butterflies", m=8)
    art(L, "bees", 120, 76, bees, "three bees that fly out of the hive")
    art(L, "bush", 140, 96, bush, "a flowering bush that shakes a little", m=8)
    art(L, "cloud", 220, 110, cloud, "a cloud that drifts over the garden")
    art(L, "butterfly", 70, 60, lambda p: butterfly(p, 35, 32, 1.0, "#ff8fab", "#ffd43b"),
        "a butterfly that flutters over the garden")
    art(L, "butterfly_small", 48, 44, butterfly_small, "a butterfly for the tulips' burst")
    art(L, "drop", 32, 46, lambda p: p.raw('<path d="M16 2 C24 16 30 24 30 30 A14 14 0 0 1 2 30 C2 24 8 16 16 2 Z" fill="#ffffff"/>'),
        "a water drop for splash particles (tinted by the particle colour)")
    art(L, "leaf", 40, 32, leaf, "a leaf for falling-leaf particles (tinted by the particle colour)")
    write(L, "back.svg", back_svg(draw(back, "art"), "the garden"))
    write(L, "card.svg", card_svg(card, "the garden on its level card"))


if __name__ == "__main__":
    main()

# SPDX-License-Identifier: GPL-3.0-or-later
"""Level 1, the farm."""
from common import *

L = "level1"


def cow(p):
    # legs behind the body
    for x in (62, 96, 178, 210):
        p.rect(x, 132, 26, 72, WHITE, rx=12)
        p.raw(f'<rect x="{x + 3}" y="188" width="20" height="13" rx="5" fill="{INK}"/>')
    p.line("M42 104 q-26 14 -22 58", width=7)
    p.ellipse(22, 166, 9, 12, INK, width=5)
    p.ellipse(140, 168, 24, 13, "#ffb3c6")
    p.ellipse(135, 110, 100, 60, WHITE)
    p.raw(f'<path d="M72 78 q26 -10 38 12 q6 22 -22 28 q-26 -2 -24 -22 q0 -12 8 -18 Z" fill="{INK}"/>')
    p.raw(f'<path d="M150 126 q24 -14 40 6 q6 20 -18 26 q-26 0 -22 -32 Z" fill="{INK}"/>')
    p.raw(f'<path d="M160 58 q20 0 24 14 q-6 14 -26 8 Z" fill="{INK}"/>')
    p.glint(92, 72, 22, 10, rot=-15, opacity=0.35)
    # head
    p.ellipse(215, 54, 17, 9, WHITE, rot=-28)
    p.ellipse(283, 54, 14, 9, WHITE, rot=28)
    p.path("M224 38 q-8 -18 2 -30 q4 14 12 22 Z", "#ffe8a3", width=5)
    p.path("M272 36 q10 -16 2 -30 q-8 12 -14 22 Z", "#ffe8a3", width=5)
    p.ellipse(249, 80, 40, 40, WHITE)
    p.ellipse(254, 108, 32, 20, "#ffc9d6")
    p.raw(f'<ellipse cx="243" cy="104" rx="4" ry="5" fill="{INK}"/><ellipse cx="265" cy="104" rx="4" ry="5" fill="{INK}"/>')
    p.eye(234, 72, 7)
    p.eye(264, 72, 7)
    p.smile(254, 116, 12, 8, width=5)
    p.cheek(222, 92, 7)
    p.cheek(284, 90, 6)


def sheep(p):
    for x in (68, 94, 150, 176):
        p.rect(x, 118, 18, 52, "#5c4d6b", rx=8)
    p.blob([(70, 92, 34), (104, 66, 36), (146, 64, 34), (178, 90, 30), (150, 118, 32),
            (108, 120, 34), (66, 116, 26)], "#fffaf0")
    p.glint(96, 56, 20, 10, rot=-10, opacity=0.6)
    # head on the right
    p.ellipse(176, 40, 14, 8, "#5c4d6b", rot=-30)
    p.ellipse(226, 46, 14, 8, "#5c4d6b", rot=30)
    p.ellipse(200, 72, 30, 36, "#5c4d6b")
    p.blob([(186, 40, 13), (202, 34, 14), (217, 42, 12)], "#fffaf0", width=6)
    p.raw('<circle cx="189" cy="68" r="8" fill="#ffffff"/><circle cx="211" cy="68" r="8" fill="#ffffff"/>')
    p.eye(190, 69, 5)
    p.eye(212, 69, 5)
    p.smile(200, 90, 10, 8, width=4, color="#ffd6e0")
    p.cheek(182, 86, 6)
    p.cheek(219, 86, 6)


def pig(p):
    for x in (58, 88, 150, 178):
        p.rect(x, 120, 24, 44, "#ffb3c6", rx=10)
        p.raw(f'<rect x="{x + 3}" y="150" width="18" height="11" rx="4" fill="#d6336c"/>')
    p.line("M212 78 c22 -10 26 16 10 18 c-12 2 -10 -16 6 -18", width=6)
    p.ellipse(134, 92, 88, 58, "#ffb3c6")
    p.glint(150, 52, 26, 10, rot=-8, opacity=0.45)
    p.path("M30 40 L40 6 L66 30 Z", "#ff8fab", width=6)
    p.path("M84 28 L112 8 L112 42 Z", "#ff8fab", width=6)
    p.circle(70, 78, 48, "#ffb3c6")
    p.ellipse(42, 92, 22, 17, "#ff8fab")
    p.raw(f'<ellipse cx="35" cy="92" rx="4" ry="6" fill="{INK}"/><ellipse cx="49" cy="92" rx="4" ry="6" fill="{INK}"/>')
    p.eye(58, 64, 7)
    p.eye(88, 62, 7)
    p.smile(64, 118, 14, 9, width=5)
    p.cheek(96, 90, 8)


def hen(p):
    for x in (76, 108):
        p.rect(x, 142, 13, 34, "#ffa94d", rx=6, width=6)
        p.path(f"M{x - 10} 176 h34 a5 5 0 0 1 0 10 h-34 a5 5 0 0 1 0 -10 Z", "#ffa94d", width=6)
    p.ellipse(150, 66, 16, 30, "#ffe8cc", rot=30, width=6)
    p.ellipse(164, 86, 14, 26, "#ffd8a8", rot=55, width=6)
    p.ellipse(104, 108, 62, 50, "#fff4e6")
    p.circle(60, 60, 33, "#fff4e6")
    p.blob([(46, 26, 10), (60, 21, 11), (74, 28, 9)], "#ff6b6b", width=5)
    p.path("M30 54 L6 64 L30 74 Z", "#ffc94d", width=5)
    p.ellipse(34, 86, 8, 11, "#ff6b6b", width=5)
    p.raw(f'<ellipse cx="116" cy="108" rx="32" ry="22" fill="#ffe3c2" stroke="{INK}" stroke-width="6"/>'
          f'<path d="M96 108 q20 10 40 0" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    p.glint(72, 44, 12, 7, opacity=0.6)
    p.eye(54, 56, 7)
    p.smile(52, 78, 6, 4, width=4)
    p.cheek(70, 72, 7)


def tractor(p):
    # cabin and hood
    p.path("M40 126 V44 a10 10 0 0 1 10 -10 H124 a10 10 0 0 1 10 10 V88 H246 a18 18 0 0 1 18 18 "
           "V140 a10 10 0 0 1 -10 10 H50 a10 10 0 0 1 -10 -10 Z", "#ff6b6b")
    p.rect(28, 20, 118, 18, "#ffd43b", rx=9)
    p.rect(200, 42, 16, 50, "#adb5bd", rx=6)
    p.raw(f'<rect x="56" y="48" width="62" height="40" rx="9" fill="#a5d8ff" stroke="{INK}" stroke-width="6"/>'
          f'<path d="M66 78 L92 54" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.8"/>'
          f'<path d="M156 104 H236 M156 122 H236" stroke="#c92a2a" stroke-width="6" stroke-linecap="round"/>'
          f'<circle cx="254" cy="114" r="8" fill="#fff3bf" stroke="{INK}" stroke-width="4"/>')
    # wheels
    p.circle(84, 150, 52, "#4a4060")
    p.raw(f'<circle cx="84" cy="150" r="25" fill="#ffd43b" stroke="{INK}" stroke-width="6"/>'
          f'<circle cx="84" cy="150" r="7" fill="{INK}"/>')
    p.circle(222, 168, 32, "#4a4060")
    p.raw(f'<circle cx="222" cy="168" r="14" fill="#ffd43b" stroke="{INK}" stroke-width="5"/>'
          f'<circle cx="222" cy="168" r="4" fill="{INK}"/>')
    p.glint(60, 40, 14, 5, rot=0, opacity=0.6)


def egg(p):
    p.path("M55 8 C88 8 104 60 104 84 C104 110 82 124 55 124 C28 124 6 110 6 84 C6 60 22 8 55 8 Z",
           "#fff4dc")
    p.raw('<circle cx="40" cy="70" r="7" fill="#ffd8a8"/><circle cx="70" cy="52" r="5" fill="#ffd8a8"/>'
          '<circle cx="72" cy="96" r="8" fill="#ffd8a8"/>')
    p.glint(38, 40, 10, 16, rot=20, opacity=0.7)


def chick(p):
    p.path("M70 18 q4 -14 16 -12 q-6 6 -4 14 Z", "#ffe066", width=5)
    p.circle(65, 62, 44, "#ffe066")
    p.path("M104 52 L124 60 L104 68 Z", "#ffa94d", width=5)
    p.raw(f'<path d="M40 66 q-14 12 2 22 q12 -4 14 -16 Z" fill="#ffd43b" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    p.eye(70, 50, 6)
    p.eye(92, 50, 6)
    p.cheek(96, 66, 6)
    p.path("M14 76 L28 90 L42 76 L55 92 L68 76 L82 92 L95 76 L108 90 L118 76 "
           "C118 102 96 118 66 118 C36 118 14 102 14 76 Z", "#fff4dc", width=6)


def horse(p):
    p.path("M22 120 V70 q0 -30 20 -48 L50 8 L58 26 q10 -4 22 0 L88 8 L96 24 q14 20 10 46 V120 Z",
           "#c0855a", width=6)
    p.raw('<path d="M44 26 q-14 30 -12 70 l14 -6 q-2 -34 10 -60 Z" fill="#6b4226"/>')
    p.ellipse(66, 92, 26, 20, "#e8b98c", width=6)
    p.raw(f'<path d="M60 34 l6 24 l6 -24 Z" fill="#ffffff"/>'
          f'<ellipse cx="58" cy="96" rx="3" ry="4" fill="{INK}"/><ellipse cx="74" cy="96" rx="3" ry="4" fill="{INK}"/>')
    p.eye(52, 58, 6)
    p.eye(80, 58, 6)
    p.smile(66, 104, 8, 6, width=4)


def door_closed(p):
    # the barn door, in background pixels (drawn at 72 per unit over the door of back.svg)
    p.rect(10, 8, 90, 100, "#e03131", rx=6, width=6)
    p.raw('<path d="M18 16 L92 100 M92 16 L18 100" stroke="#fff3d6" stroke-width="8" stroke-linecap="round"/>'
          f'<path d="M55 10 V106" stroke="{INK}" stroke-width="5"/>')


def door_open(p):
    # the open doorway (dark, with hay) and both leaves swung out against the wall
    p.rect(50, 8, 90, 100, "#4a3b55", rx=6, width=6)
    p.raw('<path d="M56 104 q20 -24 40 -6 q18 -20 40 6 Z" fill="#ffd43b"/>')
    p.path("M50 8 L10 22 V114 L50 108 Z", "#e03131", width=6)
    p.path("M140 8 L180 22 V114 L140 108 Z", "#e03131", width=6)
    p.raw('<path d="M16 28 L46 100 M46 18 L16 104 M144 18 L174 104 M174 28 L144 100" '
          'stroke="#fff3d6" stroke-width="6" stroke-linecap="round"/>')


def barn(p):
    # in background pixels; the door region (1020..1110, 270..370) is drawn by door_closed
    p.path("M935 214 L1065 118 L1195 214 Z", "#c92a2a", width=8)
    p.rect(952, 200, 226, 172, "#ff6b6b", width=8)
    p.raw('<path d="M970 220 V360 M990 220 V360 M1140 220 V360 M1160 220 V360" stroke="#e03131" stroke-width="6"/>')
    p.path("M930 218 L1065 112 L1200 218", "none", width=8)
    p.raw(f'<path d="M930 218 L1065 112 L1200 218" fill="none" stroke="#fff3d6" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')
    p.circle(1065, 176, 22, "#ffd8a8", width=6)
    p.raw(f'<path d="M1065 156 V196 M1045 176 H1085" stroke="{INK}" stroke-width="5"/>')
    p.raw(f'<g transform="translate(1010 262)">{draw(door_closed, "art")}</g>')


def flower(p, x, y, c):
    p.raw(f'<g transform="translate({x} {y})">'
          + "".join(f'<circle cx="{9 * math.cos(math.radians(a)):.1f}" cy="{9 * math.sin(math.radians(a)):.1f}" r="7" fill="{c}"/>'
                    for a in range(0, 360, 72))
          + '<circle r="5" fill="#ffa94d"/></g>')


def fence(p, x0, x1, y, posts):
    p.raw(f'<path d="M{x0} {y - 28} H{x1} M{x0} {y - 8} H{x1}" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
          f'<path d="M{x0} {y - 28} H{x1} M{x0} {y - 8} H{x1}" stroke="#e8a86b" stroke-width="7" stroke-linecap="round"/>')
    for x in posts:
        p.raw(f'<rect x="{x}" y="{y - 44}" width="16" height="52" rx="6" fill="#e8a86b" stroke="{INK}" stroke-width="6"/>')


def back(p):
    # Drawn in box pixels; every curve that meets the box's edge is carried on smoothly (its
    # tangent kept) to the bleed's edges, so a wider or taller screen sees the farm go on.
    p.raw(sky())
    # far hills with round trees, two more of them out at the sides
    p.raw(f'<path d="M{LEFT} 318 Q-100 364 0 330 Q200 262 430 318 T860 300 T1280 280 '
          f'Q1500 334 {RIGHT} 300 V{BOTTOM} H{LEFT} Z" fill="#b2f2bb"/>')
    for (x, y, r) in ((-150, 316, 24), (240, 282, 26), (300, 290, 20), (820, 282, 24), (1240, 262, 22),
                      (1420, 290, 26)):
        p.raw(f'<rect x="{x - 5}" y="{y}" width="10" height="30" rx="4" fill="#a9714b"/>'
              f'<circle cx="{x}" cy="{y - 8}" r="{r}" fill="#51cf66"/>')
    # meadow, path and front meadow
    p.raw(f'<path d="M{LEFT} 414 Q-150 428 0 402 Q300 350 640 390 T1280 372 Q1380 353 {RIGHT} 356 '
          f'V{BOTTOM} H{LEFT} Z" fill="#8ce99a"/>')
    # the path widens on towards the viewer below the box; it closes out of sight
    p.raw(f'<path d="M555 {BOTTOM + 8} L600 720 C640 600 860 520 1010 372 L1120 372 C1000 540 880 620 880 720 '
          f'L880 {BOTTOM + 8} Z" fill="#f3d9a4" stroke="#e0b85c" stroke-width="6"/>')
    p.raw(f'<path d="M{LEFT} 606 Q-160 625 0 590 Q320 520 620 590 L600 720 L555 {BOTTOM + 8} '
          f'H{LEFT} Z" fill="#69db7c"/>')
    p.raw(f'<path d="M880 {BOTTOM} V720 Q940 600 1280 560 Q1400 546 {RIGHT} 548 V{BOTTOM} Z" fill="#69db7c"/>')
    # fences: the left one runs on out of the picture
    fence(p, LEFT - 10, 330, 408, range(20 - 50 * 5, 330, 50))
    fence(p, 790, 930, 392, range(800, 930, 50))
    p.group("translate(0 0)", barn)
    # mud puddle for the pig
    p.raw(f'<ellipse cx="935" cy="604" rx="150" ry="34" fill="#a47148" stroke="#7f5539" stroke-width="6"/>'
          '<ellipse cx="900" cy="598" rx="60" ry="10" fill="#c08552"/>')
    # haystack on the left and flowers in the grass, some out in the bleed
    p.raw(f'<path d="M40 520 Q120 360 210 520 Z" fill="#ffd43b" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
          '<path d="M80 470 q40 -20 80 0 M70 500 q50 -20 100 0" fill="none" stroke="#f59f00" stroke-width="6" stroke-linecap="round"/>')
    for (x, y, c) in ((120, 650, "#ff8fab"), (300, 690, "#ffd43b"), (250, 600, "#ffffff"),
                      (560, 700, "#ff8fab"), (1000, 690, "#ffd43b"), (1150, 640, "#ffffff"),
                      (1230, 700, "#ff8fab"), (540, 520, "#ffffff"), (420, 470, "#ffd43b"),
                      (-160, 520, "#ffffff"), (-90, 680, "#ffd43b"), (-60, 780, "#ff8fab"),
                      (180, 790, "#ffffff"), (420, 770, "#ffd43b"), (1040, 800, "#ff8fab"),
                      (1360, 480, "#ffd43b"), (1440, 640, "#ffffff"), (1340, 760, "#ff8fab")):
        flower(p, x, y, c)


def wheat(p):
    for (x, h) in ((20, 70), (40, 86), (60, 76)):
        p.raw(f'<path d="M{x} 100 V{100 - h + 14}" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>'
              f'<path d="M{x} 100 V{100 - h + 14}" stroke="#e0b85c" stroke-width="4" stroke-linecap="round"/>'
              f'<ellipse cx="{x}" cy="{100 - h + 8}" rx="9" ry="16" fill="#ffd43b" stroke="{INK}" stroke-width="5"/>')


def card(p):
    p.raw('<rect x="0" y="-20" width="200" height="170" fill="#a5e3ff"/>')
    p.raw('<path d="M6 78 Q60 58 110 74 T194 66 V150 H6 Z" fill="#8ce99a"/>')
    p.raw('<path d="M6 104 Q70 90 130 104 T194 100 V150 H6 Z" fill="#69db7c"/>')
    p.raw(f'<g transform="translate(72 2) scale(0.22)">')
    sun(p)
    p.raw('</g>')
    # a small barn
    p.raw(f'<path d="M128 60 L156 40 L184 60 Z" fill="#c92a2a" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
          f'<rect x="132" y="58" width="48" height="36" fill="#ff6b6b" stroke="{INK}" stroke-width="4"/>'
          f'<rect x="146" y="70" width="20" height="24" fill="#e03131" stroke="{INK}" stroke-width="3"/>')
    p.raw(f'<g transform="translate(36 58) scale(0.3)">')
    cow(p)
    p.raw('</g>')


def main():
    piece(L, "sun", 200, 200, sun, "the sun of the farm: a piece, then it spins and shines")
    piece(L, "cow", 300, 220, cow, "the cow: a piece, then it jumps and moos")
    piece(L, "sheep", 240, 180, sheep, "the sheep: a piece, then it hops and baas")
    piece(L, "pig", 240, 170, pig, "the pig: a piece, then it wiggles in the mud")
    piece(L, "hen", 190, 190, hen, "the hen: a piece, then it flaps and lays an egg")
    piece(L, "tractor", 280, 210, tractor, "the tractor: a piece, then it drives up the hill and back")
    art(L, "egg", 110, 130, egg, "the egg the hen lays; it hatches into the chick")
    art(L, "chick", 130, 120, chick, "the chick that hatches from the egg")
    art(L, "horse", 128, 124, horse, "the horse that looks out of the barn (72 pixels per unit)")
    art(L, "door_closed", 110, 116, door_closed, "the closed barn door, drawn over back.svg at 72 pixels per unit")
    art(L, "door_open", 190, 120, door_open, "the open barn door, drawn over back.svg at 72 pixels per unit")
    write(L, "back.svg", back_svg(draw(back, "art"), "the farm"))
    art(L, "cloud", 220, 110, cloud, "a cloud that drifts over the farm")
    art(L, "butterfly", 70, 60, lambda p: butterfly(p, 35, 32, 1.0, "#ffa94d", "#ffd43b"),
        "a butterfly that flutters over the meadow")
    art(L, "wheat", 80, 100, wheat, "ears of wheat that shake in the wind")
    art(L, "puff", 64, 64, lambda p: p.raw('<circle cx="32" cy="32" r="28" fill="#ffffff"/>'),
        "a round puff for smoke and mud particles (tinted by the particle colour)")
    write(L, "card.svg", card_svg(card, "the farm on its level card"))


if __name__ == "__main__":
    main()

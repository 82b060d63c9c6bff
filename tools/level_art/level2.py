# SPDX-License-Identifier: GPL-3.0-or-later
"""Level 2, the sea."""
from common import *

L = "level2"


def boat(p):
    # mast, sail and flag, then the hull
    p.rect(132, 14, 12, 150, "#c0855a", rx=5, width=6)
    p.path("M120 30 L46 150 H120 Z", "#fff9db")
    p.raw(f'<path d="M112 64 L70 132" stroke="#74c0fc" stroke-width="10" stroke-linecap="round"/>')
    p.path("M156 40 L236 150 H156 Z", "#ffffff")
    p.path("M144 14 L182 26 L144 40 Z", "#ffd43b", width=6)
    p.path("M14 156 H266 L240 214 Q236 222 226 222 H58 Q48 222 44 214 Z", "#ff6b6b", width=8)
    p.raw(f'<path d="M28 176 H256" stroke="#ffffff" stroke-width="12"/>'
          f'<path d="M14 156 H266" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>')
    for x in (92, 140, 188):
        p.raw(f'<circle cx="{x}" cy="198" r="10" fill="#d0ebff" stroke="{INK}" stroke-width="5"/>')
    p.glint(90, 90, 10, 24, rot=30, opacity=0.6)


def seaplane(p):
    """The little seaplane that flies over the sea: red body, yellow wing, two floats below."""
    # floats and their struts first, so the body sits over them
    p.line("M96 112 L86 146 M176 112 L186 146", width=8, color="#868e96")
    p.path("M28 142 H232 Q250 142 250 152 Q250 162 232 162 H40 Q28 162 24 152 Z", "#ffffff", width=6)
    # the tail fin and its stripe
    p.path("M46 92 L22 30 Q20 22 30 24 L76 72 Z", "#4dabf7")
    # the body: a round-nosed drop from the tail to the propeller
    p.path("M34 96 Q36 70 70 66 H196 Q232 66 236 96 Q232 122 196 124 H80 Q40 122 34 96 Z", "#ff6b6b")
    p.raw(f'<path d="M70 106 H214" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>')
    # the side windows and the plane's bright eye and smile on the nose
    p.rect(118, 76, 26, 20, "#d0ebff", rx=8, width=5)
    p.rect(152, 76, 26, 20, "#d0ebff", rx=8, width=5)
    p.eye(212, 88, 7)
    p.smile(214, 101, 9, 6, width=5)
    p.cheek(199, 102, 6)
    # the high wing on its struts
    p.line("M106 68 L112 50 M174 68 L168 50", width=7, color="#868e96")
    p.rect(66, 30, 148, 22, "#ffd43b", rx=10)
    # the propeller at the nose
    p.circle(240, 96, 9, "#ffa94d", width=6)
    p.path("M240 96 Q250 62 244 34 Q236 62 240 96 Q250 130 244 158 Q234 130 240 96 Z", "#adb5bd", width=5)
    p.glint(100, 82, 18, 6, rot=-4, opacity=0.55)


def lighthouse(p):
    # a tapered tower in red and white bands, lamp room, dome and door
    top, bot = 104, 292
    def xl(y):
        return 42 - (y - top) * 18 / (bot - top)
    def xr(y):
        return 108 + (y - top) * 18 / (bot - top)
    p.path(f"M{xl(top):.1f} {top} H{xr(top):.1f} L{xr(bot):.1f} {bot} H{xl(bot):.1f} Z", "#ffffff")
    for (y0, y1) in ((130, 172), (214, 256)):
        p.raw(f'<path d="M{xl(y0):.1f} {y0} H{xr(y0):.1f} L{xr(y1):.1f} {y1} H{xl(y1):.1f} Z" fill="#ff6b6b"/>')
    p.raw(f'<path d="M{xl(top):.1f} {top} H{xr(top):.1f} L{xr(bot):.1f} {bot} H{xl(bot):.1f} Z" fill="none" '
          f'stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    p.raw(f'<path d="M62 292 V254 a13 13 0 0 1 26 0 V292 Z" fill="#c0855a" stroke="{INK}" stroke-width="6"/>'
          f'<circle cx="75" cy="196" r="9" fill="#d0ebff" stroke="{INK}" stroke-width="5"/>')
    p.rect(28, 92, 94, 16, "#ff6b6b", rx=6)
    p.rect(46, 50, 58, 46, "#ffe066", rx=6)
    p.raw(f'<path d="M66 52 V94 M84 52 V94" stroke="{INK}" stroke-width="5"/>')
    p.path("M38 54 Q75 6 112 54 Z", "#ff6b6b")
    p.circle(75, 20, 8, "#ffd43b", width=5)
    p.glint(56, 150, 6, 26, rot=0, opacity=0.5)


def beam(p):
    # light from the lamp: two soft wedges, no outline (it is light)
    p.raw('<path d="M160 45 L10 8 Q0 45 10 82 Z" fill="#fff3bf" opacity="0.75"/>'
          '<path d="M160 45 L310 8 Q320 45 310 82 Z" fill="#fff3bf" opacity="0.75"/>'
          '<circle cx="160" cy="45" r="26" fill="#fff9db" opacity="0.9"/>')


def whale(p):
    p.path("M58 96 Q20 60 8 74 Q18 100 40 112 Q18 124 10 150 Q24 160 60 124 Z", "#748ffc")
    p.path("M50 112 C50 40 150 18 220 30 C290 42 296 112 276 140 C256 172 150 178 100 160 "
           "C72 150 50 136 50 112 Z", "#748ffc")
    p.path("M96 150 C150 172 240 168 272 136 C250 150 150 156 96 150 Z", "#dbe4ff", width=5)
    p.raw(f'<path d="M150 150 q10 22 34 24 q-6 -20 -18 -28 Z" fill="#5c7cfa" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    p.raw(f'<path d="M200 30 q6 -12 16 -10" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    p.glint(150, 52, 34, 10, rot=-8, opacity=0.45)
    p.eye(234, 86, 10)
    p.smile(246, 116, 18, 12, width=6)
    p.cheek(226, 110, 9)


def fish(p):
    p.path("M30 70 L6 34 Q4 30 10 30 L44 52 Z", "#ffa94d", width=6)
    p.path("M30 70 L6 106 Q4 110 10 110 L44 88 Z", "#ffa94d", width=6)
    p.path("M96 28 Q110 4 134 14 Q128 26 126 34 Z", "#ffa94d", width=6)
    p.ellipse(110, 72, 74, 50, "#ff922b")
    p.raw(f'<path d="M84 26 Q70 72 84 118" fill="none" stroke="#ffffff" stroke-width="14"/>'
          f'<path d="M134 26 Q120 72 134 118" fill="none" stroke="#ffffff" stroke-width="14"/>'
          f'<ellipse cx="110" cy="72" rx="74" ry="50" fill="none" stroke="{INK}" stroke-width="7"/>'
          f'<path d="M100 92 q16 18 30 4" fill="#ffa94d" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    p.glint(110, 40, 20, 7, rot=0, opacity=0.5)
    p.eye(156, 62, 8)
    p.smile(166, 88, 10, 8, width=5)
    p.cheek(146, 86, 7)


def crab(p):
    # legs, claws up, round body, eyes on stalks
    for (x, s) in ((54, -1), (44, -1), (146, 1), (156, 1)):
        p.line(f"M{x} 96 q{s * 22} 10 {s * 28} 34", width=8, color="#e03131")
    for (x, s) in ((38, -1), (162, 1)):
        p.line(f"M{100 + s * 40} 78 Q{x + s * 2} 60 {x} 44", width=9, color="#e03131")
        p.path(f"M{x} 44 q{-s * 26} -4 {-s * 20} -30 q{s * 18} -6 {s * 28} 12 q{-s * 12} 2 {-s * 12} 12 "
               f"q{s * 16} -2 {s * 20} 8 q{-s * 8} 12 {-s * 16} -2 Z", "#ff6b6b", width=6)
    p.line("M84 60 V36 M116 60 V36", width=7)
    p.ellipse(100, 88, 58, 38, "#ff6b6b")
    p.circle(84, 32, 13, WHITE, width=6)
    p.circle(116, 32, 13, WHITE, width=6)
    p.eye(86, 33, 6)
    p.eye(118, 33, 6)
    p.smile(100, 92, 16, 12, width=6)
    p.cheek(70, 92, 7)
    p.cheek(130, 92, 7)
    p.glint(84, 68, 14, 6, rot=-10, opacity=0.5)


def gull(p, up=False):
    if up:
        p.path("M64 52 Q40 4 6 10 Q30 30 44 58 Z", "#ced4da", width=6)
        p.path("M86 52 Q110 4 144 10 Q120 30 106 58 Z", "#ced4da", width=6)
    else:
        p.path("M62 54 Q30 50 6 70 Q40 78 60 66 Z", "#ced4da", width=6)
        p.path("M88 54 Q120 50 144 70 Q110 78 90 66 Z", "#ced4da", width=6)
    p.ellipse(76, 62, 34, 22, WHITE)
    p.circle(100, 46, 18, WHITE)
    p.path("M114 44 L136 50 L114 56 Z", "#ffc94d", width=5)
    p.line("M68 82 v10 M84 82 v10", width=6, color="#ff922b")
    p.eye(104, 42, 5)
    p.cheek(98, 54, 5)


def ball(p):
    # a beach ball: coloured wedges round a white hub
    import math
    cols = ["#ff6b6b", "#ffffff", "#ffd43b", "#ffffff", "#4dabf7", "#ffffff"]
    for k, c in enumerate(cols):
        a0, a1 = math.radians(k * 60 - 90), math.radians(k * 60 - 30)
        p.raw(f'<path d="M50 50 L{50 + 42 * math.cos(a0):.1f} {50 + 42 * math.sin(a0):.1f} '
              f'A42 42 0 0 1 {50 + 42 * math.cos(a1):.1f} {50 + 42 * math.sin(a1):.1f} Z" fill="{c}"/>')
    p.circle(50, 50, 42, "none")
    p.raw('<circle cx="50" cy="50" r="9" fill="#ffffff" stroke="#3b3355" stroke-width="4"/>')
    p.glint(34, 30, 10, 6, opacity=0.7)


def chest(p, opened=False):
    if opened:
        p.path("M22 66 L36 14 Q40 4 52 4 H128 Q140 4 144 14 L158 66 Z", "#a9714b")
        p.raw(f'<path d="M40 56 L50 16 H130 L140 56 Z" fill="#6b4226"/>')
        p.blob([(50, 74, 16), (74, 66, 18), (100, 62, 20), (126, 68, 16), (140, 76, 12)], "#ffd43b", width=5)
        p.raw('<circle cx="74" cy="62" r="7" fill="#fff3bf"/><circle cx="112" cy="58" r="6" fill="#fff3bf"/>')
    p.rect(14, 74, 152, 70, "#c0855a", rx=10)
    p.raw(f'<path d="M50 76 V142 M130 76 V142" stroke="#ffd43b" stroke-width="12"/>'
          f'<path d="M50 76 V142 M130 76 V142" stroke="{INK}" stroke-width="3" opacity="0.4"/>')
    if not opened:
        p.path("M14 78 V52 Q14 28 40 28 H140 Q166 28 166 52 V78 Z", "#a9714b")
        p.raw(f'<path d="M50 30 V78 M130 30 V78" stroke="#ffd43b" stroke-width="12"/>')
        p.raw(f'<path d="M14 78 V52 Q14 28 40 28 H140 Q166 28 166 52 V78 Z" fill="none" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    p.rect(78, 68, 24, 28, "#ffd43b", rx=5, width=5)
    p.raw(f'<circle cx="90" cy="80" r="4" fill="{INK}"/>')


def seaweed(p):
    for (x, c, d) in ((22, "#40c057", "M22 128 q-14 -30 0 -60 q14 -30 -2 -58"),
                      (46, "#69db7c", "M46 128 q14 -24 0 -48 q-12 -24 4 -44"),
                      (60, "#2f9e44", "M60 128 q-8 -20 2 -40")):
        p.raw(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>'
              f'<path d="{d}" fill="none" stroke="{c}" stroke-width="8" stroke-linecap="round"/>')


def school(p):
    for (x, y, s) in ((30, 30, 0.8), (80, 50, 1.0), (130, 26, 0.7)):
        p.raw(f'<g transform="translate({x} {y}) scale({s})">'
              f'<path d="M-22 0 L-36 -12 V12 Z" fill="#ffe066" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
              f'<ellipse rx="24" ry="14" fill="#ffe066" stroke="{INK}" stroke-width="4"/>'
              f'<circle cx="10" cy="-3" r="3.5" fill="{INK}"/></g>')


def drop(p):
    p.raw('<path d="M16 2 C24 16 30 24 30 30 A14 14 0 0 1 2 30 C2 24 8 16 16 2 Z" fill="#ffffff"/>')


def bubble(p):
    p.raw('<circle cx="24" cy="24" r="18" fill="#ffffff" fill-opacity="0.25" stroke="#ffffff" stroke-width="5"/>'
          '<circle cx="17" cy="17" r="5" fill="#ffffff"/>')


SURFACE = 274  # the sea line, px (world y 1.2)


def coral(p, x, y, c):
    p.raw(f'<path d="M{x} {y} v-60 M{x} {y - 30} l-22 -22 M{x} {y - 40} l20 -26" fill="none" stroke="{INK}" '
          f'stroke-width="20" stroke-linecap="round"/><path d="M{x} {y} v-60 M{x} {y - 30} l-22 -22 M{x} {y - 40} l20 -26" '
          f'fill="none" stroke="{c}" stroke-width="11" stroke-linecap="round"/>')


def back(p):
    # Drawn in box pixels; sky, sea and sand run on to the bleed's edges (curves keep their
    # tangent where they leave the box), so a wider or taller screen sees more of the sea.
    p.raw(sky("#8fd3ff", "#e7f5ff", SURFACE + 10, "sky"))
    p.raw('<defs><linearGradient id="sea" x1="0" y1="0" x2="0" y2="1">'
          '<stop offset="0" stop-color="#74c0fc"/><stop offset="1" stop-color="#1c7ed6"/></linearGradient></defs>')
    # far island with rocks for the lighthouse, and a bare rock far off to the left
    p.raw(f'<path d="M990 {SURFACE + 4} Q1010 250 1060 262 Q1090 236 1130 254 Q1170 244 1200 {SURFACE + 4} Z" '
          f'fill="#adb5bd" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
          f'<path d="M1030 262 q20 -8 34 4 M1110 256 q16 -6 30 6" fill="none" stroke="#868e96" stroke-width="6" stroke-linecap="round"/>')
    p.raw(f'<path d="M-190 {SURFACE + 4} Q-172 256 -140 260 Q-116 246 -90 {SURFACE + 4} Z" '
          f'fill="#adb5bd" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    # the sea's gradient spans its rectangle's height: it stops at the box's foot, as before,
    # and the sand covers everything below it right across the bleed
    p.raw(f'<rect x="{LEFT}" y="{SURFACE}" width="{BACK_W}" height="{720 - SURFACE}" fill="url(#sea)"/>')
    # light in the water
    for (x, w) in ((-190, 70), (200, 90), (520, 70), (860, 110), (1150, 80), (1400, 70)):
        p.raw(f'<path d="M{x} {SURFACE} L{x + w} {SURFACE} L{x + w * 2.2:.0f} 620 L{x + w * 0.6:.0f} 620 Z" fill="#ffffff" opacity="0.08"/>')
    # the waves along the surface, in step with the box's own from x = 0
    x0 = (LEFT // 80) * 80
    d = f"M{x0} {SURFACE}"
    for x in range(x0, RIGHT, 80):
        d += f" q20 -14 40 0 q20 14 40 0"
    p.raw(f'<path d="{d} V{SURFACE + 26} H{x0} Z" fill="#a5d8ff"/>')
    p.raw(f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>')
    # sand floor with shells and coral; its outline closes out of sight past the edges
    p.raw(f'<path d="M{LEFT - 8} 598 Q-100 630 0 610 Q200 570 420 600 T860 590 T1280 585 Q1390 604 {RIGHT + 8} 596 '
          f'V{BOTTOM + 8} H{LEFT - 8} Z" fill="#ffe8a3" stroke="#e0b85c" stroke-width="6"/>')
    for (x, y) in ((150, 660), (380, 690), (640, 650), (930, 690), (1180, 650), (760, 700),
                   (-150, 680), (-60, 780), (260, 800), (560, 770), (880, 810), (1120, 760),
                   (1360, 660), (1430, 790)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="5" fill="#e0b85c"/><circle cx="{x + 22}" cy="{y + 10}" r="3" fill="#e0b85c"/>')
    for (x, y, c) in ((60, 610, "#ff8fab"), (240, 602, "#ffa94d"), (1240, 590, "#ff8fab"),
                      (-120, 616, "#ffa94d"), (1470, 604, "#ffa94d")):
        coral(p, x, y, c)
    p.raw(f'<path d="M120 560 q30 -50 80 -20 q40 -10 50 40 Z" fill="#868e96" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    p.raw(f'<path d="M1320 604 q24 -40 64 -16 q32 -8 40 32 Z" fill="#868e96" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    # starfish: the one of the box and one more down in the bleed
    for (cx, cy) in ((1060, 690), (300, 790)):
        pts = []
        for k in range(10):
            r = 30 if k % 2 == 0 else 13
            a = math.radians(k * 36 - 90)
            pts.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
        p.raw(f'<path d="M{" L".join(pts)} Z" fill="#ffa94d" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')


def card(p):
    p.raw('<rect x="0" y="-20" width="200" height="170" fill="#a5d8ff"/>')
    p.raw('<path d="M6 62 H194 V150 H6 Z" fill="#4dabf7"/>')
    p.raw('<path d="M6 62 q12 -8 24 0 t24 0 t24 0 t24 0 t24 0 t24 0 t24 0 t24 0" fill="none" stroke="#ffffff" stroke-width="4"/>')
    p.raw('<g transform="translate(130 10) scale(0.24)">')
    seaplane(p)
    p.raw('</g>')
    p.raw('<g transform="translate(20 8) scale(0.24)">')
    boat(p)
    p.raw('</g>')
    p.raw('<g transform="translate(76 70) scale(0.3)">')
    whale(p)
    p.raw('</g>')


def main():
    piece(L, "seaplane", 260, 170, seaplane, "the seaplane over the sea: a piece, then it loops the loop")
    piece(L, "boat", 280, 230, boat, "the sailing boat: a piece, then it rocks on the waves")
    piece(L, "lighthouse", 150, 300, lighthouse, "the lighthouse: a piece, then its lamp lights up")
    piece(L, "whale", 300, 190, whale, "the whale: a piece, then it swims and spouts")
    piece(L, "fish", 200, 140, fish, "the fish: a piece, then it swims a loop and blows bubbles")
    piece(L, "crab", 200, 140, crab, "the crab: a piece, then it dances sideways")
    art(L, "seagull", 150, 100, lambda p: gull(p, False), "the seagull, wings out", m=6)
    art(L, "seagull_flap", 150, 100, lambda p: gull(p, True), "the seagull, wings up", m=6)
    art(L, "ball", 100, 100, ball, "the beach ball the seagull picks up", m=4)
    art(L, "chest", 180, 150, lambda p: chest(p, False), "the treasure chest, shut", m=6)
    art(L, "chest_open", 180, 150, lambda p: chest(p, True), "the treasure chest, open and full of gold", m=6)
    art(L, "beam", 320, 90, beam, "the lighthouse's light")
    art(L, "seaweed", 80, 140, seaweed, "seaweed that sways")
    art(L, "school", 160, 76, school, "a little school of fish that swims by")
    art(L, "cloud", 220, 110, cloud, "a cloud that drifts over the sea")
    art(L, "drop", 32, 46, drop, "a water drop for splash particles (tinted by the particle colour)")
    art(L, "bubble", 48, 48, bubble, "a bubble for bubble particles")
    write(L, "back.svg", back_svg(draw(back, "art"), "the sea"))
    write(L, "card.svg", card_svg(card, "the sea on its level card"))


if __name__ == "__main__":
    main()

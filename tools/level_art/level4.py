# SPDX-License-Identifier: GPL-3.0-or-later
"""Level 4, the savannah."""
from common import *

L = "level4"

# Colours of this level that the shared palette does not name: the lion's gold and mane, the
# giraffe's patches, the hippo's lavender, the dry grass.
LION = "#ffc94d"
MANE = "#ff922b"
MANE_DARK = "#e8590c"
PATCH = "#c0855a"
HIPPO = "#b197fc"
HIPPO_PALE = "#d0bfff"
ELEPHANT = "#adb5bd"
ELEPHANT_PALE = "#ced4da"
JEEP = "#51cf66"
JEEP_DARK = "#2f9e44"


def thick(p, d, width, fill, rim=7):
    """A tube (a trunk, a tail, a monkey's arm) drawn as a stroke with its own ink outline, rim
    pixels wide on each side. The shadow sees one stroke as wide as the outlined tube."""
    if p.mode == "art":
        p.line(d, width=width + 2 * rim, color=INK)
        p.line(d, width=width, color=fill)
    else:
        p.line(d, width=width + 2 * rim)


def tuft(p, cx, cy, r, fill):
    """A little bushy end (a tail's tuft, a mane's curl)."""
    p.blob([(cx, cy, r), (cx - r * 0.6, cy + r * 0.5, r * 0.7), (cx + r * 0.6, cy + r * 0.5, r * 0.7)],
           fill, width=5)


# --- the pieces -----------------------------------------------------------------------------

def lion(p, yawn=False):
    # tail behind, then body, legs, and the big maned head on the left
    thick(p, "M196 150 Q236 140 226 96", 7, LION, rim=5)
    tuft(p, 226, 88, 13, MANE)
    p.ellipse(150, 142, 74, 44, LION)
    p.glint(150, 114, 28, 8, rot=-4, opacity=0.4)
    for x in (168, 200):
        p.ellipse(x, 184, 20, 12, LION, width=6)
    for x in (64, 104):
        p.rect(x, 128, 32, 58, LION, rx=14)
        p.ellipse(x + 16, 186, 22, 12, LION, width=6)
        p.raw(f'<path d="M{x + 10} 186 v8 M{x + 22} 186 v8" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    # the mane: a ring of curls round the face
    curls = []
    for k in range(12):
        a = math.radians(k * 30)
        curls.append((84 + 52 * math.cos(a), 78 + 50 * math.sin(a), 24))
    p.blob(curls + [(84, 78, 56)], MANE, width=6)
    for k in range(12):
        a = math.radians(k * 30 + 15)
        p.raw(f'<circle cx="{84 + 58 * math.cos(a):.1f}" cy="{78 + 56 * math.sin(a):.1f}" r="8" fill="{MANE_DARK}" opacity="0.5"/>')
    if not yawn:
        p.circle(50, 40, 12, LION, width=6)
        p.circle(118, 40, 12, LION, width=6)
        p.circle(84, 80, 44, LION)
        p.ellipse(84, 100, 26, 18, "#fff3d6", width=5)
        p.raw(f'<path d="M76 90 h16 l-8 9 Z" fill="#a9714b" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
              f'<path d="M84 99 q-7 10 -16 5 M84 99 q7 10 16 5" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
        p.eye(68, 72, 8)
        p.eye(100, 72, 8)
        p.cheek(56, 96, 7)
        p.cheek(112, 96, 7)
        p.glint(68, 52, 12, 6, rot=-20, opacity=0.45)
    else:
        # head thrown back a little, eyes shut, mouth wide open in a big sleepy yawn
        p.circle(52, 34, 12, LION, width=6)
        p.circle(118, 36, 12, LION, width=6)
        p.circle(85, 76, 44, LION)
        p.raw(f'<path d="M60 62 q8 6 16 0 M94 62 q8 6 16 0" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
        p.ellipse(85, 100, 30, 26, "#fff3d6", width=5)
        p.ellipse(85, 102, 16, 20, "#c92a2a", width=5)
        p.raw('<ellipse cx="85" cy="112" rx="10" ry="7" fill="#ff8fab"/>'
              f'<path d="M77 84 h16 l-8 8 Z" fill="#a9714b" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
        p.cheek(56, 88, 7)
        p.cheek(114, 88, 7)


def elephant(p):
    # facing left: legs, body, tail, head, big ear, and the trunk curled up high
    for (x, c) in ((150, "#868e96"), (226, "#868e96"), (112, ELEPHANT), (190, ELEPHANT)):
        p.rect(x, 150, 40, 76, c, rx=14)
        p.raw(f'<path d="M{x + 8} 220 h24" stroke="#fff4e6" stroke-width="7" stroke-linecap="round"/>')
    p.line("M276 118 Q294 140 286 164", width=7)
    tuft(p, 286, 168, 8, "#868e96")
    p.ellipse(184, 126, 96, 68, ELEPHANT)
    p.glint(200, 82, 40, 12, rot=-6, opacity=0.45)
    thick(p, "M70 128 Q34 138 26 104 Q20 70 40 44", 24, ELEPHANT)
    p.circle(42, 40, 13, ELEPHANT, width=6)
    p.raw(f'<ellipse cx="42" cy="37" rx="6" ry="4" fill="{INK}" opacity="0.6"/>')
    p.circle(92, 96, 54, ELEPHANT)
    p.path("M128 62 Q190 40 192 108 Q194 168 130 150 Q112 120 128 62 Z", ELEPHANT_PALE)
    p.raw('<path d="M138 76 Q178 64 178 108 Q178 146 140 138 Q128 112 138 76 Z" fill="#ffb3c6" opacity="0.75"/>')
    p.path("M66 140 Q50 160 30 156 Q44 146 56 132 Z", "#fff4e6", width=5)
    p.eye(86, 84, 9)
    p.smile(92, 130, 14, 10, width=5)
    p.cheek(108, 110, 9)
    p.raw(f'<path d="M74 60 q10 -8 22 -4" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')


def giraffe(p):
    # facing left, long neck up to the head in the top-left corner
    for (x, c) in ((108, "#fab005"), (160, "#fab005"), (92, "#ffd43b"), (144, "#ffd43b")):
        p.rect(x, 196, 20, 94, c, rx=9, width=6)
        p.raw(f'<rect x="{x + 2}" y="278" width="16" height="10" rx="4" fill="#6b4226"/>')
    p.line("M182 186 Q196 206 192 232", width=6)
    tuft(p, 192, 236, 8, "#6b4226")
    p.path("M64 78 L96 66 L150 157 L92 173 Z", "#ffd43b")
    p.ellipse(138, 192, 54, 36, "#ffd43b")
    p.raw('<path d="M64 78 L96 66 L150 157 L92 173 Z" fill="#ffd43b"/>')
    for (x, y, r) in ((118, 186, 11), (150, 200, 12), (164, 178, 9), (126, 208, 8), (176, 198, 8),
                      (108, 160, 9), (98, 136, 9), (88, 112, 8), (80, 92, 7)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{PATCH}"/>')
    p.raw(f'<path d="M64 78 L92 173 M150 157 L96 66" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>')
    # the head: horns, ear, muzzle
    p.line("M70 34 L66 12 M86 34 L88 12", width=6, color="#a9714b")
    p.circle(66, 12, 7, "#6b4226", width=5)
    p.circle(88, 12, 7, "#6b4226", width=5)
    p.ellipse(104, 40, 16, 8, "#ffd43b", rot=-20, width=6)
    p.ellipse(66, 50, 40, 28, "#ffd43b", rot=-12)
    p.ellipse(36, 60, 22, 18, "#fff3bf", width=6)
    p.raw(f'<ellipse cx="30" cy="56" rx="3.5" ry="4.5" fill="{INK}"/>')
    p.eye(70, 42, 7)
    p.smile(42, 70, 10, 6, width=5)
    p.cheek(82, 58, 7)
    p.glint(56, 34, 10, 5, rot=-20, opacity=0.5)


def zebra(p):
    # facing right: legs, body with stripes, neck, mane, head
    legs = ((56, "#ced4da"), (142, "#ced4da"), (72, WHITE), (158, WHITE))
    for (x, c) in legs:
        p.rect(x, 116, 22, 64, c, rx=9, width=6)
        p.raw(f'<path d="M{x + 4} 140 h14 M{x + 4} 156 h14" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
              f'<rect x="{x + 2}" y="168" width="18" height="10" rx="4" fill="{INK}"/>')
    p.line("M40 90 Q18 104 22 132", width=6)
    tuft(p, 22, 136, 8, INK)
    p.ellipse(108, 98, 72, 42, WHITE)
    for (x, t) in ((60, 0.62), (80, 0.8), (100, 0.86), (120, 0.86), (140, 0.8)):
        dx = (x - 108) / 72
        h = 42 * math.sqrt(1 - dx * dx) * t
        p.raw(f'<path d="M{x} {98 - h:.0f} Q{x + 8} 98 {x} {98 + h * 0.7:.0f}" fill="none" stroke="{INK}" '
              f'stroke-width="9" stroke-linecap="round"/>')
    p.path("M150 80 L176 28 L208 40 L180 104 Z", WHITE)
    p.raw(f'<path d="M164 60 l20 10 M172 44 l20 9 M160 80 l16 8" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>')
    p.path("M172 22 Q196 8 214 32 L206 40 Q192 22 176 30 Z", INK, width=5)
    p.ellipse(180, 12, 8, 14, WHITE, rot=-20, width=5)
    p.ellipse(200, 14, 8, 14, WHITE, rot=20, width=5)
    p.ellipse(200, 44, 26, 22, WHITE)
    p.ellipse(216, 58, 16, 14, "#868e96", width=6)
    p.raw(f'<ellipse cx="222" cy="54" rx="3" ry="4" fill="{INK}"/>'
          f'<path d="M180 30 q8 -2 14 4" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    p.eye(196, 44, 6)
    p.smile(214, 64, 7, 5, width=4)
    p.cheek(188, 58, 6)
    p.glint(86, 72, 22, 7, rot=-6, opacity=0.5)


def hippo(p):
    # bathing: the back and the big head above the water, the water round its middle
    p.ellipse(170, 84, 62, 42, HIPPO)
    p.glint(176, 60, 22, 8, rot=-6, opacity=0.45)
    p.ellipse(42, 36, 12, 10, HIPPO, width=6)
    p.ellipse(122, 36, 12, 10, HIPPO, width=6)
    p.ellipse(82, 78, 56, 44, HIPPO)
    p.ellipse(82, 104, 66, 32, HIPPO_PALE)
    p.raw(f'<ellipse cx="64" cy="96" rx="6" ry="4.5" fill="{INK}"/><ellipse cx="100" cy="96" rx="6" ry="4.5" fill="{INK}"/>')
    p.smile(82, 114, 30, 12, width=6)
    p.raw('<rect x="66" y="116" width="10" height="10" rx="3" fill="#ffffff" stroke="#3b3355" stroke-width="3"/>'
          '<rect x="88" y="116" width="10" height="10" rx="3" fill="#ffffff" stroke="#3b3355" stroke-width="3"/>')
    p.circle(62, 44, 15, HIPPO, width=6)
    p.circle(102, 44, 15, HIPPO, width=6)
    p.raw('<circle cx="62" cy="44" r="9" fill="#ffffff"/><circle cx="102" cy="44" r="9" fill="#ffffff"/>')
    p.eye(63, 45, 6)
    p.eye(103, 45, 6)
    p.cheek(38, 100, 8)
    p.cheek(126, 100, 8)
    # the water and its ripples in front
    d = "M2 128 Q30 118 60 128 T120 128 T180 128 T238 128 Q240 150 200 150 H40 Q0 150 2 128 Z"
    p.path(d, "#74c0fc", width=6)
    p.raw('<path d="M30 138 q20 -6 40 0 M130 140 q24 -6 48 0" fill="none" stroke="#d0ebff" stroke-width="5" stroke-linecap="round"/>')


def wheel(p, cx, cy, r):
    p.circle(cx, cy, r, "#4a4060")
    p.circle(cx, cy, r * 0.45, "#ced4da", width=5)
    p.raw(f'<circle cx="{cx}" cy="{cy}" r="{r * 0.15:.1f}" fill="{INK}"/>')


def jeep(p):
    # a safari jeep facing left, open sides, a striped sun roof and a spare wheel behind
    p.line("M96 96 L112 38 M236 96 V38", width=8)
    p.path("M88 40 Q84 24 100 24 H244 Q256 24 254 40 Z", WHITE, width=6)
    for x in (118, 154, 190, 226):
        p.raw(f'<path d="M{x} 26 h16 v12 h-16 Z" fill="{INK}"/>')
    p.raw(f'<path d="M88 40 Q84 24 100 24 H244 Q256 24 254 40 Z" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    wheel(p, 266, 112, 22)
    p.path("M16 118 Q16 92 40 90 L80 90 L104 58 H138 L128 96 H252 Q264 96 264 110 V152 Q264 162 254 162 H26 Q16 162 16 152 Z", JEEP, width=8)
    p.raw('<path d="M110 64 H130 L122 92 H88 Z" fill="#d0ebff" stroke="#3b3355" stroke-width="5" stroke-linejoin="round"/>')
    p.raw(f'<path d="M24 126 H258" stroke="{JEEP_DARK}" stroke-width="10"/>'
          f'<path d="M150 100 V158 M204 100 V158" stroke="{JEEP_DARK}" stroke-width="5" stroke-linecap="round"/>')
    p.rect(6, 130, 20, 24, "#868e96", rx=6, width=6)
    p.circle(30, 108, 11, "#fff3bf", width=5)
    p.glint(190, 108, 30, 5, rot=0, opacity=0.5)
    wheel(p, 70, 162, 30)
    wheel(p, 212, 162, 30)


# --- the other things -----------------------------------------------------------------------

CROWN = [(60, 84, 40), (110, 66, 46), (170, 58, 50), (230, 60, 48), (290, 70, 44), (340, 88, 34),
         (100, 96, 34), (170, 96, 38), (250, 98, 36), (310, 100, 30), (30, 100, 26)]


def crown(p):
    """The acacia's flat umbrella crown (its trunk is in back.svg)."""
    p.blob(CROWN, "#51cf66")
    p.raw('<circle cx="110" cy="58" r="22" fill="#69db7c"/><circle cx="200" cy="48" r="24" fill="#69db7c"/>'
          '<circle cx="284" cy="60" r="18" fill="#69db7c"/><circle cx="150" cy="100" r="16" fill="#40c057"/>'
          '<circle cx="262" cy="104" r="14" fill="#40c057"/><circle cx="60" cy="100" r="12" fill="#40c057"/>')


def banana(p):
    """A bunch of three bananas, the monkey's."""
    for (rot, c) in ((-24, "#ffe066"), (0, "#ffd43b"), (24, "#ffe066")):
        p.raw(f'<g transform="rotate({rot} 40 16)">'
              f'<path d="M40 14 Q18 30 24 62 Q28 72 36 64 Q34 38 46 20 Z" fill="{c}" stroke="{INK}" '
              f'stroke-width="5" stroke-linejoin="round"/>'
              f'<circle cx="29" cy="66" r="3" fill="#6b4226"/></g>')
    p.raw(f'<rect x="34" y="4" width="14" height="14" rx="4" fill="#a9714b" stroke="{INK}" stroke-width="5"/>')


MONKEY_HAND = 40  # where the monkey's hand holds the vine, px from the picture's top (margin in)


def monkey(p):
    """The monkey hanging from the acacia by one arm on a vine (the vine's top is the pivot)."""
    p.raw(f'<path d="M65 0 V{MONKEY_HAND}" stroke="#2f9e44" stroke-width="10" stroke-linecap="round"/>')
    brown, face = "#a9714b", "#ffe8cc"
    # tail curling out to the right, the arm up to the vine
    thick(p, "M82 168 Q122 172 118 136 Q114 118 100 126", 7, brown, rim=4)
    thick(p, f"M78 120 Q84 84 66 {MONKEY_HAND + 6}", 11, brown, rim=5)
    p.circle(65, MONKEY_HAND, 9, brown, width=5)
    thick(p, "M50 118 Q28 132 34 156", 11, brown, rim=5)
    p.circle(34, 158, 8, brown, width=5)
    p.ellipse(62, 150, 28, 34, brown)
    p.ellipse(62, 158, 17, 22, face, width=5)
    thick(p, "M50 178 Q44 196 56 198 M74 178 Q82 196 70 198", 10, brown, rim=5)
    # the head
    p.circle(30, 98, 13, brown, width=6)
    p.circle(98, 98, 13, brown, width=6)
    p.raw('<circle cx="30" cy="98" r="6" fill="#ffc9d6"/><circle cx="98" cy="98" r="6" fill="#ffc9d6"/>')
    p.circle(64, 100, 32, brown)
    p.path("M44 100 Q44 80 58 86 Q64 78 70 86 Q84 80 84 100 Q86 124 64 126 Q42 124 44 100 Z", face, width=5)
    p.eye(56, 96, 6)
    p.eye(74, 96, 6)
    p.raw(f'<ellipse cx="61" cy="106" rx="2.5" ry="2" fill="{INK}"/><ellipse cx="68" cy="106" rx="2.5" ry="2" fill="{INK}"/>')
    p.smile(64, 112, 10, 8, width=5)
    p.cheek(49, 110, 5)
    p.cheek(80, 110, 5)


def grass(p):
    """A tuft of tall dry grass that shakes in the wind."""
    for (d, c) in (("M40 90 Q30 50 10 20", "#e0b85c"), ("M44 90 Q46 40 40 6", "#f0c75e"),
                   ("M48 90 Q60 50 80 24", "#e0b85c"), ("M36 90 Q20 66 4 56", "#f0c75e"),
                   ("M52 90 Q70 70 86 64", "#f0c75e")):
        p.raw(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
              f'<path d="{d}" fill="none" stroke="{c}" stroke-width="7" stroke-linecap="round"/>')


def birds(p):
    """A little flock far away: three soft ticks of wings."""
    for (x, y, s) in ((20, 30, 1.0), (60, 14, 0.8), (92, 34, 0.9)):
        p.raw(f'<path d="M{x - 16 * s:.0f} {y} Q{x - 8 * s:.0f} {y - 10 * s:.0f} {x} {y} '
              f'Q{x + 8 * s:.0f} {y - 10 * s:.0f} {x + 16 * s:.0f} {y}" fill="none" stroke="#6b6385" '
              f'stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>')


def puff(p):
    p.raw('<circle cx="24" cy="26" r="14" fill="#ffffff"/><circle cx="14" cy="24" r="10" fill="#ffffff"/>'
          '<circle cx="34" cy="24" r="10" fill="#ffffff"/><circle cx="24" cy="16" r="10" fill="#ffffff"/>')


def drop(p):
    p.raw('<path d="M16 2 C24 16 30 24 30 30 A14 14 0 0 1 2 30 C2 24 8 16 16 2 Z" fill="#ffffff"/>')


def bubble(p):
    p.raw('<circle cx="24" cy="24" r="18" fill="#ffffff" fill-opacity="0.25" stroke="#ffffff" stroke-width="5"/>'
          '<circle cx="17" cy="17" r="5" fill="#ffffff"/>')


def leaf(p):
    p.raw('<path d="M4 20 Q10 4 36 6 Q30 24 4 20 Z" fill="#ffffff"/>')


# --- the picture ----------------------------------------------------------------------------

HORIZON = 300          # px of the box: world y 0.83
TRUNK_X, TRUNK_Y = px(-2.9, 0.25)  # the acacia's foot
POOL = px(5.1, -3.55)  # the water hole's middle


def far_acacia(x, y, s, c):
    return (f'<g transform="translate({x} {y}) scale({s})" fill="{c}">'
            f'<path d="M-4 0 L-3 -40 L-20 -62 L-14 -64 L0 -46 L12 -66 L18 -62 L4 -40 L5 0 Z"/>'
            f'<ellipse cx="0" cy="-68" rx="52" ry="12"/><ellipse cx="-20" cy="-74" rx="28" ry="10"/>'
            f'<ellipse cx="22" cy="-74" rx="26" ry="9"/></g>')


def back(p):
    # a warm sky: blue high up, hazy gold down at the horizon
    p.raw(sky(y2=HORIZON + 20, stops=(("0", "#74c0fc"), ("0.5", "#a5d8ff"), ("1", "#fff3d6"))))
    # the far mountain with its snowy top, and far hills: no outline, they are far away
    p.raw(f'<path d="M780 {HORIZON + 4} L930 176 Q960 150 990 150 Q1020 150 1046 172 L1240 {HORIZON + 4} Z" fill="#c5d3ea"/>'
          '<path d="M930 176 Q960 150 990 150 Q1020 150 1046 172 L1020 190 L1000 176 L980 194 L956 180 L940 190 Z" fill="#ffffff"/>')
    p.raw(f'<path d="M{LEFT} {HORIZON - 6} Q120 {HORIZON - 40} 320 {HORIZON - 10} T760 {HORIZON - 8} T1200 {HORIZON - 14} '
          f'T{RIGHT} {HORIZON - 20} V{HORIZON + 30} H{LEFT} Z" fill="#e9dca0"/>')
    for (x, s) in ((-150, 0.8), (200, 0.7), (720, 0.6), (1160, 0.75), (1420, 0.85)):
        p.raw(far_acacia(x, HORIZON + 2, s, "#c8c08a"))
    # the grass plain in three bands, lighter far away, running on to every edge of the bleed
    p.raw(f'<path d="M{LEFT} {HORIZON} Q300 {HORIZON - 14} 640 {HORIZON} T{RIGHT} {HORIZON - 4} V{BOTTOM} H{LEFT} Z" fill="#f7e3a1"/>')
    p.raw(f'<path d="M{LEFT} 420 Q200 392 520 410 T1100 400 T{RIGHT} 404 V{BOTTOM} H{LEFT} Z" fill="#f5d77a"/>')
    p.raw(f'<path d="M{LEFT} 560 Q260 530 600 552 T1280 540 T{RIGHT} 548 V{BOTTOM} H{LEFT} Z" fill="#f0c75e"/>')
    # the dusty track of the jeep: from the far horizon down under the jeep and off to the right
    p.raw(f'<path d="M884 {HORIZON + 2} H902 C908 330 960 352 1010 384 C1100 430 1300 436 {RIGHT} 446 V540 '
          f'C1300 532 1100 520 960 470 C860 432 700 404 684 372 C690 340 860 330 884 {HORIZON + 2} Z" '
          f'fill="#f3d9a4" stroke="#e0b85c" stroke-width="6" stroke-linejoin="round"/>')
    # grass strokes scattered over the plain
    for (x, y) in ((40, 470), (300, 440), (470, 520), (980, 470), (1210, 450), (120, 640), (380, 690),
                   (900, 700), (1240, 620), (-120, 560), (1400, 520), (560, 780), (-60, 760), (1440, 780),
                   (160, 360), (1060, 360), (720, 340)):
        p.raw(f'<path d="M{x} {y} l-8 -18 M{x + 6} {y} l0 -22 M{x + 12} {y} l8 -18" fill="none" stroke="#d9a93a" '
              f'stroke-width="5" stroke-linecap="round"/>')
    # stones in the grass
    for (x, y, rx, ry) in ((150, 640, 34, 20), (196, 652, 20, 12), (1330, 650, 40, 22), (440, 700, 26, 14)):
        p.raw(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#ced4da" stroke="{INK}" stroke-width="6"/>'
              f'<ellipse cx="{x - rx * 0.3:.0f}" cy="{y - ry * 0.35:.0f}" rx="{rx * 0.4:.0f}" ry="{ry * 0.25:.0f}" fill="#ffffff" opacity="0.5"/>')
    # the water hole, with its muddy rim and reeds
    cx, cy = POOL
    p.raw(f'<ellipse cx="{cx}" cy="{cy}" rx="250" ry="80" fill="#e0b85c"/>'
          f'<ellipse cx="{cx}" cy="{cy + 4}" rx="234" ry="68" fill="#4dabf7" stroke="{INK}" stroke-width="7"/>'
          f'<ellipse cx="{cx}" cy="{cy - 4}" rx="204" ry="48" fill="#74c0fc"/>'
          f'<path d="M{cx - 150} {cy - 10} q30 -8 60 0 M{cx + 60} {cy + 18} q30 -8 60 0 M{cx - 60} {cy + 34} q24 -6 48 0" '
          f'fill="none" stroke="#d0ebff" stroke-width="5" stroke-linecap="round"/>')
    for (x, y, h) in ((cx + 232, cy - 14, 64), (cx + 214, cy + 6, 46)):
        p.raw(f'<path d="M{x} {y} q-4 {-h / 2} 4 {-h}" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round"/>'
              f'<path d="M{x} {y} q-4 {-h / 2} 4 {-h}" fill="none" stroke="#40c057" stroke-width="6" stroke-linecap="round"/>'
              f'<rect x="{x - 3}" y="{y - h - 20}" width="14" height="26" rx="7" fill="#a9714b" stroke="{INK}" stroke-width="5"/>')
    # the acacia's trunk: it forks into two boughs under the crown (drawn by the tree itself)
    tx, ty = TRUNK_X, TRUNK_Y
    p.raw(f'<ellipse cx="{tx}" cy="{ty + 2}" rx="70" ry="12" fill="#e0b85c" opacity="0.7"/>'
          f'<path d="M{tx - 18} {ty} Q{tx - 8} {ty - 60} {tx - 10} {ty - 100} L{tx - 70} {ty - 168} L{tx - 50} {ty - 176} '
          f'L{tx} {ty - 120} L{tx + 54} {ty - 180} L{tx + 74} {ty - 170} L{tx + 14} {ty - 100} Q{tx + 12} {ty - 60} {tx + 22} {ty} Z" '
          f'fill="#a9714b" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
          f'<path d="M{tx - 2} {ty - 30} q6 -14 2 -30" fill="none" stroke="#6b4226" stroke-width="5" stroke-linecap="round"/>')
    # bushes at the sides, in the bleed too
    for (x, y, s) in ((-190, 430, 1.0), (1350, 420, 0.9), (1440, 610, 0.8), (-40, 620, 0.8)):
        p.raw(f'<g transform="translate({x} {y}) scale({s})">'
              f'<circle cx="-30" cy="0" r="34" fill="#40c057" stroke="{INK}" stroke-width="12"/>'
              f'<circle cx="20" cy="-14" r="40" fill="#40c057" stroke="{INK}" stroke-width="12"/>'
              f'<circle cx="60" cy="4" r="30" fill="#40c057" stroke="{INK}" stroke-width="12"/>'
              f'<circle cx="-30" cy="0" r="34" fill="#40c057"/><circle cx="20" cy="-14" r="40" fill="#40c057"/>'
              f'<circle cx="60" cy="4" r="30" fill="#40c057"/><circle cx="10" cy="-26" r="16" fill="#69db7c"/></g>')


def parrot(p):
    """A bright red parrot flying over the savannah: blue and yellow wings, a long tail."""
    # the long tail feathers, back to front
    p.path("M62 96 Q30 118 8 146 Q36 136 74 108 Z", "#4dabf7", width=6)
    p.path("M66 92 Q40 124 30 148 Q56 128 80 104 Z", "#ff6b6b", width=6)
    # the far wing, up behind the body
    p.path("M86 70 Q84 24 118 6 Q124 34 116 70 Z", "#4dabf7", width=6)
    p.raw(stroke("M100 60 Q102 34 114 18", "#ffd43b", 6))
    # the body and the head
    p.ellipse(98, 86, 40, 26, "#ff6b6b", rot=-20)
    p.circle(138, 58, 26, "#ff6b6b")
    # the white face patch, the eye and the big hooked beak
    p.ellipse(146, 56, 13, 11, WHITE, width=5)
    p.eye(148, 55, 6)
    p.path("M158 50 Q192 42 186 82 Q180 72 170 70 Q164 68 158 70 Z", "#ffd43b", width=6)
    p.raw(f'<path d="M160 71 Q168 80 176 78" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    p.cheek(134, 70, 6)
    # the near wing, spread down in front: yellow at the shoulder, blue at the tips
    p.path("M80 82 Q58 118 64 140 Q84 130 112 96 Z", "#4dabf7", width=6)
    p.path("M84 84 Q72 104 74 118 Q92 106 106 92 Z", "#ffd43b", width=5)
    p.line("M106 108 l-6 12 M118 104 l2 12", width=6, color="#868e96")
    p.glint(92, 76, 14, 6, rot=-20, opacity=0.5)


def card(p):
    p.raw('<defs><linearGradient id="csky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd3ff"/>'
          '<stop offset="1" stop-color="#fff3d6"/></linearGradient></defs>')
    p.raw('<rect x="0" y="-20" width="200" height="170" fill="url(#csky)"/>')
    p.raw('<path d="M6 80 Q60 70 110 78 T194 74 V150 H6 Z" fill="#f5d77a"/>')
    p.raw('<g transform="translate(146 8) scale(0.24)">')
    parrot(p)
    p.raw('</g>')
    p.raw(f'<path d="M52 96 L54 66 L40 56 L45 53 L56 61 L66 52 L70 56 L60 66 L62 96 Z" fill="#a9714b" '
          f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    p.raw('<g transform="translate(12 26) scale(0.22)">')
    crown(p)
    p.raw('</g>')
    p.raw('<g transform="translate(96 30) scale(0.31)">')
    giraffe(p)
    p.raw('</g>')
    p.raw('<g transform="translate(10 84) scale(0.22)">')
    lion(p)
    p.raw('</g>')


def main():
    piece(L, "lion", 240, 200, lion, "the lion: a piece, then it yawns a big sleepy yawn")
    piece(L, "elephant", 300, 236, elephant, "the elephant: a piece, then it sprays water from its trunk")
    piece(L, "giraffe", 200, 296, giraffe, "the giraffe: a piece, then it leans into the acacia and eats")
    piece(L, "zebra", 232, 184, zebra, "the zebra: a piece, then it kicks up its heels")
    piece(L, "hippo", 240, 152, hippo, "the hippo in the water hole: a piece, then it blows bubbles")
    piece(L, "jeep", 290, 196, jeep, "the safari jeep: a piece, then it drives off and back, beeping")
    art(L, "lion_yawn", 240, 200, lambda p: lion(p, True), "the lion yawning", m=8)
    art(L, "crown", 370, 140, crown, "the acacia's flat crown (the trunk is in back.svg)", m=16)
    art(L, "banana", 96, 96, lambda p: p.group("scale(1.2)", banana), "the bananas in the acacia that the monkey takes", m=4)
    art(L, "monkey", 156, 240, lambda p: p.group("scale(1.2)", monkey),
        "the monkey hanging from the acacia on a vine (pivot at the vine's top)", m=8)
    art(L, "parrot", 190, 150, parrot, "the parrot that flies over the savannah", m=8)
    art(L, "grass", 90, 94, grass, "a tuft of dry grass that shakes", m=4)
    art(L, "birds", 112, 40, birds, "a little flock of birds far away", m=4)
    art(L, "cloud", 220, 110, cloud, "a cloud that drifts over the savannah")
    art(L, "puff", 48, 44, puff, "a puff of dust for dust particles (tinted by the particle colour)")
    art(L, "drop", 32, 46, drop, "a water drop for spray particles (tinted by the particle colour)")
    art(L, "bubble", 48, 48, bubble, "a bubble for bubble particles")
    art(L, "leaf", 40, 28, leaf, "a leaf for falling-leaf particles (tinted by the particle colour)")
    write(L, "back.svg", back_svg(draw(back, "art"), "the savannah"))
    write(L, "card.svg", card_svg(card, "the savannah on its level card"))


if __name__ == "__main__":
    main()

# SPDX-License-Identifier: GPL-3.0-or-later
"""Level 6, space: a little moon with a launch pad, a rocket, an astronaut, a friendly alien in
its saucer, a ringed planet, a satellite, a comet and a moon base under a starry sky."""
import math

from common import *

L = "level6"

GOLD = "#ffd43b"
PALE = "#fff3bf"
MOON = "#ffe066"
LILAC = "#9775fa"
VIOLET = "#b197fc"
ALIEN = "#8ce99a"


def star_path(cx, cy, r, k=0.48, points=5, turn=-90):
    """A star with rounded-looking points: points alternate between r and r * k."""
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * k
        a = math.radians(turn + i * 180 / points)
        pts.append(f"{cx + rr * math.cos(a):.1f} {cy + rr * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def twinkle_path(cx, cy, r, k=0.22):
    """A four-pointed twinkle, the far stars of the sky."""
    return star_path(cx, cy, r, k, points=4)


def outlined_line(p, d, width, color, extra=None):
    """A thick limb or strut with the ink outline round it (an ink stroke under a colour one);
    its shadow is the ink stroke alone."""
    p.line(d, width=width + 12, color=INK, extra=extra)
    p.line(d, width=width, color=color, detail=True, extra=extra)


# ---------------------------------------------------------------------------------------------
# The pieces.

def rocket(p):
    # fins behind the body, then the body, its red nose, window, band and nozzle
    p.path("M44 178 Q8 208 6 266 Q6 272 12 270 L48 248 Z", "#ff6b6b")
    p.path("M116 178 Q152 208 154 266 Q154 272 148 270 L112 248 Z", "#ff6b6b")
    p.path("M62 254 H98 L108 284 Q108 290 102 290 H58 Q52 290 52 284 Z", "#868e96")
    p.path("M80 6 C128 46 128 150 120 256 H40 C32 150 32 46 80 6 Z", "#fff4e6", width=8)
    p.raw(f'<path d="M80 6 C102 24 114 50 119 78 H41 C46 50 58 24 80 6 Z" fill="#ff6b6b" '
          f'stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    p.raw(f'<path d="M37 206 H123" stroke="#ff6b6b" stroke-width="16"/>'
          f'<path d="M37 198 H123 M37 214 H123" stroke="{INK}" stroke-width="5" opacity="0.5"/>')
    p.rect(72, 196, 16, 76, "#e03131", rx=7, width=6)
    p.circle(80, 132, 30, "#adb5bd", width=7)
    p.circle(80, 132, 20, "#74c0fc", width=5, detail=True)
    p.raw(f'<path d="M40 256 H120" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>')
    p.glint(73, 125, 7, 4, opacity=0.8)
    p.glint(56, 110, 7, 34, rot=4, opacity=0.5)


def astronaut(p):
    # the backpack, legs and boots, the suit with a raised arm, the round helmet with a smiling
    # child behind the visor
    p.rect(36, 78, 128, 96, "#ced4da", rx=22)
    p.rect(66, 150, 30, 48, WHITE, rx=12)
    p.rect(104, 150, 30, 48, WHITE, rx=12)
    p.rect(58, 186, 42, 26, "#868e96", rx=11)
    p.rect(100, 186, 42, 26, "#868e96", rx=11)
    outlined_line(p, "M62 118 Q34 108 26 72", 22, WHITE)
    outlined_line(p, "M138 118 Q166 130 170 160", 22, WHITE)
    p.circle(25, 66, 15, "#ff922b", width=6)
    p.circle(171, 166, 15, "#ff922b", width=6)
    p.rect(56, 100, 88, 78, WHITE, rx=30)
    p.rect(80, 118, 40, 26, "#74c0fc", rx=6, width=5, detail=True)
    p.raw(f'<circle cx="90" cy="131" r="5" fill="#ff6b6b"/><circle cx="110" cy="131" r="5" fill="{GOLD}"/>')
    p.line("M138 24 L150 6", width=6)
    p.circle(150, 6, 7, "#ff6b6b", width=5)
    p.circle(100, 62, 56, WHITE)
    p.ellipse(100, 66, 42, 36, "#a5d8ff", width=6, detail=True)
    p.raw(f'<circle cx="100" cy="72" r="27" fill="#ffe0c2"/>'
          f'<path d="M74 64 Q78 40 100 42 Q124 40 127 64 Q114 52 100 56 Q88 52 74 64 Z" fill="#a9714b"/>')
    p.eye(90, 70, 5)
    p.eye(110, 70, 5)
    p.smile(100, 82, 9, 7, width=5)
    p.cheek(82, 82, 5)
    p.cheek(118, 82, 5)
    p.glint(76, 48, 12, 6, rot=-40, opacity=0.7)


def moon(p, yawn=False):
    # a thick crescent: a big disc with a smaller one cut out of its upper right
    R, cx, cy = 90, 100, 100
    r, ix, iy = 70, 150, 66
    # the two crossing points of the circles
    dx, dy = ix - cx, iy - cy
    d = math.hypot(dx, dy)
    a = (R * R - r * r + d * d) / (2 * d)
    h = math.sqrt(R * R - a * a)
    mx, my = cx + a * dx / d, cy + a * dy / d
    p1 = (mx + h * dy / d, my - h * dx / d)
    p2 = (mx - h * dy / d, my + h * dx / d)
    crescent = (f"M{p1[0]:.1f} {p1[1]:.1f} A{R} {R} 0 1 0 {p2[0]:.1f} {p2[1]:.1f} "
                f"A{r} {r} 0 0 1 {p1[0]:.1f} {p1[1]:.1f} Z")
    p.path(crescent, MOON)
    for (x, y, rr) in ((52, 60, 9), (44, 150, 7), (96, 168, 10), (140, 156, 6)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="{rr}" fill="#fcc419" opacity="0.6"/>')
    p.glint(40, 96, 9, 26, rot=10, opacity=0.5)
    if yawn:
        # eyes shut tight and a round open mouth
        p.raw(f'<path d="M62 94 q10 -8 20 0" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
              f'<path d="M96 104 q9 -7 18 1" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
              f'<ellipse cx="92" cy="132" rx="11" ry="14" fill="{INK}"/>'
              f'<ellipse cx="92" cy="137" rx="6" ry="6" fill="#ff8fab"/>')
    else:
        # sleepy, half-shut eyes and a content smile
        p.raw(f'<path d="M62 96 q10 8 20 0" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
              f'<path d="M96 106 q9 8 18 1" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
        p.smile(90, 128, 13, 10, width=5)
    p.cheek(64, 122, 8)
    p.cheek(118, 132, 7)


RING = "M10 112 A140 34 0 0 1 290 112"      # the back half of the ring, over the top
RING_FRONT = "M290 112 A140 34 0 0 1 10 112"
RING_TILT = "rotate(-12 150 104)"


def planet(p):
    # the ring's back half, the round planet with bands and a face, the ring's front half
    outlined_line(p, RING, 14, "#ffa94d", extra=dict(transform=RING_TILT))
    p.circle(150, 104, 72, LILAC)
    p.raw(f'<path d="M86 72 Q150 86 214 72" fill="none" stroke="{VIOLET}" stroke-width="12"/>'
          f'<path d="M80 130 Q150 146 220 130" fill="none" stroke="#7950f2" stroke-width="10" opacity="0.6"/>'
          f'<circle cx="150" cy="104" r="72" fill="none" stroke="{INK}" stroke-width="7"/>')
    p.glint(118, 62, 20, 9, opacity=0.5)
    p.eye(128, 96, 8)
    p.eye(172, 96, 8)
    p.smile(150, 112, 15, 12)
    p.cheek(110, 114, 8)
    p.cheek(190, 114, 8)
    outlined_line(p, RING_FRONT, 14, "#ffa94d", extra=dict(transform=RING_TILT))


def saucer(p, wave=False):
    # the glass dome with the alien in it, then the disc with its lights
    dome = "M66 112 C66 38 194 38 194 112 Z"
    p.path(dome, "#c5f6fa")
    p.raw(f'<path d="M116 58 L106 30 M144 58 L154 30" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
          f'<circle cx="106" cy="30" r="7" fill="#ff8fab" stroke="{INK}" stroke-width="4"/>'
          f'<circle cx="154" cy="30" r="7" fill="#ff8fab" stroke="{INK}" stroke-width="4"/>'
          f'<ellipse cx="130" cy="112" rx="30" ry="20" fill="{ALIEN}" stroke="{INK}" stroke-width="5"/>'
          f'<ellipse cx="130" cy="78" rx="30" ry="27" fill="{ALIEN}" stroke="{INK}" stroke-width="5"/>')
    if wave:
        p.raw(f'<path d="M104 104 Q88 88 86 62" fill="none" stroke="{INK}" stroke-width="16" stroke-linecap="round"/>'
              f'<path d="M104 104 Q88 88 86 62" fill="none" stroke="{ALIEN}" stroke-width="8" stroke-linecap="round"/>'
              f'<circle cx="86" cy="58" r="9" fill="{ALIEN}" stroke="{INK}" stroke-width="4"/>')
    p.raw(f'<circle cx="118" cy="76" r="10" fill="#ffffff" stroke="{INK}" stroke-width="3"/>'
          f'<circle cx="142" cy="76" r="10" fill="#ffffff" stroke="{INK}" stroke-width="3"/>')
    p.eye(119, 77, 6)
    p.eye(143, 77, 6)
    if wave:
        p.raw(f'<ellipse cx="130" cy="94" rx="8" ry="6" fill="{INK}"/>')
    else:
        p.smile(130, 91, 9, 7, width=4)
    p.cheek(108, 90, 5)
    p.cheek(152, 90, 5)
    p.raw(f'<path d="{dome}" fill="#ffffff" opacity="0.18"/>'
          f'<path d="{dome}" fill="none" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    p.glint(92, 70, 8, 20, rot=20, opacity=0.7)
    p.ellipse(130, 150, 70, 26, "#868e96")
    p.ellipse(130, 126, 124, 34, "#ced4da", width=8)
    p.raw('<path d="M18 122 Q130 150 242 122" fill="none" stroke="#adb5bd" stroke-width="8"/>')
    for (x, c) in ((40, "#ff6b6b"), (84, GOLD), (130, "#63e6be"), (176, GOLD), (220, "#ff6b6b")):
        y = 126 + 14 * (1 - ((x - 130) / 124) ** 2)
        p.raw(f'<circle cx="{x}" cy="{y:.1f}" r="8" fill="{c}" stroke="{INK}" stroke-width="4"/>')
    p.glint(70, 114, 22, 5, rot=-4, opacity=0.6)


def satellite(p):
    # two solar panels on struts, the golden body with a face, the dish on top
    for x in (4, 176):
        p.rect(x, 56, 80, 56, "#4dabf7", rx=6)
        p.raw(f'<path d="M{x + 27} 58 V110 M{x + 53} 58 V110 M{x + 2} 84 H{x + 78}" stroke="#d0ebff" stroke-width="4" opacity="0.8"/>'
              f'<rect x="{x}" y="56" width="80" height="56" rx="6" fill="none" stroke="{INK}" stroke-width="6"/>')
    p.rect(82, 77, 96, 14, "#adb5bd", width=5)
    p.line("M130 40 L130 16", width=7)
    p.path("M92 38 Q130 4 168 38 Q130 52 92 38 Z", WHITE, width=6)
    p.circle(130, 14, 8, "#ff6b6b", width=5)
    p.rect(98, 44, 64, 84, GOLD, rx=12)
    p.raw(f'<path d="M104 60 H156" stroke="#fcc419" stroke-width="6"/>')
    p.glint(110, 62, 5, 12, rot=0, opacity=0.6)
    p.eye(118, 84, 6)
    p.eye(142, 84, 6)
    p.smile(130, 100, 9, 7, width=5)
    p.cheek(108, 100, 5)
    p.cheek(152, 100, 5)


def comet(p):
    # a round smiling head trailing a tail that curls up at its end, with sparkles round it:
    # a shape of its own, not a drop
    outlined_line(p, "M200 78 C158 96 118 104 86 92", 40, "#ffa94d")
    outlined_line(p, "M92 94 C34 94 12 40 54 16 C96 -2 124 42 92 60", 14, "#ffa94d")
    p.raw(stroke("M196 80 C160 94 124 98 96 90", GOLD, 14))
    p.raw(stroke("M88 90 C46 88 28 54 50 30", GOLD, 5))
    for (x, y, r) in ((152, 30, 20), (134, 136, 14), (24, 120, 13)):
        p.path(twinkle_path(x, y, r, 0.3), PALE, width=5)
    p.circle(226, 78, 50, "#fff3bf", width=7)
    p.glint(208, 56, 14, 7, opacity=0.8)
    p.eye(214, 74, 7)
    p.eye(246, 74, 7)
    p.smile(230, 92, 12, 9)
    p.cheek(204, 92, 7)
    p.cheek(258, 92, 6)


# ---------------------------------------------------------------------------------------------
# The other things.

def gift_star(p):
    p.path(star_path(50, 52, 44, 0.5), GOLD)
    p.glint(40, 40, 7, 4, opacity=0.8)
    p.eye(42, 52, 5)
    p.eye(58, 52, 5)
    p.smile(50, 63, 6, 5, width=4)


def rover(p):
    # a moon buggy: a little cabin, an orange body, three big wheels, an antenna with a flag
    p.line("M176 50 L188 8", width=6)
    p.path("M188 8 L222 16 L190 28 Z", "#ff6b6b", width=5)
    p.path("M58 58 Q62 16 110 16 Q152 16 158 58 Z", "#a5d8ff")
    p.raw(f'<path d="M108 20 V58" stroke="{INK}" stroke-width="5"/>')
    p.glint(80, 34, 8, 12, rot=30, opacity=0.7)
    p.rect(16, 54, 198, 50, "#ff922b", rx=18, width=8)
    p.raw(f'<path d="M28 74 H202" stroke="#ffa94d" stroke-width="10" stroke-linecap="round"/>')
    p.circle(208, 70, 10, "#fff3bf", width=5)
    for x in (44, 115, 186):
        p.circle(x, 116, 28, "#4a4060", width=7)
        p.raw(f'<circle cx="{x}" cy="116" r="11" fill="#ced4da" stroke="{INK}" stroke-width="4"/>')


def dome(p):
    # the moon base: a white dome with a round lit window and a door, on a grey footing
    p.path("M14 158 C14 28 246 28 246 158 Z", "#f1f3f5", width=8)
    p.raw(f'<path d="M60 70 Q130 56 200 70 M34 116 Q130 100 226 116" fill="none" stroke="#ced4da" stroke-width="6"/>'
          f'<path d="M130 44 V158" stroke="#ced4da" stroke-width="6"/>')
    p.path("M64 158 V116 A26 26 0 0 1 116 116 V158 Z", "#74c0fc", width=6)
    p.circle(176, 100, 22, "#ffe066", width=6)
    p.glint(170, 94, 6, 4, opacity=0.8)
    p.glint(60, 68, 26, 9, rot=-40, opacity=0.6)
    p.rect(6, 150, 248, 18, "#adb5bd", rx=8, width=7)


def mast(p):
    # a lattice antenna tower with a red light on top
    p.line("M16 226 L36 40 M64 226 L44 40", width=7)
    for k in range(5):
        y0 = 226 - k * 38
        y1 = y0 - 38
        xa0, xb0 = 16 + (226 - y0) * 20 / 186, 64 - (226 - y0) * 20 / 186
        xa1, xb1 = 16 + (226 - y1) * 20 / 186, 64 - (226 - y1) * 20 / 186
        p.line(f"M{xa0:.1f} {y0} L{xb1:.1f} {y1} M{xb0:.1f} {y0} L{xa1:.1f} {y1}", width=5, color="#868e96")
    p.rect(26, 26, 28, 18, "#adb5bd", rx=5, width=5)
    p.circle(40, 14, 12, "#ff6b6b", width=5)


def mast_light(p):
    p.raw(f'<circle cx="30" cy="30" r="28" fill="#ffc9c9" opacity="0.55"/>'
          f'<circle cx="30" cy="30" r="13" fill="#ff8787"/>'
          f'<circle cx="26" cy="26" r="5" fill="#ffffff"/>')


def robot(p):
    # a little friendly robot on one wheel, who comes out of the base
    p.line("M55 26 V8", width=5)
    p.circle(55, 8, 7, GOLD, width=4)
    p.rect(18, 26, 74, 52, "#63e6be", rx=16)
    p.rect(28, 36, 54, 30, "#e6fcf5", rx=10, width=4, detail=True)
    p.raw(f'<circle cx="43" cy="50" r="6" fill="{INK}"/><circle cx="67" cy="50" r="6" fill="{INK}"/>'
          f'<circle cx="41" cy="48" r="2" fill="#ffffff"/><circle cx="65" cy="48" r="2" fill="#ffffff"/>'
          f'<path d="M47 58 Q55 64 63 58" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    outlined_line(p, "M22 92 Q8 86 6 70", 9, "#ced4da")
    outlined_line(p, "M88 92 Q102 86 104 70", 9, "#ced4da")
    p.rect(26, 82, 58, 40, "#ced4da", rx=12)
    p.raw(f'<circle cx="55" cy="100" r="7" fill="#ff6b6b" stroke="{INK}" stroke-width="3"/>')
    p.circle(55, 126, 11, "#4a4060", width=5)


def flame(p):
    # the rocket's fire, no outline: it is light
    p.raw(f'<path d="M45 0 H91 Q96 60 68 118 Q40 60 45 0 Z" fill="#ff922b" transform="translate(-23 0)"/>'
          f'<path d="M30 0 H60 Q62 44 45 86 Q28 44 30 0 Z" fill="#ffd43b"/>'
          f'<path d="M38 0 H52 Q53 24 45 46 Q37 24 38 0 Z" fill="#fff9db"/>')


def beam(p):
    # the saucer's lifting light: a soft trapezoid, no outline
    p.raw('<path d="M62 0 H138 L194 246 Q100 266 6 246 Z" fill="#fff3bf" opacity="0.5"/>'
          '<path d="M80 0 H120 L160 244 Q100 256 40 244 Z" fill="#fff9db" opacity="0.55"/>')


def asteroid(p):
    # a little far rock that drifts: no outline, it is far away
    p.raw('<path d="M10 30 Q8 10 30 8 Q52 4 56 24 Q62 44 40 50 Q14 54 10 30 Z" fill="#a29bcb"/>'
          '<circle cx="26" cy="24" r="6" fill="#8c84b8"/><circle cx="42" cy="36" r="4" fill="#8c84b8"/>')


def puff(p):
    p.raw('<circle cx="32" cy="32" r="28" fill="#ffffff"/>')


def ring(p):
    p.raw('<circle cx="32" cy="32" r="24" fill="none" stroke="#ffffff" stroke-width="9"/>')


def starlet(p):
    # gold with a thin ink rim, so that it reads on the dark sky and on the pale ground alike
    p.raw(f'<path d="{twinkle_path(24, 24, 20, 0.32)}" fill="{GOLD}" stroke="{INK}" stroke-width="3.5" '
          f'stroke-linejoin="round"/>'
          f'<circle cx="21" cy="21" r="3" fill="#ffffff"/>')


# ---------------------------------------------------------------------------------------------
# The picture.

HORIZON = 470  # px of the box: world y -1.53


def ground_line(y0, amp, step, x0=LEFT, x1=RIGHT, seed=0):
    d = f"M{x0} {y0}"
    x = x0
    k = seed
    while x < x1:
        k += 1
        d += f" q{step / 2:.0f} {-amp if k % 2 else amp * 0.4:.0f} {step:.0f} 0"
        x += step
    return d


def back(p):
    p.raw(sky("#241f5c", "#6a5acd", HORIZON + 40, "night"))
    # soft far clouds of colour in the sky (nebulae), no outline
    for (x, y, rx, ry, c, o) in ((180, 120, 320, 110, "#cc5de8", 0.18), (980, 60, 380, 120, "#4dabf7", 0.16),
                                 (620, 300, 420, 90, "#f783ac", 0.14), (-120, 380, 260, 90, "#4dabf7", 0.16),
                                 (1400, 320, 240, 100, "#cc5de8", 0.18)):
        # three rings of the same colour, each smaller, so the edge fades in steps
        for k in (1.0, 0.78, 0.55):
            p.raw(f'<ellipse cx="{x}" cy="{y}" rx="{rx * k:.0f}" ry="{ry * k:.0f}" fill="{c}" opacity="{o * 0.5:.2f}"/>')
    # far stars, from the bleed's edges inwards; dots and twinkles, none too big
    import random
    rnd = random.Random(6)
    for _ in range(150):
        x = rnd.uniform(LEFT + 6, RIGHT - 6)
        y = rnd.uniform(TOP + 6, HORIZON - 30)
        r = rnd.choice((2.5, 3, 3.5, 4))
        c = rnd.choice(("#ffffff", "#ffffff", "#fff3bf", "#d0ebff"))
        p.raw(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r}" fill="{c}" opacity="0.85"/>')
    for _ in range(26):
        x = rnd.uniform(LEFT + 20, RIGHT - 20)
        y = rnd.uniform(TOP + 20, HORIZON - 60)
        p.raw(f'<path d="{twinkle_path(x, y, rnd.uniform(8, 13))}" fill="#fff9db" opacity="0.9"/>')
    # the blue and green Earth far off on the left, and a little far planet in the bleed
    ex, ey = px(-7.0, 1.7)
    p.raw(f'<circle cx="{ex}" cy="{ey}" r="66" fill="#4dabf7"/>'
          f'<path d="M{ex - 50} {ey - 30} q20 -20 44 -8 q10 22 -10 30 q-20 4 -20 26 q-20 -8 -14 -48 Z" fill="#69db7c"/>'
          f'<path d="M{ex + 20} {ey + 12} q30 -10 40 10 q-6 26 -30 30 q-14 -18 -10 -40 Z" fill="#69db7c"/>'
          f'<ellipse cx="{ex - 22}" cy="{ey - 30}" rx="18" ry="8" fill="#ffffff" opacity="0.5" transform="rotate(-30 {ex - 22} {ey - 30})"/>'
          f'<circle cx="{ex}" cy="{ey}" r="66" fill="none" stroke="#d0ebff" stroke-width="6" opacity="0.5"/>')
    p.raw(f'<circle cx="{RIGHT - 90}" cy="{TOP + 110}" r="34" fill="#ffa8a8" opacity="0.8"/>'
          f'<path d="M{RIGHT - 140} {TOP + 118} Q{RIGHT - 90} {TOP + 96} {RIGHT - 40} {TOP + 104}" fill="none" stroke="#ffe066" stroke-width="6" opacity="0.8"/>')
    # far lilac hills of the moon, then the near ground down to the bleed's bottom
    p.raw(f'<path d="{ground_line(HORIZON - 20, 34, 160)} V{BOTTOM} H{LEFT} Z" fill="#b1a7e0"/>')
    near = ground_line(HORIZON + 14, 20, 230, seed=1)
    p.raw(f'<path d="{near} V{BOTTOM} H{LEFT} Z" fill="#dcd6f7"/>'
          f'<path d="{near}" fill="none" stroke="#a29bcb" stroke-width="6"/>')
    p.raw(f'<path d="M{LEFT} 640 Q300 610 640 636 T{RIGHT} 630 V{BOTTOM} H{LEFT} Z" fill="#e9e4ff"/>')
    # craters: a dark bowl with a light rim, big near, small far
    for (x, y, w) in ((150, 560, 90), (770, 520, 60), (640, 690, 120), (1000, 700, 80), (-120, 640, 110),
                      (1400, 560, 100), (40, 500, 40), (1210, 470, 44), (540, 500, 36), (300, 760, 90),
                      (920, 800, 110), (1380, 770, 80)):
        p.raw(f'<ellipse cx="{x}" cy="{y}" rx="{w}" ry="{w * 0.3:.0f}" fill="#a29bcb"/>'
              f'<ellipse cx="{x}" cy="{y + w * 0.06:.0f}" rx="{w * 0.8:.0f}" ry="{w * 0.2:.0f}" fill="#8c84b8"/>'
              f'<path d="M{x - w} {y} Q{x} {y + w * 0.42:.0f} {x + w} {y}" fill="none" stroke="#f8f6ff" stroke-width="5" stroke-linecap="round"/>')
    # the rock on which the gift star sits
    rx_, ry_ = px(3.0, -2.05)
    p.raw(f'<path d="M{rx_ - 70} {ry_ + 24} Q{rx_ - 60} {ry_ - 10} {rx_ - 10} {ry_ - 6} Q{rx_ + 50} {ry_ - 16} {rx_ + 70} {ry_ + 24} Z" '
          f'fill="#a29bcb" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
          f'<path d="M{rx_ - 34} {ry_ + 4} q16 -6 30 2" fill="none" stroke="#8c84b8" stroke-width="6" stroke-linecap="round"/>')
    # the launch pad under the rocket (it stays when the rocket flies)
    lx, ly = px(-2.9, -3.6)
    p.raw(f'<path d="M{lx - 96} {ly + 4} H{lx + 96} L{lx + 82} {ly + 34} H{lx - 82} Z" fill="#868e96" '
          f'stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
          f'<path d="M{lx - 96} {ly + 4} H{lx + 96}" stroke="{GOLD}" stroke-width="8" stroke-linecap="round"/>'
          f'<path d="M{lx - 96} {ly + 4} H{lx + 96}" stroke="{INK}" stroke-width="3" opacity="0.5"/>')
    # a little flag at the pad
    fx, fy = lx + 118, ly + 10
    p.raw(f'<path d="M{fx} {fy} V{fy - 110}" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
          f'<path d="M{fx + 3} {fy - 108} H{fx + 58} L{fx + 46} {fy - 90} L{fx + 58} {fy - 72} H{fx + 3} Z" fill="#ff8fab" '
          f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
          f'<path d="{star_path(fx + 26, fy - 90, 10)}" fill="{GOLD}"/>')
    # footprints across the ground
    for k in range(7):
        x, y = 560 + k * 44, 600 + (k % 2) * 16
        p.raw(f'<ellipse cx="{x}" cy="{y}" rx="11" ry="6" fill="#c5bdea"/>')


def shooting_star(p):
    """A shooting star diving down to the left: a pale gold star with a wide-eyed smile and a
    long thin trail of light in three soft colours behind it (light: no outline)."""
    hx, hy = 60, 88
    for (dx, dy, c, wd) in ((-4, -14, "#ffc9e6", 12), (8, -4, "#d0bfff", 14), (14, 10, "#a5d8ff", 12)):
        p.raw(f'<path d="M{hx + dx} {hy + dy} Q{hx + 70 + dx} {hy - 40 + dy} {hx + 116 + dx} {hy - 58 + dy}" fill="none" '
              f'stroke="{c}" stroke-width="{wd}" stroke-linecap="round" opacity="0.35"/>')
        p.raw(f'<path d="M{hx + dx} {hy + dy} Q{hx + 44 + dx} {hy - 24 + dy} {hx + 80 + dx} {hy - 44 + dy}" fill="none" '
              f'stroke="{c}" stroke-width="{wd - 2}" stroke-linecap="round" opacity="0.8"/>')
    for (x, y, r) in ((126, 34, 4), (158, 24, 3), (104, 60, 3), (176, 42, 2.5), (140, 56, 2.5)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff"/>')
    pts = []
    for k in range(10):
        r = 48 if k % 2 == 0 else 22
        a = math.radians(k * 36 - 90 - 14)
        pts.append(f"{hx + r * math.cos(a):.1f} {hy + r * math.sin(a):.1f}")
    p.path("M" + " L".join(pts) + " Z", "#ffe066", width=6)
    p.glint(hx - 10, hy - 16, 10, 5, rot=-30, opacity=0.6)
    p.eye(hx - 10, hy - 3, 6)
    p.eye(hx + 10, hy - 3, 6)
    p.raw(f'<path d="M{hx - 9} {hy + 8} Q{hx} {hy + 20} {hx + 9} {hy + 8} Z" fill="#ff8fab" stroke="{INK}" '
          f'stroke-width="4" stroke-linejoin="round"/>')


def card(p):
    p.raw('<defs><linearGradient id="cardsky" x1="0" y1="0" x2="0" y2="1">'
          '<stop offset="0" stop-color="#241f5c"/><stop offset="1" stop-color="#6a5acd"/></linearGradient></defs>')
    p.raw('<rect x="0" y="-20" width="200" height="170" fill="url(#cardsky)"/>')
    p.raw('<path d="M6 104 Q60 94 110 102 T194 98 V150 H6 Z" fill="#dcd6f7"/>')
    for (x, y) in ((30, 24), (96, 18), (120, 52), (176, 86), (20, 70), (70, 60)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="2.5" fill="#ffffff"/>')
    p.raw('<g transform="translate(16 40) scale(0.26)">')
    moon(p)
    p.raw('</g>')
    p.raw('<g transform="translate(106 16) scale(0.25)">')
    planet(p)
    p.raw('</g>')
    p.raw('<g transform="translate(70 24) scale(0.3) rotate(8 80 150)">')
    rocket(p)
    p.raw('</g>')


def main():
    piece(L, "rocket", 160, 300, rocket, "the rocket on its pad: a piece, then it lifts off and comes back")
    piece(L, "astronaut", 200, 220, astronaut, "the astronaut: a piece, then it floats up and turns a somersault")
    piece(L, "moon", 200, 200, moon, "the sleepy moon: a piece, then it yawns and rocks")
    piece(L, "planet", 300, 200, planet, "the ringed planet: a piece, then it spins")
    piece(L, "saucer", 260, 190, saucer, "the alien in its saucer: a piece, then it waves and beams up a star")
    piece(L, "satellite", 260, 140, satellite, "the satellite: a piece, then it turns and sends its signal")
    piece(L, "comet", 300, 150, comet, "the comet: a piece, then it loops across the sky")
    art(L, "moon_yawn", 200, 200, lambda p: moon(p, True), "the moon yawning", m=8)
    art(L, "saucer_wave", 260, 190, lambda p: saucer(p, True), "the alien waving from its saucer", m=8)
    art(L, "gift_star", 100, 100, gift_star, "the star on its rock that the saucer beams up", m=4)
    art(L, "rover", 230, 150, rover, "the moon buggy", m=6)
    art(L, "dome", 260, 170, dome, "the moon base's dome", m=6)
    art(L, "mast", 80, 232, mast, "the moon base's antenna", m=6)
    art(L, "mast_light", 60, 60, mast_light, "the antenna's light, lit")
    art(L, "robot", 110, 140, robot, "the little robot who comes out of the base", m=6)
    art(L, "flame", 90, 120, flame, "the rocket's fire")
    art(L, "beam", 200, 260, beam, "the saucer's light that lifts the star")
    art(L, "asteroid", 64, 58, asteroid, "a far little rock drifting by")
    art(L, "puff", 64, 64, puff, "a puff of smoke or dust for particles (tinted by the particle colour)")
    art(L, "ring", 64, 64, ring, "a ring of the satellite's signal, for particles")
    art(L, "starlet", 48, 48, starlet, "a twinkle for particles")
    art(L, "shooting_star", 200, 140, shooting_star, "the shooting star that dives across the sky", m=6)
    write(L, "back.svg", back_svg(draw(back, "art"), "space: a little moon under a starry sky"))
    write(L, "card.svg", card_svg(card, "space on its level card"))


if __name__ == "__main__":
    main()

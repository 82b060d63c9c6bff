# SPDX-License-Identifier: GPL-3.0-or-later
"""Level 10, the playground: a swing, a slide, a seesaw, a roundabout, a sandpit, a kite, a puppy
and a duck on the pond, in a park behind a picket fence.

Some things come apart in the tap-action half (the swing's seat moves on its frame, the seesaw's
plank on its foot, the bucket in the sandpit). Each such layer is drawn on the same canvas as the
whole piece, so that it lies exactly where the piece lay; layer_pivot() gives the sprite pivot and the
Body offset that turn a layer about a point of its canvas.
"""
from common import *

L = "level10"
M = 8             # the margin piece() puts round every drawing

SKIN = "#ffe3c2"
SKIN_DARK = "#e8b98c"
WOOD = "#c0855a"
WOOD_DARK = "#a9714b"


# --- children -------------------------------------------------------------------------------

def kid_head(p, cx, cy, r, hair, skin=SKIN, bunches=False):
    if bunches:
        p.circle(cx - r - 4, cy - 2, r * 0.42, hair, width=6)
        p.circle(cx + r + 4, cy - 2, r * 0.42, hair, width=6)
    p.circle(cx, cy, r, skin, width=6)
    # the hair over the top of the head (the outline of the head shows below it)
    p.path(f"M{cx - r - 2} {cy + 2} C{cx - r - 4} {cy - r * 1.5} {cx + r + 4} {cy - r * 1.5} {cx + r + 2} {cy + 2} "
           f"C{cx + r * 0.5} {cy - r * 0.55} {cx - r * 0.2} {cy - r * 0.35} {cx - r - 2} {cy + 2} Z", hair, width=6)
    p.eye(cx - r * 0.36, cy + r * 0.12, max(4, r * 0.17))
    p.eye(cx + r * 0.36, cy + r * 0.12, max(4, r * 0.17))
    p.smile(cx, cy + r * 0.42, r * 0.32, r * 0.3, width=4)
    p.cheek(cx - r * 0.6, cy + r * 0.42, r * 0.2)
    p.cheek(cx + r * 0.6, cy + r * 0.42, r * 0.2)


# --- the swing: a red frame and a seat with a girl on it -------------------------------------

SWING_W, SWING_H = 260, 260
SWING_BAR = (130, 24)


def post(p, d, color, w=12):
    """A pole with an outline: a dark wide stroke and a coloured one inside."""
    p.line(d, width=w + 8, color=INK)
    p.line(d, width=w, color=color, detail=True)


def swing_frame(p):
    for d in ("M14 252 L46 26", "M78 252 L46 26", "M182 252 L214 26", "M246 252 L214 26"):
        post(p, d, "#ff6b6b")
    post(p, "M34 24 H226", "#e03131", w=14)
    p.raw(f'<circle cx="46" cy="24" r="9" fill="#ffd43b" stroke="{INK}" stroke-width="5"/>'
          f'<circle cx="214" cy="24" r="9" fill="#ffd43b" stroke="{INK}" stroke-width="5"/>')


def swing_seat(p):
    p.line("M102 28 V196 M158 28 V196", width=6, color="#868e96")
    # legs hang from the seat, the girl holds the chains
    p.rect(110, 196, 16, 38, SKIN, rx=7, width=6)
    p.rect(134, 196, 16, 38, SKIN, rx=7, width=6)
    p.ellipse(116, 238, 13, 8, "#e03131", width=5)
    p.ellipse(144, 238, 13, 8, "#e03131", width=5)
    p.path("M106 196 L112 150 Q130 140 148 150 L154 196 Z", "#ff8fab", width=6)
    p.line("M112 160 L102 176", width=9, color=SKIN, detail=True)
    p.line("M148 160 L158 176", width=9, color=SKIN, detail=True)
    p.rect(88, 190, 84, 16, "#ffd43b", rx=6, width=6)
    kid_head(p, 130, 118, 28, "#ffa94d", bunches=True)


def swing(p):
    swing_frame(p)
    swing_seat(p)


# --- the slide ------------------------------------------------------------------------------

SLIDE_W, SLIDE_H = 300, 260


def slide(p):
    # the ladder up to the top
    post(p, "M22 252 L64 44", "#adb5bd", w=10)
    post(p, "M70 252 L110 44", "#adb5bd", w=10)
    for k in range(1, 5):
        t = k / 5
        x1, y1 = 22 + (64 - 22) * t, 252 - 208 * t
        x2 = 70 + (110 - 70) * t
        p.line(f"M{x1:.0f} {y1:.0f} H{x2:.0f}", width=8, color="#ffd43b", detail=True)
    # the platform and its rail
    p.rect(54, 38, 84, 16, "#ff922b", rx=6, width=6)
    p.line("M64 40 V14 H130 V40", width=8, color="#ff922b")
    # the leg under the chute
    post(p, "M210 180 V252", "#adb5bd", w=10)
    # the chute: a long blue lip bending out at the foot
    p.path("M128 40 C190 44 200 200 294 214 L294 240 C188 236 176 80 124 62 Z", "#4dabf7", width=7)
    p.raw('<path d="M134 46 C186 54 198 190 290 220" fill="none" stroke="#a5d8ff" stroke-width="7" stroke-linecap="round"/>')


def kid_slide(p):
    """A boy going down the slide (facing right): sitting up, legs stretched out down the chute,
    both arms thrown up for joy."""
    shirt, shirt_dark, jeans, jeans_dark, shoe = "#40c057", "#2f9e44", "#4dabf7", "#1c7ed6", "#e03131"
    # the far leg and arm first, a shade darker, so the near ones read in front of them
    post(p, "M62 112 Q90 100 116 104", jeans_dark, w=16)
    p.ellipse(124, 98, 9, 13, shoe, rot=-15, width=5)
    post(p, "M72 72 L98 36", shirt_dark, w=14)
    post(p, "M90 46 L104 22", SKIN_DARK, w=10)
    p.circle(106, 18, 8, SKIN_DARK, width=5)
    # his T-shirt, sitting up
    p.path("M44 124 Q36 96 44 74 Q60 60 78 72 Q88 96 84 124 Z", shirt)
    # the near leg, its knee a little bent, and its shoe with the toe up
    post(p, "M58 124 Q92 118 122 134", jeans, w=18)
    p.ellipse(130, 128, 10, 14, shoe, rot=-20, width=5)
    p.raw(f'<path d="M124 136 q8 4 14 -2" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>')
    # the near arm up high, its sleeve and hand
    post(p, "M48 80 L28 40", shirt, w=14)
    post(p, "M32 48 L20 22", SKIN_DARK, w=10)
    p.circle(18, 16, 8, SKIN_DARK, width=5)
    kid_head(p, 62, 44, 24, "#6b4226", skin=SKIN_DARK)


# --- the hot-air balloon over the park --------------------------------------------------------

BALLOON_W, BALLOON_H = 170, 236


def gore(cx, w, top=8, neck=168):
    """One lens of the balloon's cloth, from its crown down to its neck, w wide each side."""
    return (f"M{cx} {top} C{cx + w:.0f} {top + 26} {cx + w * 1.05:.0f} {neck - 40} {cx + w * 0.3:.0f} {neck} "
            f"H{cx - w * 0.3:.0f} C{cx - w * 1.05:.0f} {neck - 40} {cx - w:.0f} {top + 26} {cx} {top} Z")


def balloon(p):
    """A smiling hot-air balloon: striped cloth, ropes and a wicker basket."""
    cx = BALLOON_W / 2
    p.line(f"M{cx - 17} 176 L{cx - 22} 204 M{cx + 17} 176 L{cx + 22} 204", width=4)
    p.path(f"M{cx} 8 C{cx + 58} 8 {cx + 80} 48 {cx + 78} 88 C{cx + 76} 124 {cx + 34} 150 {cx + 20} 168 "
           f"H{cx - 20} C{cx - 34} 150 {cx - 76} 124 {cx - 78} 88 C{cx - 80} 48 {cx - 58} 8 {cx} 8 Z", "#ff6b6b")
    p.raw(f'<path d="{gore(cx, 54)}" fill="#ffd43b" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
          f'<path d="{gore(cx, 22)}" fill="#4dabf7" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    p.rect(cx - 21, 164, 42, 14, "#ff922b", rx=4, width=5)
    p.glint(cx - 44, 46, 14, 8, opacity=0.5)
    p.eye(cx - 20, 86, 7)
    p.eye(cx + 20, 86, 7)
    p.smile(cx, 104, 14, 11)
    p.cheek(cx - 40, 104, 8)
    p.cheek(cx + 40, 104, 8)
    # the basket, woven
    p.rect(cx - 28, 202, 56, 30, "#c0855a", rx=6, width=6)
    p.raw(stroke(f"M{cx - 22} 214 H{cx + 22} M{cx - 22} 224 H{cx + 22}", "#a9714b", 4)
          + stroke(f"M{cx - 10} 206 V228 M{cx + 10} 206 V228", "#a9714b", 4))
    p.rect(cx - 32, 198, 64, 10, "#a9714b", rx=5, width=5)


def balloon_flame(p):
    """The burner's flame, lit as the balloon goes up (on the balloon's own canvas)."""
    cx = BALLOON_W / 2
    p.path(f"M{cx} 170 C{cx + 12} 182 {cx + 12} 196 {cx} 198 C{cx - 12} 196 {cx - 12} 182 {cx} 170 Z", "#ff922b", width=4)
    p.raw(f'<path d="M{cx} 180 C{cx + 6} 187 {cx + 6} 194 {cx} 195 C{cx - 6} 194 {cx - 6} 187 {cx} 180 Z" fill="#ffd43b"/>')


# --- the seesaw: a wooden plank on a green foot, a child at each end --------------------------

SEESAW_W, SEESAW_H = 320, 170
SEESAW_PIVOT = (160, 112)


def seesaw_foot(p):
    p.path("M160 104 L122 166 H198 Z", "#40c057", width=7)
    p.raw(f'<circle cx="160" cy="112" r="7" fill="{INK}"/>')


def seesaw_plank(p):
    for (x, hair, shirt, skin, bunch) in ((48, "#6b4226", "#ffd43b", SKIN, True),
                                          (272, "#ffd43b", "#748ffc", SKIN_DARK, False)):
        p.path(f"M{x - 20} 104 L{x - 16} 70 Q{x} 60 {x + 16} 70 L{x + 20} 104 Z", shirt, width=6)
        kid_head(p, x, 44, 24, hair, skin=skin, bunches=bunch)
    # the handles they hold
    for x in (84, 236):
        p.line(f"M{x} 104 V78", width=8, color="#ff6b6b")
        p.line(f"M{x - 10} 78 H{x + 10}", width=8, color="#ff6b6b")
    p.line("M64 86 L82 80", width=8, color=SKIN, detail=True)
    p.line("M256 86 L238 80", width=8, color=SKIN_DARK, detail=True)
    p.rect(10, 102, 300, 20, WOOD, rx=9, width=7)
    p.raw(f'<path d="M30 112 H290" stroke="{WOOD_DARK}" stroke-width="4" stroke-linecap="round"/>')


def seesaw(p):
    seesaw_foot(p)
    seesaw_plank(p)


# --- the roundabout: two pictures with the bars in other places, swapped to turn it ------------

RA_W, RA_H = 270, 180


def roundabout(p, phase=0.0):
    """phase (0..2) turns it on by a share of the space between two bars: six pictures shown one
    after another make it spin (bars and bands repeat after two bars)."""
    # the foot under the middle
    p.rect(117, 142, 36, 30, "#868e96", rx=6, width=6)
    # the skirt of the disc in red and yellow bands (two bands to a bar, so the turn repeats)
    p.path("M10 112 V132 A125 32 0 0 0 260 132 V112 Z", "#e03131", width=7)
    step = math.pi / 8
    for k in range(-2, 10):
        a0, a1 = max(0.0, step * (k + 2 * phase)), min(math.pi, step * (k + 1 + 2 * phase))
        if a1 <= a0:
            continue
        x0, x1 = 135 - 125 * math.cos(a0), 135 - 125 * math.cos(a1)
        y0, y1 = 112 + 32 * math.sin(a0), 112 + 32 * math.sin(a1)
        c = "#ffd43b" if k % 2 else "#ff6b6b"
        p.raw(f'<path d="M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f} L{x1:.1f} {y1 + 20:.1f} L{x0:.1f} {y0 + 20:.1f} Z" '
              f'fill="{c}"/>')
    p.raw(f'<path d="M10 112 V132 A125 32 0 0 0 260 132 V112" fill="none" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    p.ellipse(135, 112, 125, 32, "#74c0fc", width=7)
    p.raw('<ellipse cx="135" cy="112" rx="96" ry="22" fill="#a5d8ff"/>')
    # the pole and the bars that children hold, bending out to the rim
    p.rect(127, 18, 16, 96, "#adb5bd", rx=6, width=6)
    for k in range(-2, 5):
        a = (math.pi / 4) * (k + 0.5 + phase)
        if not 0.12 < a < math.pi - 0.12:
            continue
        x = 135 - 112 * math.cos(a)
        y = 112 + 26 * math.sin(a)
        p.line(f"M135 30 Q{x:.1f} 26 {x:.1f} {y:.1f}", width=16, color=INK)
        p.line(f"M135 30 Q{x:.1f} 26 {x:.1f} {y:.1f}", width=8, color="#ffd43b" if k % 2 else "#ff6b6b", detail=True)
    p.circle(135, 18, 14, "#ff6b6b", width=6)
    p.glint(128, 12, 5, 3)


# --- the sandpit, its bucket and the castle ----------------------------------------------------

SAND_W, SAND_H = 300, 150
BUCKET_W, BUCKET_H = 80, 90
BUCKET_AT = (200, 24)     # where the bucket stands in the sandpit drawing


def bucket(p):
    p.path("M10 28 H70 L62 86 H18 Z", "#ff6b6b", width=7)
    p.raw('<path d="M13 44 H67" stroke="#ffd43b" stroke-width="8"/>')
    p.ellipse(40, 28, 30, 8, "#e03131", width=6)
    p.line("M12 30 Q40 -12 68 30", width=6)
    p.glint(24, 62, 5, 14, rot=-8)


def sandpit_box(p):
    p.rect(4, 30, 292, 116, WOOD, rx=18, width=8)
    p.rect(24, 46, 252, 82, "#ffe8a3", rx=14, width=6)
    p.raw('<path d="M40 100 q30 -18 60 0 q30 -16 60 2 M150 72 q26 -12 52 0" fill="none" stroke="#f3d9a4" '
          'stroke-width="8" stroke-linecap="round"/>')
    p.raw(f'<path d="M20 38 h260" stroke="{WOOD_DARK}" stroke-width="4" stroke-linecap="round" opacity="0.6"/>')
    # a spade left in the sand
    p.line("M72 86 L98 20", width=8, color=WOOD_DARK)
    p.path("M58 84 L84 94 L78 116 Q62 122 52 110 Z", "#4dabf7", width=6)


def sandpit(p):
    sandpit_box(p)
    p.group(f"translate({BUCKET_AT[0]} {BUCKET_AT[1]})", bucket)


def castle(p):
    p.path("M10 96 V40 H26 V28 H40 V40 H52 V28 H66 V40 H78 V28 H92 V40 H104 V96 Z", "#f3d9a4", width=6)
    p.path("M44 96 V70 a13 13 0 0 1 26 0 V96 Z", "#e0b85c", width=5)
    p.line("M57 28 V4", width=5)
    p.path("M58 4 L80 10 L58 18 Z", "#ff6b6b", width=5)
    p.raw('<circle cx="24" cy="60" r="4" fill="#e0b85c"/><circle cx="90" cy="56" r="4" fill="#e0b85c"/>')


# --- the kite ----------------------------------------------------------------------------------

def kite(p):
    # the tail with its bows, behind
    p.line("M85 176 C50 204 124 226 84 262 C60 282 100 296 92 300", width=5)
    for (x, y, c) in ((72, 204, "#ff6b6b"), (100, 236, "#ffd43b"), (76, 272, "#4dabf7")):
        p.path(f"M{x} {y} l-20 -12 v24 Z M{x} {y} l20 -12 v24 Z", c, width=5)
    top, right, bottom, left, mid = (85, 6), (162, 78), (85, 178), (8, 78), (85, 78)
    tri = lambda a, b, c: f"M{a[0]} {a[1]} L{b[0]} {b[1]} L{c[0]} {c[1]} Z"
    p.path(tri(top, left, mid), "#ff6b6b", width=7)
    p.path(tri(top, right, mid), "#ffd43b", width=7)
    p.path(tri(bottom, left, mid), "#4dabf7", width=7)
    p.path(tri(bottom, right, mid), "#69db7c", width=7)
    p.path(f"M{top[0]} {top[1]} L{right[0]} {right[1]} L{bottom[0]} {bottom[1]} L{left[0]} {left[1]} Z", "none", width=8)
    p.glint(58, 46, 12, 6)
    p.eye(68, 84, 7)
    p.eye(102, 84, 7)
    p.smile(85, 100, 12, 10, width=5)
    p.cheek(56, 100, 6)
    p.cheek(114, 100, 6)


# --- the puppy and its ball ---------------------------------------------------------------------

DOG_W, DOG_H = 210, 160


def dog(p):
    # tail up behind, legs
    p.line("M44 86 Q14 70 22 38", width=14, color=INK)
    p.line("M44 86 Q14 70 22 38", width=7, color="#fff4e6", detail=True)
    for x in (52, 78, 124, 148):
        p.rect(x, 110, 20, 42, "#fff4e6", rx=9, width=6)
    p.ellipse(100, 96, 62, 36, "#fff4e6")
    p.raw(f'<path d="M70 72 q22 -8 34 8 q4 18 -18 22 q-22 -2 -16 -30 Z" fill="{WOOD}"/>')
    p.glint(78, 76, 18, 7, rot=-10)
    # head, ears and snout
    p.circle(160, 62, 36, "#fff4e6")
    p.raw(f'<path d="M150 30 q18 -8 28 4 q-4 20 -22 18 Z" fill="{WOOD}"/>')
    p.ellipse(190, 78, 19, 14, "#fff4e6", width=6)
    p.raw(f'<ellipse cx="203" cy="72" rx="7" ry="6" fill="{INK}"/>')
    p.path("M138 36 Q112 30 116 72 Q130 84 142 62 Z", "#a9714b", width=6)
    p.path("M186 90 q8 18 -4 22 q-10 -2 -6 -20 Z", "#ff8fab", width=4)
    p.eye(160, 56, 7)
    p.eye(184, 56, 6)
    p.cheek(150, 78, 7)
    p.raw(f'<path d="M172 88 q12 6 22 -2" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    # collar with a gold tag
    p.path("M128 84 Q150 104 176 96 L178 106 Q148 116 124 94 Z", "#ff6b6b", width=5)
    p.circle(152, 110, 7, "#ffd43b", width=4)


def ball(p):
    p.circle(32, 32, 28, "#ff6b6b")
    p.raw(f'<path d="M6 26 Q32 42 58 26" fill="none" stroke="#ffffff" stroke-width="8"/>'
          f'<path d="M10 44 Q32 56 54 44" fill="none" stroke="#ffd43b" stroke-width="7"/>'
          f'<circle cx="32" cy="32" r="28" fill="none" stroke="{INK}" stroke-width="6"/>')
    p.glint(22, 18, 8, 5)


# --- the duck and her ducklings -------------------------------------------------------------------

DUCK_W, DUCK_H = 190, 150


def duck(p):
    p.ellipse(98, 138, 88, 10, "#a5d8ff", outline=False, detail=True)
    p.path("M160 62 L184 44 L178 84 Z", "#fffaf0", width=6)
    p.path("M28 92 Q30 140 104 138 Q176 136 176 86 Q150 70 104 76 Q60 80 28 92 Z", "#fffaf0")
    p.path("M84 96 Q118 80 148 96 Q128 120 92 112 Z", "#fff4e6", width=5, detail=True)
    p.circle(56, 54, 32, "#fffaf0")
    p.path("M28 56 Q4 58 4 68 Q16 78 32 70 Z", "#ff922b", width=6)
    p.glint(46, 36, 10, 6)
    p.eye(52, 48, 7)
    p.cheek(68, 66, 7)
    p.raw(f'<path d="M54 20 q-2 -12 8 -16 q-2 10 4 14" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')


def duckling(p, x, y):
    p.path(f"M{x - 22} {y + 8} Q{x - 20} {y + 30} {x + 4} {y + 30} Q{x + 28} {y + 28} {x + 26} {y + 4} "
           f"Q{x + 6} {y - 2} {x - 22} {y + 8} Z", "#ffe066", width=5)
    p.circle(x - 10, y - 6, 13, "#ffe066", width=5)
    p.path(f"M{x - 22} {y - 6} L{x - 34} {y - 2} L{x - 22} {y + 2} Z", "#ff922b", width=4)
    p.eye(x - 12, y - 8, 4)


def ducklings(p):
    p.out.append('<g transform="scale(1.3)">')
    duckling(p, 40, 26)
    duckling(p, 92, 30)
    duckling(p, 144, 26)
    p.out.append('</g>')


# --- the ice-cream cart ---------------------------------------------------------------------------

def cart(p):
    # the umbrella in red and white stripes
    p.line("M100 96 V132", width=8, color="#868e96")
    p.path("M10 96 A90 88 0 0 1 190 96 Z", "#ffffff", width=7)
    for (a, b) in ((10, 46), (82, 118), (154, 190)):
        p.raw(f'<path d="M{a} 96 Q{(a + b) / 2 - (100 - (a + b) / 2) * 0.35:.0f} 30 100 8 '
              f'Q{(a + b) / 2 + (100 - (a + b) / 2) * 0.15:.0f} 40 {b} 96 Z" fill="#ff6b6b"/>')
    p.path("M10 96 A90 88 0 0 1 190 96 Z", "none", width=7)
    p.raw(f'<path d="M10 96 q18 12 36 0 q18 12 36 0 q18 12 36 0 q18 12 36 0 q18 12 36 0" fill="#ff6b6b" '
          f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    p.circle(100, 8, 7, "#ffd43b", width=5)
    # the box, its handle and wheels
    p.line("M176 146 L198 128", width=8, color="#868e96")
    p.rect(18, 130, 164, 70, "#fff4e6", rx=14, width=7)
    p.raw('<path d="M22 178 H178" stroke="#ffb3c6" stroke-width="12"/>')
    p.raw(f'<path d="M92 146 L100 170 L108 146 Z" fill="#e0b85c" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
          f'<circle cx="100" cy="142" r="9" fill="#ffb3c6" stroke="{INK}" stroke-width="4"/>')
    for x in (52, 148):
        p.circle(x, 206, 20, "#4a4060", width=6)
        p.raw(f'<circle cx="{x}" cy="206" r="7" fill="#ffd43b"/>')


def icecream(p):
    p.path("M18 56 L40 124 L62 56 Z", "#e0b85c", width=6)
    p.raw('<path d="M26 70 L56 92 M34 90 L52 74 M24 62 L46 60" stroke="#c0855a" stroke-width="4" stroke-linecap="round"/>')
    p.circle(40, 50, 24, "#ffb3c6", width=6)
    p.circle(40, 28, 20, "#b2f2bb", width=6)
    p.circle(42, 8, 7, "#e03131", width=5)
    p.glint(32, 22, 6, 4)


# --- the ladybird spring rider ------------------------------------------------------------------

RIDER_W, RIDER_H = 170, 180
RIDER_FOOT = (85, 170)


def rider(p):
    # the base and the big spring it rocks on
    p.ellipse(85, 170, 46, 10, "#868e96", width=6)
    p.line("M85 166 L66 158 L104 148 L66 138 L104 128 L70 118 L85 112", width=16, color=INK)
    p.line("M85 166 L66 158 L104 148 L66 138 L104 128 L70 118 L85 112", width=8, color="#ced4da", detail=True)
    # the ladybird: a red shell with dots, a dark head with handles
    p.rect(116, 96, 12, 24, "#ffd43b", rx=5, width=5)
    p.rect(44, 100, 12, 22, "#ffd43b", rx=5, width=5)
    p.ellipse(96, 80, 66, 40, "#ff6b6b")
    p.raw(f'<path d="M96 42 V118" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    for (x, y, r) in ((70, 66, 9), (122, 66, 9), (62, 94, 7), (130, 94, 7), (96, 100, 6)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{INK}"/>')
    p.glint(72, 52, 16, 7, rot=-15)
    p.line("M22 42 L14 18 M40 38 L44 14", width=6)
    p.circle(14, 16, 6, "#ffd43b", width=5)
    p.circle(44, 12, 6, "#ffd43b", width=5)
    p.circle(32, 66, 30, "#4a4060")
    p.raw('<circle cx="22" cy="60" r="9" fill="#ffffff"/><circle cx="44" cy="60" r="9" fill="#ffffff"/>')
    p.eye(22, 61, 5)
    p.eye(44, 61, 5)
    p.smile(33, 78, 10, 8, width=5, color="#ffffff")
    p.cheek(14, 78, 6)
    p.cheek(52, 78, 6)
    # the seat
    p.path("M96 44 q22 -14 40 4 q-20 6 -40 -4 Z", "#ffd43b", width=5)


# --- things of the picture ------------------------------------------------------------------------

def bush(p):
    p.blob([(40, 60, 30), (74, 44, 34), (108, 60, 28), (74, 66, 30)], "#40c057", width=6)
    p.raw('<circle cx="62" cy="40" r="12" fill="#69db7c"/><circle cx="46" cy="62" r="5" fill="#ffd43b"/>'
          '<circle cx="96" cy="52" r="5" fill="#ffffff"/><circle cx="80" cy="72" r="5" fill="#ffd43b"/>')


def flower(p, x, y, c):
    p.raw(f'<g transform="translate({x} {y})">'
          + "".join(f'<circle cx="{9 * math.cos(math.radians(a)):.1f}" cy="{9 * math.sin(math.radians(a)):.1f}" r="7" fill="{c}"/>'
                    for a in range(0, 360, 72))
          + '<circle r="5" fill="#ffa94d"/></g>')


def far_tree(p, x, y, r, c="#51cf66"):
    p.raw(f'<rect x="{x - 6}" y="{y}" width="12" height="{r + 10}" rx="5" fill="#a9714b"/>'
          f'<circle cx="{x}" cy="{y - r * 0.4:.0f}" r="{r}" fill="{c}"/>')


def back(p):
    p.raw(sky("#8fd3ff", "#e7f5ff", 720))
    # far hills with round trees, running into the bleed on both sides
    p.raw(f'<path d="M{LEFT} 270 Q0 210 260 250 T760 240 T1280 226 T{RIGHT} 240 V{BOTTOM} H{LEFT} Z" fill="#b2f2bb"/>')
    for (x, y, r) in ((-150, 236, 34), (-60, 226, 26), (150, 240, 28), (560, 246, 30), (640, 240, 22),
                      (940, 238, 28), (1180, 222, 32), (1380, 226, 30), (1460, 236, 22)):
        far_tree(p, x, y, r)
    # the park's lawn
    p.raw(f'<path d="M{LEFT} 330 Q300 300 640 322 T{RIGHT} 318 V{BOTTOM} H{LEFT} Z" fill="#8ce99a"/>')
    # a picket fence round the playground
    p.raw(f'<path d="M{LEFT} 300 H{RIGHT} M{LEFT} 330 H{RIGHT}" stroke="{INK}" stroke-width="16"/>'
          f'<path d="M{LEFT} 300 H{RIGHT} M{LEFT} 330 H{RIGHT}" stroke="#fff3d6" stroke-width="8"/>')
    for x in range(LEFT + 10, RIGHT, 46):
        p.raw(f'<path d="M{x} 346 V282 L{x + 13} 268 L{x + 26} 282 V346 Z" fill="#fff9db" stroke="{INK}" '
              f'stroke-width="6" stroke-linejoin="round"/>')
    p.raw(f'<path d="M{LEFT} 352 Q320 336 640 356 T{RIGHT} 350 V{BOTTOM} H{LEFT} Z" fill="#8ce99a"/>')
    # the soft sand under the swing and the seesaw, the path and the near grass
    p.raw(f'<ellipse cx="410" cy="424" rx="150" ry="34" fill="#f3d9a4"/>')
    p.raw(f'<path d="M560 {BOTTOM} C600 640 700 520 680 400 H780 C800 520 720 640 820 {BOTTOM} Z" fill="#f3d9a4" '
          f'stroke="#e0b85c" stroke-width="6"/>')
    p.raw(f'<path d="M{LEFT} 560 Q120 520 360 560 T600 580 L560 {BOTTOM} H{LEFT} Z" fill="#69db7c"/>')
    p.raw(f'<path d="M840 {BOTTOM} Q900 700 1000 690 T{RIGHT} 650 V{BOTTOM} Z" fill="#69db7c"/>')
    # the duck pond
    p.raw(f'<ellipse cx="1030" cy="604" rx="210" ry="68" fill="#4dabf7" stroke="{INK}" stroke-width="7"/>'
          f'<ellipse cx="1030" cy="596" rx="180" ry="48" fill="#74c0fc"/>'
          f'<path d="M920 590 q30 -8 60 0 M1080 618 q30 -8 60 0 M1130 580 q20 -6 40 0" fill="none" stroke="#d0ebff" '
          f'stroke-width="5" stroke-linecap="round"/>')
    for x in (1222, 1236):
        p.raw(f'<path d="M{x} 600 V548" stroke="{INK}" stroke-width="11" stroke-linecap="round"/>'
              f'<path d="M{x} 600 V548" stroke="#69db7c" stroke-width="5" stroke-linecap="round"/>'
              f'<rect x="{x - 6}" y="536" width="12" height="26" rx="6" fill="#a9714b" stroke="{INK}" stroke-width="4"/>')
    # a big tree and a bench on the left (behind the panel in the puzzle)
    p.raw(f'<path d="M90 470 Q100 380 94 250 H132 Q128 380 140 470 Q114 480 90 470 Z" fill="#a9714b" '
          f'stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    p.blob([(60, 230, 54), (112, 190, 62), (168, 226, 54), (110, 260, 50), (30, 270, 34), (190, 276, 32)], "#51cf66")
    p.raw('<circle cx="96" cy="180" r="26" fill="#69db7c"/><circle cx="160" cy="220" r="18" fill="#69db7c"/>'
          '<circle cx="70" cy="260" r="16" fill="#40c057"/>')
    p.raw(f'<rect x="136" y="492" width="110" height="14" rx="6" fill="{WOOD}" stroke="{INK}" stroke-width="6"/>'
          f'<rect x="136" y="466" width="110" height="14" rx="6" fill="{WOOD}" stroke="{INK}" stroke-width="6"/>'
          f'<rect x="148" y="504" width="12" height="30" rx="4" fill="#6b4226" stroke="{INK}" stroke-width="5"/>'
          f'<rect x="222" y="504" width="12" height="30" rx="4" fill="#6b4226" stroke="{INK}" stroke-width="5"/>')
    # a lamp post on the right, in the bleed
    p.raw(f'<rect x="1400" y="200" width="14" height="220" rx="6" fill="#868e96" stroke="{INK}" stroke-width="6"/>'
          f'<circle cx="1407" cy="190" r="22" fill="#fff3bf" stroke="{INK}" stroke-width="6"/>')
    # flowers in the grass
    for (x, y, c) in ((40, 640, "#ff8fab"), (-120, 600, "#ffd43b"), (200, 700, "#ffffff"), (330, 650, "#ffd43b"),
                      (480, 700, "#ff8fab"), (900, 700, "#ffffff"), (1180, 700, "#ff8fab"), (1320, 640, "#ffd43b"),
                      (1400, 720, "#ffffff"), (-180, 760, "#ff8fab"), (620, 790, "#ffffff"), (1000, 800, "#ffd43b"),
                      (560, 420, "#ffffff"), (880, 430, "#ff8fab"), (1120, 420, "#ffd43b"), (1460, 520, "#ff8fab")):
        flower(p, x, y, c)


def card(p):
    p.raw('<rect x="0" y="-20" width="200" height="170" fill="#a5e3ff"/>')
    p.raw('<path d="M6 84 Q60 72 110 82 T194 78 V150 H6 Z" fill="#8ce99a"/>')
    p.raw('<g transform="translate(152 4) scale(0.19)">')
    balloon(p)
    p.raw('</g>')
    p.raw('<g transform="translate(92 8) scale(0.2)">')
    kite(p)
    p.raw('</g>')
    p.raw('<g transform="translate(8 34) scale(0.36)">')
    swing(p)
    p.raw('</g>')
    p.raw('<g transform="translate(104 50) scale(0.3)">')
    slide(p)
    p.raw('</g>')
    p.raw('<g transform="translate(66 82) scale(0.3)">')
    dog(p)
    p.raw('</g>')


def main():
    piece(L, "kite", 170, 304, kite, "the smiling kite: a piece, then it climbs and loops")
    piece(L, "swing", SWING_W, SWING_H, swing, "the swing with a girl on it: a piece, then it swings")
    piece(L, "slide", SLIDE_W, SLIDE_H, slide, "the slide: a piece, then a boy slides down it")
    piece(L, "roundabout", RA_W, RA_H, roundabout, "the roundabout: a piece, then it spins")
    piece(L, "seesaw", SEESAW_W, SEESAW_H, seesaw, "the seesaw with two children: a piece, then it tips up and down")
    piece(L, "dog", DOG_W, DOG_H, dog, "the puppy: a piece, then it fetches the ball")
    piece(L, "sandpit", SAND_W, SAND_H, sandpit, "the sandpit with its bucket: a piece, then the bucket makes a castle")
    piece(L, "duck", DUCK_W, DUCK_H, duck, "the duck on the pond: a piece, then she paddles with her ducklings")
    same_canvas(L, "swing_frame", SWING_W, SWING_H, swing_frame, "the swing's frame (the seat is drawn on its own)")
    same_canvas(L, "swing_seat", SWING_W, SWING_H, swing_seat, "the swing's seat and the girl, turning about the top bar")
    same_canvas(L, "seesaw_foot", SEESAW_W, SEESAW_H, seesaw_foot, "the seesaw's foot")
    same_canvas(L, "seesaw_plank", SEESAW_W, SEESAW_H, seesaw_plank, "the seesaw's plank and the children, tipping on the foot")
    same_canvas(L, "sandpit_box", SAND_W, SAND_H, sandpit_box, "the sandpit without its bucket")
    for k in range(1, 6):
        same_canvas(L, f"roundabout_{k}", RA_W, RA_H, lambda p, k=k: roundabout(p, k / 3),
                    f"the roundabout turned on by {k} thirds of a bar")
    art(L, "bucket", BUCKET_W, BUCKET_H, bucket, "the sandpit's bucket", m=M)
    art(L, "castle", 114, 100, castle, "the sandcastle the bucket leaves", m=M)
    art(L, "kid_slide", 138, 150, kid_slide, "the boy who slides down the slide", m=M)
    art(L, "ball", 64, 64, ball, "the ball the puppy fetches", m=4)
    art(L, "ducklings", 236, 86, ducklings, "three ducklings that follow the duck", m=M)
    art(L, "cart", 200, 230, cart, "the ice-cream cart", m=M)
    art(L, "icecream", 80, 126, icecream, "the ice cream the cart hands out", m=M)
    art(L, "rider", RIDER_W, RIDER_H, rider, "the ladybird spring rider, rocking on its spring", m=M)
    art(L, "balloon", BALLOON_W, BALLOON_H, balloon, "the hot-air balloon over the park: it rises and sways", m=M)
    art(L, "balloon_flame", BALLOON_W, BALLOON_H, balloon_flame, "the balloon's burner flame, lit as it rises", m=M)
    art(L, "bush", 140, 96, bush, "a bush by the fence that shakes a little", m=8)
    art(L, "cloud", 220, 110, cloud, "a cloud that drifts over the park")
    art(L, "butterfly", 70, 60, lambda p: butterfly(p, 35, 32, 1.0, "#b197fc", "#ffd43b"),
        "a butterfly that flutters over the lawn")
    art(L, "drop", 32, 46, lambda p: p.raw('<path d="M16 2 C24 16 30 24 30 30 A14 14 0 0 1 2 30 C2 24 8 16 16 2 Z" fill="#ffffff"/>'),
        "a water drop for splash particles (tinted by the particle colour)")
    art(L, "grain", 40, 40, lambda p: p.raw('<circle cx="20" cy="20" r="16" fill="#ffffff"/>'),
        "a grain of sand for the castle's puff (tinted by the particle colour)")
    write(L, "back.svg", back_svg(draw(back, "art"), "the playground"))
    write(L, "card.svg", card_svg(card, "the playground on its level card"))
    # the pivots and offsets the level's YAML uses for the layers that turn
    for (name, w, h, pt) in (("swing seat", SWING_W, SWING_H, SWING_BAR),
                             ("seesaw plank", SEESAW_W, SEESAW_H, SEESAW_PIVOT),
                             ("spring rider", RIDER_W, RIDER_H, RIDER_FOOT)):
        print(f"{name}: pivot, body offset = {layer_pivot(w, h, *pt)}")
    bx = (BUCKET_AT[0] + BUCKET_W / 2 - SAND_W / 2) / 100
    by = (SAND_H / 2 - BUCKET_AT[1] - BUCKET_H / 2) / 100
    print(f"bucket: offset in the sandpit = ({bx:.4f}, {by:.4f})")


if __name__ == "__main__":
    main()

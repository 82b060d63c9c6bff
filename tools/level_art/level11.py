# SPDX-License-Identifier: GPL-3.0-or-later
"""Level 11, the birthday party: a cosy room with a window, a garland and balloons, a table with
the cake and the lemonade, a teddy, a present and a jack-in-the-box on the rug, a clown, a girl
with a party blower and a toy train.

Some things come apart in the tap-action half (the cake's flames, the present's lid, the
jack-in-the-box's lid, the clown's juggling balls). Each such layer is drawn on the same canvas
as the whole piece, so that it lies exactly where the piece lay; layer_pivot() gives the sprite
pivot and the Body offset that turn a layer about a point of its canvas, and canvas_offset() the
place in the world of a point of a canvas (where a child of a thing must stand).
"""
from common import *

L = "level11"
M = 8             # the margin piece() and same_canvas(L, ) put round every drawing

SKIN = "#ffe3c2"
SKIN_DARK = "#e8b98c"
TEDDY = "#c0855a"
TAN = "#f3d9a4"
CREAM = "#fff4e6"
LILAC = "#b197fc"
WALL = "#fff3d6"
WALL_STRIPE = "#ffe8cc"
FLOOR = "#d9a06b"
FLOOR_LINE = "#c0855a"


def canvas_offset(w, h, x, y, m=M):
    """Where canvas point (x, y) of a w x h drawing lies from the drawing's centre, in world units."""
    return round((x + m - (w + 2 * m) / 2) / 100, 4), round(((h + 2 * m) / 2 - y - m) / 100, 4)


def party_hat(p, cx, base, w, h, c1="#ff6b6b", c2="#ffd43b", tilt=0):
    """A paper cone with stripes and a pompom: base is the y of its rim."""
    top = (cx + tilt, base - h)
    p.path(f"M{cx - w / 2} {base} L{top[0]} {top[1]} L{cx + w / 2} {base} Q{cx} {base + 8} {cx - w / 2} {base} Z", c1, width=6)
    for t in (0.3, 0.62):
        y = base - h * t
        half = w / 2 * (1 - t)
        x0 = cx - half + tilt * t
        p.raw(stroke(f"M{x0:.1f} {y:.1f} L{x0 + 2 * half:.1f} {y:.1f}", c2, 7))
    p.circle(top[0], top[1], 9, c2, width=5)


def bow(p, cx, cy, s, color):
    """A ribbon bow: two loops and a knot."""
    p.ellipse(cx - 22 * s, cy, 22 * s, 13 * s, color, rot=-20, width=6)
    p.ellipse(cx + 22 * s, cy, 22 * s, 13 * s, color, rot=20, width=6)
    p.circle(cx, cy, 9 * s, color, width=6)


# --- the garland: a deep swag of paper pennants between two rosettes -----------------------------

GARLAND_W, GARLAND_H = 300, 180
FLAG_COLOURS = ("#ff6b6b", "#ffd43b", "#4dabf7", "#69db7c", "#ff8fab", "#ff922b", LILAC)
# The string's ends stay where the wall's nails are; the swag hangs deep, so that the garland
# is a shape a hand can take (1.5 units of drawing from the rosettes to the lowest pennant), not
# a line.
GARLAND_ENDS = ((18, 49), (282, 49))


def garland(p):
    a, b = GARLAND_ENDS
    c = (150, 172)
    def at(t):
        return ((1 - t) ** 2 * a[0] + 2 * t * (1 - t) * c[0] + t * t * b[0],
                (1 - t) ** 2 * a[1] + 2 * t * (1 - t) * c[1] + t * t * b[1])
    p.line(f"M{a[0]} {a[1]} Q{c[0]} {c[1]} {b[0]} {b[1]}", width=6)
    n = len(FLAG_COLOURS)
    for k in range(n):
        t0, t1 = (k + 0.1) / n, (k + 0.9) / n
        (x0, y0), (x1, y1) = at(t0), at(t1)
        # each pennant hangs straight down from its stretch of string
        mx, my = (x0 + x1) / 2, max(y0, y1) + 64
        p.path(f"M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f} L{mx:.1f} {my:.1f} Z", FLAG_COLOURS[k], width=6)
        p.raw(f'<circle cx="{mx:.1f}" cy="{(y0 + y1) / 2 + 20:.1f}" r="6" fill="#ffffff" opacity="0.7"/>')
    # a rosette at each nail, its two ribbon tails hanging
    for (x, y) in (a, b):
        p.path(f"M{x - 4} {y + 8} L{x - 12} {y + 34} L{x - 2} {y + 28} Z", "#ff6b6b", width=5)
        p.path(f"M{x + 4} {y + 8} L{x + 12} {y + 34} L{x + 2} {y + 28} Z", "#ff6b6b", width=5)
        p.blob([(x + 11 * math.cos(math.radians(d)), y + 11 * math.sin(math.radians(d)), 8)
                for d in range(0, 360, 60)], "#ffd43b", width=5)
        p.circle(x, y, 7, "#ff922b", width=4)


# --- the balloons: three on strings, tied with a bow ---------------------------------------------

BALLOONS_W, BALLOONS_H = 200, 300
BALLOONS = ((56, 74, "#ff6b6b"), (146, 66, "#ffd43b"), (100, 150, "#4dabf7"))   # x, y of the middle


def balloon(p, x, y, c, face=False):
    p.path(f"M{x} {y + 58} l-9 12 h18 Z", c, width=5)
    p.ellipse(x, y, 44, 56, c)
    p.glint(x - 16, y - 24, 11, 17, rot=20)
    if face:
        p.eye(x - 14, y - 4, 6)
        p.eye(x + 14, y - 4, 6)
        p.smile(x, y + 14, 14, 11, width=5)
        p.cheek(x - 26, y + 12, 6)
        p.cheek(x + 26, y + 12, 6)


def balloons(p):
    for (x, y, _c) in BALLOONS:
        p.line(f"M{x} {y + 70} Q{x + (100 - x) * 0.3:.0f} {y + 130} 100 284", width=4)
    for k, (x, y, c) in enumerate(BALLOONS):
        balloon(p, x, y, c, face=(k == 2))
    bow(p, 100, 284, 0.6, "#ff8fab")


# --- the cake: two tiers, three candles; the flames are a layer of their own -----------------------

CAKE_W, CAKE_H = 240, 220
CANDLES = (88, 120, 152)


def cake_body(p):
    p.ellipse(120, 204, 114, 14, "#d0ebff", width=6)
    # the bottom tier in pink with cream icing dripping down
    p.rect(22, 124, 196, 80, "#ffb3c6", rx=16)
    p.path("M22 140 V132 Q22 124 34 124 H206 Q218 124 218 132 V140 q-12 18 -24 0 q-12 22 -26 0 q-12 16 -26 0 "
           "q-12 22 -26 0 q-12 16 -26 0 q-12 22 -26 0 q-12 16 -24 0 Z", CREAM, width=6)
    for (x, c) in ((46, "#4dabf7"), (84, "#ffd43b"), (120, "#69db7c"), (156, "#ff922b"), (194, LILAC)):
        p.raw(f'<circle cx="{x}" cy="180" r="8" fill="{c}"/>')
    # the top tier in cream with pink icing and cherries
    p.rect(56, 74, 128, 56, CREAM, rx=14)
    p.path("M56 90 V84 Q56 74 68 74 H172 Q184 74 184 84 V90 q-12 16 -24 0 q-12 20 -26 0 q-14 16 -28 0 "
           "q-12 20 -26 0 q-12 16 -24 0 Z", "#ff8fab", width=6)
    p.glint(76, 100, 7, 12, rot=0, opacity=0.5)
    for x in (70, 170):
        p.circle(x, 72, 9, "#e03131", width=5)
    # candles, striped
    for x in CANDLES:
        p.rect(x - 7, 30, 14, 46, "#ffffff", rx=5, width=5)
        p.raw(stroke(f"M{x - 5} 44 L{x + 5} 38 M{x - 5} 58 L{x + 5} 52 M{x - 5} 70 L{x + 5} 64", "#4dabf7", 4))
        p.line(f"M{x} 30 V22", width=4)


def flame(p, x, y, lean=0.0, tall=1.0):
    h = 22 * tall
    p.path(f"M{x + lean * 8:.1f} {y - h:.1f} C{x + 12} {y - 8} {x + 10} {y + 6} {x} {y + 6} "
           f"C{x - 10} {y + 6} {x - 12} {y - 8} {x + lean * 8:.1f} {y - h:.1f} Z", "#ffd43b", width=5)
    p.raw(f'<ellipse cx="{x}" cy="{y + 1}" rx="4" ry="6" fill="#ff922b"/>')


def cake_flames(p, phase=0):
    for k, x in enumerate(CANDLES):
        lean = (0.6 if (k + phase) % 2 else -0.6)
        flame(p, x, 16, lean, 1.0 if (k + phase) % 2 else 1.15)


def cake(p):
    cake_body(p)
    cake_flames(p)


# --- the lemonade jug and the glass it fills ------------------------------------------------------

JUG_W, JUG_H = 150, 190


def jug(p):
    # the handle on the left, the spout on the right (it pours to the right, into the glass)
    p.path("M34 60 C-6 58 -6 140 34 138 L34 122 C14 122 14 76 34 76 Z", "#d0ebff", width=6)
    p.path("M30 20 H122 L140 8 L134 34 Q122 40 122 52 L130 168 Q130 184 112 184 H42 Q24 184 24 168 L32 52 "
           "Q32 40 30 20 Z", "#e7f5ff")
    p.path("M34 70 H124 L128 166 Q128 176 112 176 H42 Q26 176 26 166 Z", "#ffe066", width=0, outline=False)
    p.raw('<path d="M34 70 H124" stroke="#fab005" stroke-width="5" stroke-linecap="round"/>')
    # a slice of lemon and bubbles in the drink
    p.raw(f'<circle cx="92" cy="120" r="22" fill="#fff3bf" stroke="#fab005" stroke-width="5"/>'
          f'<path d="M92 100 V140 M72 120 H112 M78 106 L106 134 M106 106 L78 134" stroke="#fab005" stroke-width="3"/>'
          f'<circle cx="52" cy="150" r="5" fill="#ffffff" opacity="0.8"/><circle cx="62" cy="96" r="4" fill="#ffffff" opacity="0.8"/>'
          f'<circle cx="110" cy="160" r="4" fill="#ffffff" opacity="0.8"/>')
    p.raw(f'<path d="M30 20 H122 L140 8 L134 34 Q122 40 122 52 L130 168 Q130 184 112 184 H42 Q24 184 24 168 L32 52 '
          f'Q32 40 30 20 Z" fill="none" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    p.glint(44, 60, 6, 22, rot=0, opacity=0.6)


GLASS_W, GLASS_H = 70, 100


def glass(p, full=False):
    if full:
        p.raw('<path d="M12 34 H58 L52 90 H18 Z" fill="#ffe066"/>')
        p.raw('<circle cx="30" cy="60" r="4" fill="#ffffff" opacity="0.8"/><circle cx="40" cy="76" r="3" fill="#ffffff" opacity="0.8"/>')
        p.line("M44 40 L56 4", width=6, color="#ff6b6b")
        p.raw(f'<path d="M46 14 a12 12 0 1 1 20 12 Z" fill="#fff3bf" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    p.raw(f'<path d="M8 18 H62 L54 96 H16 Z" fill="#e7f5ff" opacity="{0.35 if full else 0.9}"/>')
    p.raw(f'<path d="M8 18 H62 L54 96 H16 Z" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    p.glint(20, 50, 4, 16, rot=0, opacity=0.6)


# --- the teddy in a party hat ----------------------------------------------------------------------

TEDDY_W, TEDDY_H = 200, 220


def teddy(p):
    # legs out in front, arms at the sides, a big round tummy
    p.ellipse(100, 156, 66, 56, TEDDY)
    p.ellipse(100, 166, 40, 36, TAN, outline=False, detail=True)
    p.ellipse(34, 146, 20, 32, TEDDY, rot=24)
    p.ellipse(166, 146, 20, 32, TEDDY, rot=-24)
    for x in (58, 142):
        p.ellipse(x, 200, 30, 20, TEDDY)
        p.raw(f'<ellipse cx="{x}" cy="202" rx="16" ry="10" fill="{TAN}"/>')
    # the head, the ears, the muzzle
    p.circle(52, 48, 20, TEDDY)
    p.circle(148, 48, 20, TEDDY)
    p.raw(f'<circle cx="52" cy="48" r="10" fill="{TAN}"/><circle cx="148" cy="48" r="10" fill="{TAN}"/>')
    p.ellipse(100, 76, 56, 48, TEDDY)
    p.glint(76, 52, 14, 7, opacity=0.3)
    p.ellipse(100, 96, 24, 18, TAN, width=5)
    p.raw(f'<ellipse cx="100" cy="88" rx="9" ry="7" fill="{INK}"/>')
    p.smile(100, 100, 11, 8, width=5)
    p.eye(80, 70, 7)
    p.eye(120, 70, 7)
    p.cheek(66, 92, 7)
    p.cheek(134, 92, 7)
    # a bow tie
    p.path("M100 126 L78 114 V138 Z M100 126 L122 114 V138 Z", "#ff6b6b", width=5)
    p.circle(100, 126, 7, "#e03131", width=4)
    party_hat(p, 104, 36, 50, 48, "#4dabf7", "#ffd43b", tilt=6)


# --- the present: a wide, low box, and its lid with a big bow (a layer of its own) -----------------

PRESENT_W, PRESENT_H = 220, 200
LID_MIDDLE = (110, 66)    # the lid spins about its own middle as it flies


def present_box(p):
    p.rect(12, 96, 196, 96, "#ff6b6b", rx=10)
    for (x, y) in ((36, 122), (62, 170), (156, 124), (184, 168), (40, 150), (178, 144)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="7" fill="#fff3bf"/>')
    p.rect(98, 96, 24, 96, "#ffd43b", width=5)
    p.raw(f'<path d="M16 102 H204" stroke="#c92a2a" stroke-width="6" opacity="0.5"/>')


def present_lid(p):
    # the bow's two big loops stand high over the lid; its tails curl down over the front
    p.path("M104 62 Q84 82 70 100 L84 98 L86 112 Q98 86 108 66 Z", "#ffd43b", width=5)
    p.path("M116 62 Q136 82 150 100 L136 98 L134 112 Q122 86 112 66 Z", "#ffd43b", width=5)
    p.rect(2, 66, 216, 32, "#ff6b6b", rx=9)
    p.rect(98, 66, 24, 32, "#ffd43b", width=5)
    p.path("M108 56 C80 10 26 14 38 46 C46 66 86 64 108 56 Z", "#ffd43b", width=6)
    p.path("M112 56 C140 10 194 14 182 46 C174 66 134 64 112 56 Z", "#ffd43b", width=6)
    p.raw(stroke("M98 50 Q70 34 56 40 M122 50 Q150 34 164 40", "#fab005", 5))
    p.circle(110, 56, 13, "#fab005", width=6)
    p.glint(40, 76, 18, 5, rot=0, opacity=0.5)


def present(p):
    present_box(p)
    present_lid(p)


PANDA_W, PANDA_H = 140, 120


def panda(p):
    """A little panda cub that peeks out of the present, paws on its rim."""
    dark = "#4a4060"
    for x in (30, 110):
        p.circle(x, 22, 17, dark, width=6)
    p.ellipse(70, 58, 52, 44, "#ffffff")
    p.glint(50, 30, 14, 7, opacity=0.5)
    # the eye patches, tilted down and out, with the eyes inside
    p.raw(f'<ellipse cx="50" cy="56" rx="13" ry="17" transform="rotate(35 50 56)" fill="{dark}"/>')
    p.raw(f'<ellipse cx="90" cy="56" rx="13" ry="17" transform="rotate(-35 90 56)" fill="{dark}"/>')
    for x in (52, 88):
        p.raw(f'<circle cx="{x}" cy="54" r="6" fill="#ffffff"/><circle cx="{x}" cy="55" r="3.5" fill="{INK}"/>')
    p.raw(f'<ellipse cx="70" cy="74" rx="8" ry="6" fill="{INK}"/>')
    p.smile(70, 84, 16, 9, width=5)
    p.cheek(34, 78, 7)
    p.cheek(106, 78, 7)
    for x in (34, 106):
        p.ellipse(x, 108, 20, 11, dark, width=5)


# --- the jack-in-the-box: a tall, narrow box on ball feet with a crank, its lid shut and open -------

JACK_W, JACK_H = 170, 200
JACK_TOP = (85, 70)       # the middle of the box's open top, where the spring stands


def jack_box(p):
    # the crank first, so the box covers its root: a handle a child could turn
    p.line("M136 132 H158 V100", width=8)
    p.ellipse(158, 92, 9, 13, "#ff6b6b", width=5)
    for x in (40, 130):
        p.circle(x, 186, 10, "#ffd43b", width=5)
    p.rect(28, 70, 114, 112, "#748ffc", rx=10)
    p.path(star_points(85, 126, 30, 13), "#ffd43b", width=5)
    p.raw('<circle cx="44" cy="88" r="6" fill="#fff3bf"/><circle cx="126" cy="88" r="6" fill="#fff3bf"/>'
          '<circle cx="44" cy="164" r="6" fill="#fff3bf"/><circle cx="126" cy="164" r="6" fill="#fff3bf"/>')


def star_points(cx, cy, r, r2, n=5):
    pts = []
    for k in range(2 * n):
        a = math.radians(-90 + k * 180 / n)
        rr = r if k % 2 == 0 else r2
        pts.append(f"{cx + rr * math.cos(a):.1f} {cy + rr * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def jack_lid(p):
    p.rect(22, 56, 126, 20, "#4dabf7", rx=7)
    # a knob like a little hat on the lid
    p.path("M70 58 Q72 30 85 22 Q98 30 100 58 Z", "#ff6b6b", width=5)
    p.circle(85, 20, 8, "#ffd43b", width=5)


def jack_lid_open(p):
    """The lid thrown back: seen from the front it stands up behind the box."""
    p.path("M32 70 L44 10 H126 L138 70 Z", "#4dabf7", width=7)
    p.raw(stroke("M54 22 H116", "#a5d8ff", 6))


def jack_closed(p):
    jack_box(p)
    jack_lid(p)


JESTER_W, JESTER_H = 130, 170


def jester(p):
    # the spring, from the bottom of the canvas up to the collar
    zig = "M65 170 L40 160 L90 148 L40 136 L90 124 L40 112 L65 104"
    p.line(zig, width=16, color=INK)
    p.line(zig, width=8, color="#ced4da", detail=True)
    p.path("M30 108 Q65 86 100 108 Q82 122 65 112 Q48 122 30 108 Z", "#ff6b6b", width=6)
    # a jester's hat with two floppy points and bells
    p.path("M30 52 Q8 40 6 14 Q34 16 52 34 Z", "#69db7c", width=6)
    p.path("M100 52 Q122 40 124 14 Q96 16 78 34 Z", "#ffd43b", width=6)
    p.circle(6, 12, 8, "#ff6b6b", width=5)
    p.circle(124, 12, 8, "#4dabf7", width=5)
    p.circle(65, 66, 38, SKIN)
    p.path("M28 56 Q65 18 102 56 Q65 42 28 56 Z", LILAC, width=6)
    p.eye(52, 66, 6)
    p.eye(78, 66, 6)
    p.circle(65, 80, 8, "#ff6b6b", width=4)
    p.smile(65, 88, 14, 10, width=5)
    p.cheek(40, 84, 6)
    p.cheek(90, 84, 6)


# --- the clown, with his juggling balls (a layer of their own) ------------------------------------

CLOWN_W, CLOWN_H = 210, 300
BALLS_AT = (105, 54)      # the middle of the ring of balls
BALLS = ((0, "#ff6b6b"), (120, "#ffd43b"), (240, "#4dabf7"))


def clown_body(p):
    # big shoes, baggy trousers, a dotted suit, arms up to juggle
    p.ellipse(70, 286, 36, 14, "#ff6b6b")
    p.ellipse(140, 286, 36, 14, "#ff6b6b")
    p.path("M60 210 L54 276 H96 L104 230 L112 276 H154 L148 210 Z", "#4dabf7")
    p.line("M72 186 Q44 160 34 116", width=22, color=INK)
    p.line("M72 186 Q44 160 34 116", width=12, color="#ffd43b", detail=True)
    p.line("M138 186 Q166 160 176 116", width=22, color=INK)
    p.line("M138 186 Q166 160 176 116", width=12, color="#ffd43b", detail=True)
    p.circle(34, 110, 13, "#ffffff", width=5)
    p.circle(176, 110, 13, "#ffffff", width=5)
    p.path("M58 176 Q105 160 152 176 L156 226 Q105 240 54 226 Z", "#ffd43b")
    for (x, y, c) in ((80, 196, "#ff6b6b"), (128, 192, "#69db7c"), (104, 218, "#4dabf7"), (142, 216, "#ff6b6b")):
        p.raw(f'<circle cx="{x}" cy="{y}" r="7" fill="{c}"/>')
    p.raw(stroke("M104 178 V230", "#e0b85c", 4))
    # a ruff round the neck
    p.blob([(74, 172, 14), (92, 176, 14), (110, 178, 14), (128, 176, 14), (142, 172, 14)], "#ffffff", width=5)
    # the head with orange curls, a white face and a red nose
    p.blob([(64, 126, 20), (58, 150, 16), (146, 126, 20), (152, 150, 16)], "#ff922b", width=6)
    p.circle(105, 138, 38, "#fffaf0")
    p.raw(f'<path d="M82 156 Q105 174 128 156 Q118 150 105 154 Q92 150 82 156 Z" fill="#ff8fab"/>')
    p.smile(105, 154, 18, 12, width=5)
    p.eye(90, 128, 6)
    p.eye(120, 128, 6)
    p.raw(stroke("M84 114 Q90 108 96 114 M114 114 Q120 108 126 114", INK, 4))
    p.circle(105, 142, 10, "#ff6b6b", width=5)
    p.glint(101, 138, 3, 2)
    p.cheek(80, 148, 7)
    p.cheek(130, 148, 7)
    # a tiny hat on top
    p.rect(88, 92, 34, 12, LILAC, rx=4, width=5)
    p.rect(94, 76, 22, 20, LILAC, rx=4, width=5)


def clown_balls(p):
    cx, cy = BALLS_AT
    for (a, c) in BALLS:
        r = math.radians(a - 90)
        x, y = cx + 44 * math.cos(r), cy + 30 * math.sin(r)
        p.circle(round(x, 1), round(y, 1), 15, c, width=5)
        p.glint(round(x - 5, 1), round(y - 6, 1), 4, 3)


def clown(p):
    clown_body(p)
    clown_balls(p)


# --- the girl with her party blower, the train and the little gift ---------------------------------

GIRL_W, GIRL_H = 150, 260
MOUTH = (96, 98)          # where the blower is at her mouth


def girl(p):
    p.rect(50, 196, 18, 52, SKIN, rx=8, width=6)
    p.rect(82, 196, 18, 52, SKIN, rx=8, width=6)
    p.ellipse(56, 250, 16, 9, "#e03131", width=5)
    p.ellipse(94, 250, 16, 9, "#e03131", width=5)
    p.path("M75 122 L20 206 Q75 220 130 206 Z", LILAC)
    for (x, y) in ((56, 184), (94, 186), (76, 160), (44, 200), (110, 202)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="6" fill="#fff3bf"/>')
    # arms: one at her side, one holding the blower
    p.line("M60 138 L38 178", width=18, color=INK)
    p.line("M60 138 L38 178", width=9, color=SKIN, detail=True)
    p.line("M90 138 L108 106", width=18, color=INK)
    p.line("M90 138 L108 106", width=9, color=SKIN, detail=True)
    # pigtails, the head and the hat
    p.circle(28, 80, 16, "#6b4226", width=6)
    p.circle(122, 80, 16, "#6b4226", width=6)
    p.circle(75, 80, 40, SKIN)
    p.path("M34 84 C30 32 120 32 116 84 C104 60 80 52 34 84 Z", "#6b4226", width=6)
    p.eye(62, 84, 6)
    p.eye(88, 84, 6)
    p.cheek(50, 100, 7)
    p.cheek(100, 100, 7)
    party_hat(p, 72, 46, 44, 44, "#69db7c", "#ff8fab", tilt=-4)
    # the blower, rolled up at her mouth
    p.line("M90 98 H108", width=8, color="#ff6b6b")
    p.circle(116, 100, 10, "#ffd43b", width=5)


BLOWER_W, BLOWER_H = 170, 40


def blower(p):
    """The party blower unrolled: a long paper tongue with a curl at its tip."""
    p.path("M4 12 H146 Q166 12 166 26 Q166 36 154 36 Q142 36 142 28 H4 Z", "#ffd43b", width=5)
    p.raw(stroke("M30 20 H134", "#ff6b6b", 5))
    p.rect(0, 8, 22, 24, "#ff6b6b", rx=5, width=5)


TRAIN_W, TRAIN_H = 240, 130
WAGON_X = 54              # the middle of the wagon on the train's canvas


def train(p):
    # the wagon behind, a flat bed with low sides
    p.rect(8, 70, 94, 34, "#69db7c", rx=6)
    p.line("M102 90 H116", width=7)
    # the engine: boiler, cab, chimney, cow-catcher
    p.rect(116, 30, 52, 74, "#ff6b6b", rx=8)
    p.rect(124, 40, 36, 26, "#d0ebff", rx=5, width=5)
    p.path("M112 30 H172 L166 20 H118 Z", "#e03131", width=6)
    p.rect(166, 58, 60, 46, "#4dabf7", rx=10)
    p.path("M188 58 L184 22 H214 L208 58 Z", "#4a4060", width=6)
    p.path("M226 80 L236 104 H224 Z", "#ffd43b", width=5)
    p.circle(222, 70, 6, "#ffd43b", width=4)
    p.glint(184, 68, 12, 4, rot=0)
    for (x, r) in ((32, 14), (80, 14), (140, 18), (200, 14)):
        p.circle(x, 110, r, "#4a4060", width=6)
        p.raw(f'<circle cx="{x}" cy="110" r="{r * 0.4:.0f}" fill="#ffd43b"/>')
    p.line("M140 110 H200", width=6, color="#adb5bd", detail=True)
    # a smiling face on the front of the boiler
    p.eye(206, 72, 4)
    p.smile(212, 84, 7, 5, width=4)


GIFT_W, GIFT_H = 74, 70


def gift(p):
    p.rect(6, 22, 62, 44, LILAC, rx=6, width=6)
    p.rect(30, 22, 14, 44, "#ffd43b", width=4)
    p.rect(2, 16, 70, 14, "#9775fa", rx=4, width=5)
    bow(p, 37, 12, 0.5, "#ffd43b")


# --- things of the picture ------------------------------------------------------------------------

def confetti(p):
    """Three bits of paper for the confetti (white is kept: the particle colour is white)."""
    p.raw('<rect x="4" y="8" width="12" height="7" rx="2" fill="#ff6b6b" transform="rotate(-25 10 11)"/>'
          '<rect x="20" y="4" width="12" height="7" rx="2" fill="#ffd43b" transform="rotate(30 26 7)"/>'
          '<rect x="12" y="22" width="12" height="7" rx="2" fill="#4dabf7" transform="rotate(10 18 25)"/>'
          '<circle cx="30" cy="26" r="4" fill="#69db7c"/>')


def note(p):
    p.raw(f'<path d="M14 40 V8 L36 2 V12 L18 18 V40" fill="#ffffff" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
          f'<ellipse cx="10" cy="40" rx="9" ry="7" fill="#ffffff" stroke="{INK}" stroke-width="4"/>')


def puff(p):
    p.raw('<circle cx="20" cy="20" r="17" fill="#ffffff"/>')


def drop(p):
    p.raw('<path d="M16 2 C24 16 30 24 30 30 A14 14 0 0 1 2 30 C2 24 8 16 16 2 Z" fill="#ffffff"/>')


def loose_balloon(p):
    p.line("M40 106 Q30 130 44 150", width=4)
    balloon(p, 40, 52, "#69db7c")


# --- the balloon bunch at the ceiling: five balloons pressed up against it, their ribbons hanging ---

BUNCH_W, BUNCH_H = 250, 250
BUNCH = ((48, 62, "#ff6b6b"), (124, 54, "#69db7c"), (202, 62, "#b197fc"),
         (86, 112, "#ffd43b"), (164, 114, "#4dabf7"))          # x, y of the middle


def ceiling_balloons(p):
    for k, (x, y, _c) in enumerate(BUNCH):
        sway = (-1) ** k * 14
        p.line(f"M{x} {y + 70} Q{x + sway} {y + 110} {x - sway // 2} {y + 150} Q{x - sway} {y + 190} {x + sway // 2} 244", width=4)
    for k in (0, 2, 1, 4, 3):
        x, y, c = BUNCH[k]
        balloon(p, x, y, c, face=(k == 3))


# The room, in box pixels. The floor starts at FLOOR_Y; the table's top is at TABLE_Y.
FLOOR_Y = 446
TABLE_Y = 396
TABLE_X0, TABLE_X1 = 600, 1010


def window(p, x, y, w, h, ident):
    """A window with a sky in it, a white frame and red curtains tied back."""
    p.raw(f'<defs><linearGradient id="{ident}" gradientUnits="userSpaceOnUse" x1="0" y1="{y}" x2="0" y2="{y + h}">'
          f'<stop offset="0" stop-color="#8fd3ff"/><stop offset="1" stop-color="#e7f5ff"/></linearGradient></defs>')
    p.raw(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#{ident})"/>')
    p.raw(f'<path d="M{x} {y + h * 0.8} Q{x + w * 0.3} {y + h * 0.66} {x + w * 0.6} {y + h * 0.76} T{x + w} {y + h * 0.7} '
          f'V{y + h} H{x} Z" fill="#8ce99a"/>')
    p.raw(f'<circle cx="{x + w * 0.78}" cy="{y + h * 0.3}" r="{w * 0.09:.0f}" fill="#ffffff" opacity="0.9"/>'
          f'<circle cx="{x + w * 0.86}" cy="{y + h * 0.28}" r="{w * 0.07:.0f}" fill="#ffffff" opacity="0.9"/>')
    p.raw(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="none" stroke="#ffffff" stroke-width="16"/>'
          f'<rect x="{x - 8}" y="{y - 8}" width="{w + 16}" height="{h + 16}" fill="none" stroke="{INK}" stroke-width="6"/>'
          f'<rect x="{x - 14}" y="{y + h + 4}" width="{w + 28}" height="14" rx="5" fill="#ffffff" stroke="{INK}" stroke-width="6"/>')
    for (cx, d) in ((x - 10, 1), (x + w + 10, -1)):
        p.raw(f'<path d="M{cx - 22 * d} {y - 22} H{cx + 30 * d} Q{cx + 8 * d} {y + h * 0.5} {cx + 26 * d} {y + h + 10} '
              f'H{cx - 22 * d} Z" fill="#ff6b6b" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
              f'<path d="M{cx - 18 * d} {y + h * 0.55} q{22 * d} -10 {40 * d} 4" fill="none" stroke="#ffd43b" stroke-width="8" '
              f'stroke-linecap="round"/>')
    p.raw(f'<rect x="{x - 40}" y="{y - 30}" width="{w + 80}" height="12" rx="6" fill="#a9714b" stroke="{INK}" stroke-width="5"/>')


def frame(p, x, y, w, h, inner):
    p.raw(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" fill="#ffd43b" stroke="{INK}" stroke-width="6"/>'
          f'<rect x="{x + 12}" y="{y + 12}" width="{w - 24}" height="{h - 24}" rx="3" fill="#d0ebff"/>' + inner)


def bunting(p, x0, x1, y, sag, n):
    """A painted garland far up the wall (in the bleed): flags without outlines, quiet."""
    p.raw(f'<path d="M{x0} {y} Q{(x0 + x1) / 2} {y + sag * 2} {x1} {y}" fill="none" stroke="#a9714b" stroke-width="4"/>')
    for k in range(n):
        t = (k + 0.5) / n
        x = (1 - t) ** 2 * x0 + 2 * t * (1 - t) * (x0 + x1) / 2 + t * t * x1
        yy = (1 - t) ** 2 * y + 2 * t * (1 - t) * (y + sag * 2) + t * t * y
        c = FLAG_COLOURS[k % len(FLAG_COLOURS)]
        p.raw(f'<path d="M{x - 16:.0f} {yy - 2:.0f} H{x + 16:.0f} L{x:.0f} {yy + 34:.0f} Z" fill="{c}" opacity="0.75"/>')


def back(p):
    # the wall, striped, from the bleed's top down to the floor, wall to wall
    p.raw(f'<rect x="{LEFT}" y="{TOP}" width="{BACK_W}" height="{FLOOR_Y - TOP}" fill="{WALL}"/>')
    for x in range(LEFT, RIGHT, 80):
        p.raw(f'<rect x="{x}" y="{TOP}" width="36" height="{FLOOR_Y - TOP}" fill="{WALL_STRIPE}"/>')
    for yy in range(-90, FLOOR_Y - 60, 120):
        for x in range(LEFT + 58, RIGHT, 80):
            p.raw(f'<circle cx="{x}" cy="{yy + (x // 80 % 2) * 60}" r="5" fill="#ffd8a8"/>')
    # bunting high up, seen on tall screens only
    bunting(p, LEFT, 300, -100, 24, 9)
    bunting(p, 300, 980, -90, 26, 12)
    bunting(p, 980, RIGHT, -100, 24, 9)
    # the dado rail and the lower wall
    p.raw(f'<rect x="{LEFT}" y="330" width="{BACK_W}" height="{FLOOR_Y - 330}" fill="#ffe8a3"/>'
          f'<rect x="{LEFT - 10}" y="322" width="{BACK_W + 20}" height="14" fill="#ffffff" stroke="{INK}" stroke-width="5"/>')
    for x in range(LEFT + 20, RIGHT, 64):
        p.raw(f'<rect x="{x}" y="352" width="40" height="76" rx="6" fill="none" stroke="#f3d9a4" stroke-width="5"/>')
    # the window with the sky
    window(p, 334, 104, 180, 160, "win")
    # a far window in the right bleed, a door in the left strip and bleed
    window(p, 1350, 120, 120, 150, "win2")
    p.raw(f'<rect x="-180" y="150" width="150" height="{FLOOR_Y - 150 + 10}" rx="8" fill="#c0855a" stroke="{INK}" stroke-width="7"/>'
          f'<rect x="-160" y="172" width="110" height="110" rx="6" fill="#a9714b"/>'
          f'<rect x="-160" y="300" width="110" height="120" rx="6" fill="#a9714b"/>'
          f'<circle cx="-52" cy="310" r="9" fill="#ffd43b" stroke="{INK}" stroke-width="4"/>')
    # pictures on the wall
    frame(p, 90, 110, 120, 100, f'<circle cx="150" cy="160" r="22" fill="#ffd43b"/>'
          f'<path d="M102 198 L130 170 L152 190 L170 176 L198 198 Z" fill="#69db7c"/>')
    frame(p, 1120, 150, 100, 120, f'<circle cx="1170" cy="196" r="24" fill="#ffb3c6"/>'
          f'<circle cx="1162" cy="190" r="3" fill="{INK}"/><circle cx="1178" cy="190" r="3" fill="{INK}"/>'
          f'<path d="M1160 204 q10 8 20 0" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')
    # the garland's two nails
    for (x, y) in (px(-0.32, 4.36), px(2.32, 4.36)):
        p.raw(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="6" fill="#868e96" stroke="{INK}" stroke-width="3"/>')
    # the floor: wooden boards down to the bleed's bottom, the skirting board
    p.raw(f'<rect x="{LEFT}" y="{FLOOR_Y}" width="{BACK_W}" height="{BOTTOM - FLOOR_Y}" fill="{FLOOR}"/>')
    for k, yy in enumerate((486, 540, 610, 700, 800)):
        p.raw(f'<path d="M{LEFT} {yy} H{RIGHT}" stroke="{FLOOR_LINE}" stroke-width="4"/>')
        for x in range(LEFT + 60 + (k % 2) * 110, RIGHT, 220):
            p.raw(f'<path d="M{x} {yy} V{yy + (54, 70, 90, 100, 46)[k]}" stroke="{FLOOR_LINE}" stroke-width="4"/>')
    p.raw(f'<rect x="{LEFT - 10}" y="{FLOOR_Y - 18}" width="{BACK_W + 20}" height="22" fill="#ffffff" stroke="{INK}" stroke-width="5"/>')
    # the round rug under the toys; its rings round the teddy's and the present's end only, so
    # that no line runs through both the present's place and the jack-in-the-box's
    p.raw(f'<ellipse cx="500" cy="616" rx="330" ry="94" fill="#ffb3c6" stroke="{INK}" stroke-width="6"/>'
          f'<ellipse cx="468" cy="620" rx="194" ry="56" fill="none" stroke="#ff8fab" stroke-width="10"/>'
          f'<ellipse cx="468" cy="620" rx="118" ry="32" fill="none" stroke="#fff3bf" stroke-width="8"/>')
    # the party table: a white cloth with a red scalloped hem, wooden legs
    x0, x1 = TABLE_X0, TABLE_X1
    for x in (x0 + 24, x1 - 40):
        p.raw(f'<rect x="{x}" y="{TABLE_Y + 40}" width="16" height="{504 - TABLE_Y - 40}" rx="5" fill="#a9714b" stroke="{INK}" stroke-width="5"/>')
    p.raw(f'<path d="M{x0 - 10} {TABLE_Y - 4} H{x1 + 10} V{TABLE_Y + 46}{"".join(f" q{-(x1 - x0 + 20) / 32:.1f} 16 {-(x1 - x0 + 20) / 16:.1f} 0" for _ in range(16))} Z" '
          f'fill="#ffffff" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    p.raw(f'<path d="M{x0 - 8} {TABLE_Y + 34} H{x1 + 8}" stroke="#ff6b6b" stroke-width="10"/>')
    p.raw(f'<rect x="{x0 - 14}" y="{TABLE_Y - 10}" width="{x1 - x0 + 28}" height="14" rx="6" fill="#ffffff" stroke="{INK}" stroke-width="6"/>')
    # a plant in the right bleed and one in the left strip
    for (x, s) in ((1420, 1.0), (150, 0.9)):
        p.raw(f'<g transform="translate({x} {FLOOR_Y + 30}) scale({s})">'
              f'<path d="M-34 -50 H34 L26 20 H-26 Z" fill="#ff922b" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
              f'<circle cx="-26" cy="-70" r="30" fill="#51cf66"/><circle cx="26" cy="-78" r="32" fill="#40c057"/>'
              f'<circle cx="0" cy="-104" r="30" fill="#69db7c"/></g>')
    # a little stack of toy blocks in the left strip, far from every touch
    for (x, y, c) in ((60, 660, "#ff6b6b"), (120, 660, "#4dabf7"), (90, 604, "#ffd43b")):
        p.raw(f'<rect x="{x}" y="{y}" width="56" height="56" rx="6" fill="{c}" stroke="{INK}" stroke-width="6"/>')


def card(p):
    # the party room itself, close up: the balloon bunch at the ceiling moved out from under the
    # number, the balloons and the clown moved in a little from the right wall
    scene_card(back, [(ceiling_balloons, BUNCH_W, BUNCH_H, M, -1.55, 3.55, 0.7), (garland, GARLAND_W, GARLAND_H, M, 1.0, 3.95, 1),
                      (balloons, BALLOONS_W, BALLOONS_H, M, 4.55, 2.0, 1), (girl, GIRL_W, GIRL_H, M, -1.7, -0.5, 1),
                      (cake, CAKE_W, CAKE_H, M, 1.2, 0.6, 1), (jug, JUG_W, JUG_H, M, 3.3, 0.4, 1),
                      (glass, GLASS_W, GLASS_H, M, 4.4, -0.04, 1), (clown, CLOWN_W, CLOWN_H, M, 4.9, -1.9, 1),
                      (teddy, TEDDY_W, TEDDY_H, M, -3.3, -2.6, 1), (present, PRESENT_W, PRESENT_H, M, -1.2, -3.3, 1),
                      (jack_closed, JACK_W, JACK_H, M, 1.2, -3.4, 1), (train, TRAIN_W, TRAIN_H, M, 3.0, -3.9, 1)],
               220, -20, 880)(p)


def main():
    piece(L, "garland", GARLAND_W, GARLAND_H, garland, "the garland of paper flags: a piece, then it flutters")
    piece(L, "balloons", BALLOONS_W, BALLOONS_H, balloons, "three balloons: a piece, then they bob up")
    piece(L, "cake", CAKE_W, CAKE_H, cake, "the birthday cake: a piece, then its candles blow out and light again")
    piece(L, "jug", JUG_W, JUG_H, jug, "the lemonade jug: a piece, then it pours a glass")
    piece(L, "teddy", TEDDY_W, TEDDY_H, teddy, "the teddy in a party hat: a piece, then it dances")
    piece(L, "present", PRESENT_W, PRESENT_H, present, "the present: a piece, then it pops open")
    piece(L, "jack", JACK_W, JACK_H, jack_closed, "the jack-in-the-box: a piece, then the jester springs out")
    piece(L, "clown", CLOWN_W, CLOWN_H, clown, "the clown: a piece, then he juggles")
    same_canvas(L, "cake_body", CAKE_W, CAKE_H, cake_body, "the cake without its flames")
    same_canvas(L, "cake_flames", CAKE_W, CAKE_H, cake_flames, "the candles' flames")
    same_canvas(L, "cake_flames_b", CAKE_W, CAKE_H, lambda p: cake_flames(p, 1), "the candles' flames, leaning the other way")
    same_canvas(L, "present_box", PRESENT_W, PRESENT_H, present_box, "the present without its lid")
    same_canvas(L, "present_lid", PRESENT_W, PRESENT_H, present_lid, "the present's lid with its bow")
    same_canvas(L, "jack_box", JACK_W, JACK_H, jack_box, "the jack-in-the-box without its lid")
    same_canvas(L, "jack_lid", JACK_W, JACK_H, jack_lid, "the jack-in-the-box's lid, shut")
    same_canvas(L, "jack_lid_open", JACK_W, JACK_H, jack_lid_open, "the jack-in-the-box's lid, thrown back")
    same_canvas(L, "clown_body", CLOWN_W, CLOWN_H, clown_body, "the clown without his balls")
    same_canvas(L, "clown_balls", CLOWN_W, CLOWN_H, clown_balls, "the clown's three juggling balls")
    art(L, "jester", JESTER_W, JESTER_H, jester, "the jester on his spring, out of the box", m=M)
    art(L, "panda", PANDA_W, PANDA_H, panda, "the panda cub in the present", m=M)
    art(L, "glass", GLASS_W, GLASS_H, glass, "the empty glass by the jug", m=M)
    art(L, "glass_full", GLASS_W, GLASS_H, lambda p: glass(p, True), "the glass full of lemonade", m=M)
    art(L, "girl", GIRL_W, GIRL_H, girl, "the birthday girl with her party blower", m=M)
    art(L, "blower", BLOWER_W, BLOWER_H, blower, "the party blower unrolled", m=M)
    art(L, "train", TRAIN_W, TRAIN_H, train, "the toy train with its wagon", m=M)
    art(L, "gift", GIFT_W, GIFT_H, gift, "a little gift the train fetches", m=M)
    art(L, "ceiling_balloons", BUNCH_W, BUNCH_H, ceiling_balloons, "the balloon bunch at the ceiling", m=M)
    art(L, "loose_balloon", 80, 156, loose_balloon, "a loose balloon that drifts along the ceiling", m=M)
    art(L, "confetti", 36, 32, confetti, "bits of confetti for the bursts (drawn in their colours)")
    art(L, "note", 40, 50, note, "a music note for the song", m=2)
    art(L, "puff", 40, 40, puff, "a puff of candle smoke (tinted by the particle colour)")
    art(L, "drop", 32, 46, drop, "a drop of lemonade (tinted by the particle colour)")
    write(L, "back.svg", back_svg(draw(back, "art"), "the party room"))
    write(L, "card.svg", card_svg(card, "the birthday party on its level card", old_size=False))
    # what the level's YAML takes from the drawings
    print("clown balls: pivot, body offset =", layer_pivot(CLOWN_W, CLOWN_H, *BALLS_AT))
    print("present lid: pivot, body offset =", layer_pivot(PRESENT_W, PRESENT_H, *LID_MIDDLE))
    print("jester spot on the box =", canvas_offset(JACK_W, JACK_H, *JACK_TOP))
    print("blower: mouth on the girl =", canvas_offset(GIRL_W, GIRL_H, *MOUTH))
    print("wagon on the train =", canvas_offset(TRAIN_W, TRAIN_H, WAGON_X, 60))
    for (x, y, c) in BALLOONS:
        print("balloon", c, "at", canvas_offset(BALLOONS_W, BALLOONS_H, x, y))
    for x in CANDLES:
        print("candle at", canvas_offset(CAKE_W, CAKE_H, x, 14))


if __name__ == "__main__":
    main()

# SPDX-License-Identifier: GPL-3.0-or-later
"""Level 7, the town street."""
from common import *

L = "level7"

SKIN = "#ffd8a8"
TYRE = "#4a4060"
HUB = "#ced4da"


def ring(cx, cy, r):
    """A circle as a path, so that a wheel can be drawn as a stroke (its shadow stays a ring)."""
    return f"M{fmt(cx - r)} {fmt(cy)} a{fmt(r)} {fmt(r)} 0 1 0 {fmt(2 * r)} 0 a{fmt(r)} {fmt(r)} 0 1 0 {fmt(-2 * r)} 0"


def wheel(p, cx, cy, r):
    p.circle(cx, cy, r, TYRE, width=6)
    p.raw(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r * 0.45)}" fill="{HUB}" stroke="{INK}" stroke-width="5"/>'
          f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r * 0.14)}" fill="{INK}"/>')


def head(p, cx, cy, hat=None, hair="#6b4226", r=13):
    """A small smiling person looking out of a window (drivers, passengers, the ice-cream man)."""
    if hair:
        p.raw(f'<circle cx="{fmt(cx)}" cy="{fmt(cy - 2)}" r="{fmt(r + 3)}" fill="{hair}"/>')
    p.raw(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{SKIN}" stroke="{INK}" stroke-width="4"/>')
    if hat == "cap":      # the police officer's peaked cap
        p.raw(f'<path d="M{fmt(cx - r - 2)} {fmt(cy - 5)} Q{fmt(cx)} {fmt(cy - r - 12)} {fmt(cx + r + 2)} {fmt(cy - 5)} Z" '
              f'fill="#1c7ed6" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
              f'<circle cx="{fmt(cx)}" cy="{fmt(cy - 10)}" r="3" fill="#ffd43b"/>')
    elif hat == "helmet":  # the firefighter's yellow helmet
        p.raw(f'<path d="M{fmt(cx - r - 5)} {fmt(cy - 3)} Q{fmt(cx - r)} {fmt(cy - r - 10)} {fmt(cx)} {fmt(cy - r - 8)} '
              f'Q{fmt(cx + r)} {fmt(cy - r - 10)} {fmt(cx + r + 5)} {fmt(cy - 3)} Z" '
              f'fill="#ffd43b" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    elif hat == "chef":    # the ice-cream man's little white hat
        p.raw(f'<rect x="{fmt(cx - r)}" y="{fmt(cy - r - 10)}" width="{fmt(2 * r)}" height="12" rx="5" '
              f'fill="#ffffff" stroke="{INK}" stroke-width="4"/>')
    p.raw(f'<circle cx="{fmt(cx - 4.5)}" cy="{fmt(cy)}" r="2.6" fill="{INK}"/>'
          f'<circle cx="{fmt(cx + 4.5)}" cy="{fmt(cy)}" r="2.6" fill="{INK}"/>'
          f'<path d="M{fmt(cx - 5)} {fmt(cy + 5)} q5 5 10 0" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')


# ---------------------------------------------------------------- the pieces

def ladder(p):
    """The fire engine's ladder, 240x18: drawn on the engine in the piece, and alone to turn."""
    p.rect(0, 0, 240, 18, "#e9ecef", rx=6, width=5)
    p.raw("".join(f'<path d="M{x} 3 V15" stroke="#868e96" stroke-width="5" stroke-linecap="round"/>'
                  for x in range(16, 236, 20)))


LADDER_AT = (22, 34)   # where the ladder lies on the engine's roof (inner pixels)
LADDER_PIVOT = 10      # its turning point, from its left end


def fire_engine(p, with_ladder=True):
    # the engine faces right: the long body with its lockers, then the cab
    p.rect(0, 112, 298, 20, "#adb5bd", rx=9, width=6)
    p.rect(10, 50, 200, 80, "#ff6b6b", rx=10)
    p.path("M200 130 V48 a10 10 0 0 1 10 -10 H250 q12 0 20 12 L292 86 V122 a8 8 0 0 1 -8 8 Z", "#ff6b6b")
    p.raw(f'<path d="M214 52 H248 q7 0 12 8 L276 86 H214 Z" fill="#a5d8ff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    head(p, 238, 72, hat="helmet", hair=None)
    p.raw(f'<path d="M214 52 H248 q7 0 12 8 L276 86 H214 Z" fill="#ffffff" opacity="0.18"/>')
    for x in (22, 82, 142):
        p.raw(f'<rect x="{x}" y="62" width="52" height="34" rx="6" fill="#e03131" stroke="{INK}" stroke-width="4"/>'
              f'<path d="M{x + 18} 80 H{x + 34}" stroke="#fff3bf" stroke-width="5" stroke-linecap="round"/>')
    p.raw(f'<rect x="10" y="102" width="282" height="10" fill="#fff3d6"/>'
          f'<path d="M10 102 H292 M10 112 H292" stroke="{INK}" stroke-width="3"/>'
          f'<circle cx="284" cy="94" r="8" fill="#fff3bf" stroke="{INK}" stroke-width="4"/>'
          f'<rect x="222" y="26" width="30" height="13" rx="6" fill="#4dabf7" stroke="{INK}" stroke-width="4"/>')
    # the ladder's rests on the roof
    p.rect(40, 40, 12, 12, "#868e96", rx=3, width=5)
    p.rect(176, 40, 12, 12, "#868e96", rx=3, width=5)
    if with_ladder:
        p.group(f"translate({LADDER_AT[0]} {LADDER_AT[1]})", ladder)
    wheel(p, 62, 132, 26)
    wheel(p, 240, 132, 26)
    p.glint(36, 60, 14, 5, rot=0, opacity=0.55)


def fire_engine_body(p):
    fire_engine(p, with_ladder=False)


def police(p, lit=None):
    # room above the roof for the flashing light's rays
    p.group("translate(0 20)", lambda q: police_car(q, lit))


def police_car(p, lit):
    # a white car with a blue band, facing left, a light bar on its roof
    p.path("M10 98 V74 q0 -12 12 -14 L58 56 L86 22 q6 -8 16 -8 H168 q10 0 16 8 L212 56 L230 60 "
           "q12 2 12 14 V98 q0 10 -10 10 H20 q-10 0 -10 -10 Z", "#ffffff")
    p.raw(f'<path d="M12 76 H240 V90 H12 Z" fill="#1c7ed6"/>'
          f'<path d="M12 76 H240 M12 90 H240" stroke="{INK}" stroke-width="3"/>')
    p.raw(f'<path d="M66 56 L90 26 H128 V56 Z" fill="#a5d8ff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
          f'<path d="M138 56 V26 H166 L190 56 Z" fill="#a5d8ff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    head(p, 106, 42, hat="cap", hair=None)
    p.raw(f'<path d="M133 60 V104" stroke="{INK}" stroke-width="4"/>'
          f'<path d="M112 66 H124 M146 66 H158" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
          f'<circle cx="18" cy="68" r="7" fill="#fff3bf" stroke="{INK}" stroke-width="4"/>'
          f'<rect x="232" y="64" width="10" height="10" rx="3" fill="#ff6b6b" stroke="{INK}" stroke-width="3"/>')
    # the light bar: blue on the left, red on the right; one of them lit while the car flashes,
    # with short rays round it
    blue = "#4dd4ff" if lit == "blue" else "#1864ab"
    red = "#ff5c5c" if lit == "red" else "#a61e4d"
    for (name, cx, c) in (("blue", 119, "#4dd4ff"), ("red", 147, "#ff5c5c")):
        if lit == name:
            p.raw(f'<ellipse cx="{cx}" cy="10" rx="30" ry="18" fill="{c}" opacity="0.35"/>')
            for a in (-160, -125, -90, -55, -20):
                r = math.radians(a)
                p.raw(f'<path d="M{cx + 20 * math.cos(r):.1f} {10 + 14 * math.sin(r):.1f} L{cx + 34 * math.cos(r):.1f} {10 + 24 * math.sin(r):.1f}" '
                      f'stroke="{c}" stroke-width="5" stroke-linecap="round"/>')
    p.rect(106, 2, 26, 14, blue, rx=5, width=5)
    p.rect(134, 2, 26, 14, red, rx=5, width=5)
    wheel(p, 60, 106, 20)
    wheel(p, 194, 106, 20)
    p.glint(100, 22, 12, 4, rot=0, opacity=0.6)


def bus(p, open_doors=False):
    # a yellow town bus facing left: a rounded nose with its big windscreen, a box on the roof,
    # a mirror on a stalk and wheels standing out below, so that its shadow is a bus, not a box
    p.line("M14 40 Q2 38 2 50", width=5, color=INK)
    p.rect(-4, 48, 10, 20, "#adb5bd", rx=4, width=5)
    p.rect(150, 2, 110, 16, "#ced4da", rx=6, width=5)
    p.path("M26 140 Q8 140 8 122 V86 Q8 20 76 14 H280 Q294 14 294 28 V126 Q294 140 280 140 Z", "#ffd43b")
    p.raw(f'<rect x="40" y="20" width="64" height="12" rx="4" fill="#ff922b" stroke="{INK}" stroke-width="3"/>'
          f'<path d="M46 26 H98" stroke="#fff3bf" stroke-width="3" stroke-linecap="round"/>')
    p.raw(f'<path d="M14 90 V84 Q14 44 44 36 V90 Z" fill="#a5d8ff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    head(p, 32, 70, hair="#3b3355", r=10)
    for (i, x) in enumerate((98, 156, 214)):
        p.raw(f'<rect x="{x}" y="36" width="48" height="44" rx="10" fill="#a5d8ff" stroke="{INK}" stroke-width="5"/>')
        head(p, x + 24, 64, hair=("#e8590c", "#ffd43b", "#6b4226")[i], r=11)
        p.raw(f'<path d="M{x + 8} 48 l12 -8" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.8"/>')
    p.raw(f'<rect x="270" y="36" width="16" height="44" rx="6" fill="#a5d8ff" stroke="{INK}" stroke-width="5"/>')
    p.raw(f'<path d="M92 94 H292 V106 H92 Z" fill="#ff6b6b"/><path d="M92 94 H292 M92 106 H292" stroke="{INK}" stroke-width="3"/>')
    if open_doors:
        # the doorway, a friendly passenger stepping out, and the two leaves folded back
        p.raw(f'<rect x="50" y="36" width="38" height="100" rx="4" fill="#4a3b55" stroke="{INK}" stroke-width="5"/>'
              f'<rect x="52" y="122" width="34" height="10" fill="#adb5bd"/>')
        p.raw(f'<path d="M62 122 V102 M76 122 V102" stroke="#4dabf7" stroke-width="9" stroke-linecap="round"/>'
              f'<path d="M58 104 V80 q11 -10 22 0 V104 Z" fill="#ff8fab" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
              f'<path d="M80 86 q12 -8 10 -24" fill="none" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>'
              f'<path d="M80 86 q12 -8 10 -24" fill="none" stroke="{SKIN}" stroke-width="4" stroke-linecap="round"/>')
        head(p, 69, 66, hair="#6b4226", r=12)
        p.raw(f'<rect x="44" y="36" width="8" height="100" rx="3" fill="#a5d8ff" stroke="{INK}" stroke-width="4"/>'
              f'<rect x="86" y="36" width="8" height="100" rx="3" fill="#a5d8ff" stroke="{INK}" stroke-width="4"/>')
    else:
        p.raw(f'<rect x="50" y="36" width="38" height="100" rx="4" fill="#a5d8ff" stroke="{INK}" stroke-width="5"/>'
              f'<path d="M69 36 V136" stroke="{INK}" stroke-width="4"/>'
              f'<path d="M56 50 l8 -6 M75 50 l8 -6" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.8"/>')
    # the bumper and the lamps
    p.rect(2, 126, 30, 14, "#adb5bd", rx=6, width=5)
    p.raw(f'<circle cx="20" cy="112" r="8" fill="#fff3bf" stroke="{INK}" stroke-width="4"/>'
          f'<rect x="278" y="110" width="10" height="14" rx="3" fill="#ff6b6b" stroke="{INK}" stroke-width="3"/>')
    # wheel arches, then the wheels standing out under the body
    for x in (72, 238):
        p.raw(f'<path d="M{x - 30} 140 a30 30 0 0 1 60 0 Z" fill="#4a3b55" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
        wheel(p, x, 146, 24)
    p.glint(140, 24, 40, 4, rot=0, opacity=0.5)


def bus_open(p):
    bus(p, open_doors=True)


def traffic(p, lit="red"):
    # the pole and its foot, with the button children press to cross
    p.rect(65, 150, 20, 118, "#adb5bd", rx=6, width=6)
    p.rect(35, 262, 80, 16, "#868e96", rx=7, width=6)
    p.rect(54, 190, 42, 32, "#ffd43b", rx=7, width=6)
    p.raw(f'<circle cx="75" cy="206" r="7" fill="#ff6b6b" stroke="{INK}" stroke-width="3"/>')
    # the head with three lamps under their hoods
    p.rect(20, 2, 110, 154, "#4a4060", rx=22)
    lamps = (("red", 32, "#ff6b6b", "#7a4a5c"), ("amber", 79, "#ffc94d", "#7a6a4a"),
             ("green", 126, "#69db7c", "#46705a"))
    for (name, y, on, off) in lamps:
        if name == lit:
            p.raw(f'<circle cx="75" cy="{y}" r="29" fill="{on}" opacity="0.35"/>')
        p.raw(f'<circle cx="75" cy="{y}" r="19" fill="{on if name == lit else off}" stroke="{INK}" stroke-width="5"/>')
        if name == lit:
            p.raw(f'<ellipse cx="68" cy="{y - 7}" rx="7" ry="4" fill="#ffffff" opacity="0.7" transform="rotate(-30 68 {y - 7})"/>')
        p.raw(f'<path d="M50 {y - 14} Q75 {y - 32} 100 {y - 14}" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>')
    p.glint(36, 22, 5, 12, rot=0, opacity=0.3)


def traffic_amber(p):
    traffic(p, "amber")


def traffic_green(p):
    traffic(p, "green")


def bicycle(p):
    # wheels as rings, so that the picture and its shadow show the gaps in them
    for (cx, cy) in ((48, 96), (172, 96)):
        p.line(ring(cx, cy, 38), width=10, color=TYRE)
        p.raw("".join(f'<path d="M{cx} {cy} L{cx + 30 * math.cos(math.radians(a)):.1f} {cy + 30 * math.sin(math.radians(a)):.1f}" '
                      f'stroke="#adb5bd" stroke-width="4" stroke-linecap="round"/>' for a in range(0, 360, 45)))
        p.circle(cx, cy, 7, HUB, width=4)
    # the frame: two triangles of red tube
    frame = "M48 96 L106 98 L88 42 Z M88 42 L156 46 L106 98 M156 46 L172 96"
    p.line(frame, width=11, color="#ff6b6b")
    p.raw(f'<path d="{frame}" fill="none" stroke="#ffa8a8" stroke-width="3" stroke-linecap="round" stroke-linejoin="round" opacity="0.7"/>')
    # the saddle, the handlebar with its bell, the basket of flowers
    p.line("M88 42 L84 28", width=8, color="#868e96")
    p.path("M64 28 q20 -12 40 -4 q4 6 -4 8 H70 q-8 0 -6 -4 Z", "#3b3355", width=5)
    p.line("M156 46 L152 22 q10 -6 22 -4", width=8, color="#868e96")
    p.circle(146, 22, 7, "#ffd43b", width=4)
    p.path("M168 36 H214 L206 70 H176 Z", "#e8a86b", width=6)
    p.raw(f'<path d="M172 48 H210 M174 58 H208" stroke="#c0855a" stroke-width="4"/>')
    for (x, y, c) in ((180, 30, "#ff8fab"), (194, 24, "#ffd43b"), (206, 32, "#ffffff")):
        p.raw(f'<g transform="translate({x} {y})">'
              + "".join(f'<circle cx="{6 * math.cos(math.radians(a)):.1f}" cy="{6 * math.sin(math.radians(a)):.1f}" r="5" fill="{c}" stroke="{INK}" stroke-width="2"/>'
                        for a in range(0, 360, 72))
              + '<circle r="4" fill="#ffa94d"/></g>')
    # the pedals
    p.line("M106 98 L116 114", width=6, color=INK)
    p.rect(108, 112, 20, 7, "#868e96", rx=3, width=4)
    p.circle(106, 98, 9, "#ffd43b", width=4)


def van(p):
    # the ice-cream van faces right; a big cone on its roof
    p.rect(128, 56, 20, 20, "#adb5bd", rx=4, width=5)
    p.path("M112 40 L138 96 L164 40 Z", "#e8a86b", width=6)
    p.raw(f'<path d="M120 52 L156 52 M126 66 L150 66 M124 48 L146 84 M152 48 L132 84" stroke="#c0855a" stroke-width="4" stroke-linecap="round"/>')
    p.blob([(138, 28, 24), (120, 38, 14), (156, 38, 14)], "#ffb3c6", width=6)
    p.raw('<circle cx="130" cy="20" r="4" fill="#ff6b6b"/><circle cx="146" cy="26" r="4" fill="#4dabf7"/>'
          '<circle cx="138" cy="36" r="4" fill="#ffd43b"/><circle cx="124" cy="34" r="3.5" fill="#69db7c"/>')
    p.glint(130, 18, 8, 4, opacity=0.6)
    p.path("M8 84 q0 -10 10 -10 H196 q14 0 22 10 L252 120 q10 10 10 24 V170 q0 10 -10 10 H16 "
           "q-8 0 -8 -10 Z", "#fff4e6", width=7)
    # pink and mint stripes along the side
    p.raw(f'<path d="M10 152 H262 V164 H10 Z" fill="#ff8fab"/><path d="M10 140 H260 V152 H10 Z" fill="#96f2d7"/>'
          f'<path d="M10 140 H260 M10 152 H262 M10 164 H262" stroke="{INK}" stroke-width="3"/>')
    # the serving window with its scalloped awning and the ice-cream man
    p.raw(f'<rect x="38" y="92" width="112" height="44" rx="6" fill="#d0ebff" stroke="{INK}" stroke-width="5"/>')
    head(p, 94, 118, hat="chef", hair="#6b4226", r=12)
    p.raw(f'<rect x="32" y="130" width="124" height="10" rx="4" fill="#c0855a" stroke="{INK}" stroke-width="4"/>')
    awning = "M30 84 H158 V92 " + " ".join(f"q-8 14 -16 0" for _ in range(8)) + " Z"
    p.path(awning, "#ff8fab", width=5)
    p.raw("".join(f'<path d="M{46 + 32 * k} 84 V92 q-8 14 -16 0 V84 Z" fill="#ffffff"/>' for k in range(4)))
    p.raw(f'<path d="{awning}" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    # the cab window and lamps
    p.raw(f'<path d="M190 86 H212 q6 0 10 6 L240 122 H190 Z" fill="#a5d8ff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
          f'<circle cx="254" cy="134" r="7" fill="#fff3bf" stroke="{INK}" stroke-width="4"/>')
    wheel(p, 62, 176, 22)
    wheel(p, 212, 176, 22)
    p.glint(60, 80, 20, 4, rot=0, opacity=0.6)


HOUSE_WINDOW = (84, 170)  # the middle of the cat's window (inner pixels)


def house(p, window_open=False, only_window=False):
    wx, wy = HOUSE_WINDOW
    if not only_window:
        p.rect(176, 22, 30, 56, "#c0855a", width=6)
        p.rect(170, 14, 42, 14, "#a9714b", rx=4, width=6)
        p.rect(26, 104, 208, 172, "#fff4e6", width=8)
        p.path("M6 114 L130 10 L254 114 Z", "#e03131", width=8)
        p.raw(f'<path d="M40 88 L220 88 M70 62 L190 62 M100 36 L160 36" stroke="#c92a2a" stroke-width="5" stroke-linecap="round"/>')
        p.circle(130, 74, 15, "#a5d8ff", width=6)
        p.raw(f'<path d="M130 60 V88 M116 74 H144" stroke="{INK}" stroke-width="4"/>')
        # the door, its knob and step
        p.path("M150 276 V206 a30 30 0 0 1 60 0 V276 Z", "#4dabf7", width=7)
        p.raw(f'<circle cx="198" cy="240" r="5" fill="#ffd43b" stroke="{INK}" stroke-width="3"/>'
              f'<path d="M180 206 a10 10 0 0 0 -20 0 Z" fill="#d0ebff" stroke="{INK}" stroke-width="4"/>')
        p.rect(142, 270, 76, 10, "#adb5bd", rx=4, width=5)
    # the cat's window: shutters shut, or swung open on a dark room with curtains
    if window_open:
        p.raw(f'<rect x="{wx - 40}" y="{wy - 38}" width="80" height="76" rx="6" fill="#4a3b55" stroke="{INK}" stroke-width="6"/>'
              f'<path d="M{wx - 37} {wy - 35} q14 30 -2 56 Z M{wx + 37} {wy - 35} q-14 30 2 56 Z" fill="#ff8fab"/>')
        for s in (-1, 1):
            x0 = wx + s * 40
            p.raw(f'<path d="M{x0} {wy - 38} L{x0 + s * 24} {wy - 32} V{wy + 32} L{x0} {wy + 38} Z" fill="#51cf66" '
                  f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    elif not only_window:
        p.rect(wx - 40, wy - 38, 80, 76, "#51cf66", rx=6, width=6)
        p.raw(f'<path d="M{wx} {wy - 38} V{wy + 38}" stroke="{INK}" stroke-width="5"/>'
              + "".join(f'<path d="M{wx - 32} {y} H{wx - 8} M{wx + 8} {y} H{wx + 32}" stroke="#2f9e44" stroke-width="5" stroke-linecap="round"/>'
                        for y in range(wy - 24, wy + 30, 14)))
    if not only_window:
        # the flower box under the window
        p.rect(wx - 46, wy + 38, 92, 16, "#c0855a", rx=4, width=6)
        for (x, c) in ((wx - 30, "#ff6b6b"), (wx - 10, "#ffd43b"), (wx + 12, "#ff8fab"), (wx + 32, "#ff6b6b")):
            p.raw(f'<circle cx="{x}" cy="{wy + 34}" r="8" fill="{c}" stroke="{INK}" stroke-width="4"/>'
                  f'<circle cx="{x}" cy="{wy + 34}" r="3" fill="#fff3bf"/>')
        p.glint(70, 92, 30, 7, rot=-38, opacity=0.35)


def window_open(p):
    house(p, window_open=True, only_window=True)


# ---------------------------------------------------------------- the extra things

def cat(p):
    """The ginger cat of the house, leaning out of its window with its paws on the sill."""
    fur, stripe = "#ffa94d", "#e8590c"
    p.path("M26 30 L22 2 L48 18 Z", fur, width=6)
    p.path("M94 30 L98 2 L72 18 Z", fur, width=6)
    p.raw('<path d="M29 24 L27 10 L40 18 Z M91 24 L93 10 L80 18 Z" fill="#ffb3c6"/>')
    p.ellipse(60, 46, 38, 32, fur)
    p.raw(stroke("M52 16 L54 26 M60 14 V26 M68 16 L66 26", stripe, 5)
          + stroke("M22 44 h10 M21 54 h10 M98 44 h-10 M99 54 h-10", stripe, 5))
    p.raw('<ellipse cx="60" cy="60" rx="18" ry="13" fill="#fff4e6"/>')
    p.eye(46, 42, 6)
    p.eye(74, 42, 6)
    p.raw(f'<path d="M56 52 h8 l-4 5 Z" fill="#ff8fab" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
          f'<path d="M52 61 q4 5 8 0 q4 5 8 0" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linecap="round"/>'
          f'<path d="M40 58 l-20 -3 M40 63 l-19 4 M80 58 l20 -3 M80 63 l19 4" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>')
    p.cheek(36, 54, 5)
    p.cheek(84, 54, 5)
    p.ellipse(36, 84, 15, 9, fur, width=5)
    p.ellipse(84, 84, 15, 9, fur, width=5)
    p.raw(f'<path d="M31 84 v5 M38 84 v5 M79 84 v5 M86 84 v5" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')


def kitten(p):
    # a little grey-and-white kitten sitting on the branch
    p.line("M52 52 q18 -2 14 -22", width=9, color=INK)
    p.line("M52 52 q18 -2 14 -22", width=4, color="#adb5bd")
    p.ellipse(34, 48, 22, 16, "#adb5bd", width=5)
    p.path("M14 22 L16 2 L28 14 Z", "#adb5bd", width=5)
    p.path("M54 22 L52 2 L40 14 Z", "#adb5bd", width=5)
    p.circle(34, 26, 20, "#adb5bd", width=5)
    p.raw('<path d="M18 12 L19 6 L24 11 Z M50 12 L49 6 L44 11 Z" fill="#ffb3c6"/>'
          '<ellipse cx="34" cy="34" rx="10" ry="7" fill="#ffffff"/>'
          '<ellipse cx="34" cy="52" rx="10" ry="8" fill="#ffffff"/>')
    p.eye(26, 24, 4)
    p.eye(42, 24, 4)
    p.raw(f'<path d="M32 31 h4 l-2 3 Z" fill="#ff8fab"/>'
          f'<path d="M30 36 q2 3 4 0 q2 3 4 0" fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>')
    p.cheek(20, 32, 4)
    p.cheek(48, 32, 4)


CROWN = [(120, 70, 56), (70, 100, 48), (174, 96, 50), (104, 140, 46), (160, 146, 44), (50, 148, 34),
         (202, 144, 30)]


def crown(p):
    p.blob(CROWN, "#51cf66")
    p.raw('<circle cx="104" cy="70" r="24" fill="#69db7c"/><circle cx="170" cy="88" r="18" fill="#69db7c"/>'
          '<circle cx="130" cy="160" r="18" fill="#40c057"/><circle cx="66" cy="120" r="14" fill="#40c057"/>')
    p.glint(96, 48, 22, 10, opacity=0.3)


def pigeon(p, x, y, s=1.0, pecking=False):
    p.out.append(f'<g transform="translate({x} {y}) scale({s})">')
    p.line("M-8 30 v12 M6 30 v12", width=5, color="#ff922b")
    p.path("M-36 8 L-58 0 L-52 16 Z", "#868e96", width=5)
    p.ellipse(-6, 12, 34, 22, "#adb5bd", width=6)
    p.path("M-30 6 q20 -14 40 2 q-16 18 -40 -2 Z", "#868e96", width=5)
    hx, hy = (26, 10) if pecking else (22, -16)
    p.ellipse(16, hy / 2 + 4, 12, 14, "#63e6be", width=5)
    p.circle(hx, hy, 14, "#adb5bd", width=5)
    p.path(f"M{hx + 12} {hy - 2} L{hx + 24} {hy + 3} L{hx + 12} {hy + 6} Z", "#ffa94d", width=4)
    p.eye(hx + 4, hy - 3, 4)
    p.cheek(hx - 4, hy + 5, 4)
    p.out.append("</g>")


def pigeons(p):
    pigeon(p, 62, 50, 1.0)
    pigeon(p, 146, 56, 0.85, pecking=True)


def pigeon_fly(p):
    # one pigeon flying up, wings raised (a particle of the flock)
    p.path("M26 30 Q12 0 2 2 Q8 22 20 38 Z", "#ced4da", width=5)
    p.ellipse(30, 40, 18, 12, "#adb5bd", width=5)
    p.path("M34 30 Q48 2 62 4 Q54 26 40 38 Z", "#ced4da", width=5)
    p.circle(48, 36, 9, "#adb5bd", width=4)
    p.path("M56 34 L64 37 L56 40 Z", "#ffa94d", width=3)
    p.eye(50, 34, 3)


def heart(p):
    # white with an ink rim: the particle's colour tints the white and leaves the rim dark, so
    # the hearts show on the red roof as well as on the sky
    p.raw(f'<path d="M20 34 C4 24 0 14 4 8 C8 2 16 2 20 10 C24 2 32 2 36 8 C40 14 36 24 20 34 Z" fill="#ffffff" '
          f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')


def note(p):
    p.raw('<ellipse cx="14" cy="36" rx="10" ry="8" fill="#ffffff" transform="rotate(-20 14 36)"/>'
          '<path d="M22 34 V6 q10 2 14 12" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>')


def leaf(p):
    p.raw('<path d="M4 28 Q8 4 36 4 Q34 30 4 28 Z" fill="#ffffff"/>')


def drop(p):
    p.raw('<path d="M16 2 C24 14 28 20 28 26 a12 12 0 0 1 -24 0 C4 20 8 14 16 2 Z" fill="#ffffff"/>')


# ---------------------------------------------------------------- the tower clock

CLOCK_R = 50          # the face's radius in its picture (the picture is 2 * (CLOCK_R + 8) across)
TOWER_X = 750         # the tower's middle, in box pixels of the background
CLOCK_Y = 112         # the clock face's middle on the tower


def clock(p):
    """The tower's clock face, smiling, without its hands (they turn on their own)."""
    c = CLOCK_R + 4
    p.circle(c, c, CLOCK_R, "#fff9db", width=8)
    p.raw(f'<circle cx="{c}" cy="{c}" r="{CLOCK_R - 10}" fill="none" stroke="#ffd43b" stroke-width="5"/>')
    for k in range(12):
        a = math.radians(k * 30)
        r0, r1 = (CLOCK_R - 18, CLOCK_R - 8) if k % 3 == 0 else (CLOCK_R - 13, CLOCK_R - 8)
        p.raw(f'<path d="M{c + r0 * math.sin(a):.1f} {c - r0 * math.cos(a):.1f} L{c + r1 * math.sin(a):.1f} '
              f'{c - r1 * math.cos(a):.1f}" stroke="{INK}" stroke-width="{5 if k % 3 == 0 else 3}" stroke-linecap="round"/>')
    p.eye(c - 16, c - 10, 5)
    p.eye(c + 16, c - 10, 5)
    p.smile(c, c + 14, 12, 9, width=5)
    p.cheek(c - 26, c + 10, 6)
    p.cheek(c + 26, c + 10, 6)
    p.glint(c - 22, c - 28, 10, 5, opacity=0.6)


def clock_hand(p, length, width, color, hour=0):
    """A hand of the clock pointing at an hour, on the face's own canvas so it turns about the middle."""
    c = CLOCK_R + 4
    a = math.radians(hour * 30)
    d = f"M{c - 6 * math.sin(a):.1f} {c + 6 * math.cos(a):.1f} L{c + length * math.sin(a):.1f} {c - length * math.cos(a):.1f}"
    p.line(d, width=width + 6)
    p.line(d, width=width, color=color)
    p.raw(f'<circle cx="{c}" cy="{c}" r="6" fill="{INK}"/><circle cx="{c}" cy="{c}" r="2.5" fill="#ffd43b"/>')


def bell(p):
    """The bell in the tower's belfry, hanging from its top (the picture's pivot)."""
    p.raw(f'<path d="M26 2 V8" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
    p.path("M26 8 C12 8 10 20 10 30 C10 38 4 40 4 44 H48 C48 40 42 38 42 30 C42 20 40 8 26 8 Z", "#ffd43b", width=6)
    p.circle(26, 48, 6, "#ffa94d", width=5)
    p.glint(18, 20, 4, 7, rot=10, opacity=0.6)


def tower():
    """The town hall's tower behind the traffic lights: its walls, the open belfry and the roof
    (the clock, its hands and the bell are objects)."""
    x0, x1 = TOWER_X - 56, TOWER_X + 56
    return (f'<rect x="{x0}" y="20" width="{x1 - x0}" height="344" fill="#f3d9a4" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
            + "".join(f'<path d="M{x0 + 4} {y} H{x1 - 4}" stroke="#e0b85c" stroke-width="4"/>' for y in range(190, 360, 34))
            + f'<rect x="{x0 - 8}" y="176" width="{x1 - x0 + 16}" height="14" rx="5" fill="#e0b85c" stroke="{INK}" stroke-width="6"/>'
            f'<path d="M{TOWER_X - 26} 86 V54 a26 26 0 0 1 52 0 V86 Z" fill="#4a3b55" stroke="{INK}" stroke-width="6"/>'
            f'<rect x="{x0 - 8}" y="12" width="{x1 - x0 + 16}" height="16" rx="5" fill="#e0b85c" stroke="{INK}" stroke-width="6"/>'
            f'<path d="M{x0 - 4} 14 L{TOWER_X} -70 L{x1 + 4} 14 Z" fill="#748ffc" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
            f'<path d="M{TOWER_X - 30} 0 L{TOWER_X} -56" stroke="#91a7ff" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M{TOWER_X} -70 V-92" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
            f'<circle cx="{TOWER_X}" cy="-96" r="9" fill="#ffd43b" stroke="{INK}" stroke-width="5"/>')


# ---------------------------------------------------------------- the street

def building(x0, x1, top, fill, roof=None, windows=None, awning=None, door=None):
    """A building of the street, in box pixels, standing on the pavement's back edge (y 360)."""
    s = [f'<rect x="{x0}" y="{top}" width="{x1 - x0}" height="{364 - top}" fill="{fill}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>']
    if roof:
        s.append(f'<rect x="{x0 - 8}" y="{top - 14}" width="{x1 - x0 + 16}" height="18" rx="6" fill="{roof}" stroke="{INK}" stroke-width="7"/>')
    for (wx, wy, ww, wh) in windows or ():
        s.append(f'<rect x="{wx}" y="{wy}" width="{ww}" height="{wh}" rx="6" fill="#d0ebff" stroke="{INK}" stroke-width="6"/>'
                 f'<path d="M{wx + 8} {wy + wh - 10} L{wx + ww - 12} {wy + 8}" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.7"/>')
    if awning:
        (ax0, ax1, ay, c) = awning
        n = max(2, round((ax1 - ax0) / 36))
        w = (ax1 - ax0) / n
        for k in range(n):
            col = c if k % 2 == 0 else "#ffffff"
            s.append(f'<path d="M{ax0 + k * w:.1f} {ay} H{ax0 + (k + 1) * w:.1f} V{ay + 26} q{-w / 2:.1f} 16 {-w:.1f} 0 Z" fill="{col}"/>')
        scal = " ".join(f"q{-w / 2:.1f} 16 {-w:.1f} 0" for _ in range(n))
        s.append(f'<path d="M{ax0} {ay} H{ax1} V{ay + 26} {scal} Z" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    if door:
        (dx, c) = door
        s.append(f'<path d="M{dx} 362 V300 a24 24 0 0 1 48 0 V362 Z" fill="{c}" stroke="{INK}" stroke-width="6"/>'
                 f'<circle cx="{dx + 38}" cy="332" r="4" fill="#ffd43b"/>')
    return "\n".join(s)


def lamp(x):
    return (f'<rect x="{x - 6}" y="170" width="12" height="192" rx="5" fill="#868e96" stroke="{INK}" stroke-width="6"/>'
            f'<path d="M{x} 176 q0 -26 30 -26" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
            f'<path d="M{x} 176 q0 -26 30 -26" fill="none" stroke="#868e96" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M{x + 18} 150 h26 l-6 16 h-14 Z" fill="#fff3bf" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')


def back(p):
    p.raw(sky(y2=380))
    # the far town: pale blocks without outline
    far = [(LEFT, 150, 170), (-60, 110, 200), (80, 200, 140), (260, 180, 120), (420, 130, 110),
           (560, 210, 150), (700, 150, 90), (820, 240, 120), (960, 120, 140), (1120, 200, 110),
           (1260, 140, 150), (1400, 190, 104)]
    for (x, top, w) in far:
        p.raw(f'<rect x="{x}" y="{top}" width="{w}" height="{380 - top}" fill="#bde0f6"/>')
        for k in range(int((370 - top) / 36)):
            p.raw(f'<rect x="{x + 16}" y="{top + 16 + 36 * k}" width="{w - 32}" height="12" rx="4" fill="#d6edfb"/>')
    # the buildings along the street (the house of the puzzle stands alone at x 290..490)
    p.raw(building(LEFT, 20, 150, "#b197fc", roof="#845ef7",
                   windows=[(-190, 180, 60, 60), (-100, 180, 60, 60), (-190, 260, 60, 60)],
                   door=(-80, "#ffd43b")))
    p.raw(building(20, 262, 196, "#8ce99a", roof="#40c057", windows=[(50, 226, 70, 54), (150, 226, 70, 54)],
                   awning=(36, 246, 292, "#ff922b"), door=(172, "#e03131")))
    p.raw('<rect x="50" y="326" width="100" height="36" rx="6" fill="#d0ebff" stroke="#3b3355" stroke-width="6"/>')
    # a garden hedge round the house
    p.raw(f'<path d="M262 364 V322 q20 -18 40 0 q20 -18 40 0 q20 -18 40 0 q20 -18 40 0 q20 -18 40 0 q20 -18 40 0 V364 Z" '
          f'fill="#69db7c" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    # the café behind the tree
    p.raw(building(516, 690, 176, "#ffe066", roof="#f59f00", windows=[(540, 204, 56, 50), (614, 204, 56, 50)],
                   awning=(530, 676, 270, "#ff6b6b")))
    p.raw(f'<rect x="536" y="308" width="80" height="54" rx="6" fill="#d0ebff" stroke="{INK}" stroke-width="6"/>'
          f'<path d="M630 362 V316 h44 V362" fill="#c0855a" stroke="{INK}" stroke-width="6"/>')
    # the tree: its trunk and the branch the kitten sits on (the crown is an object)
    p.raw(f'<path d="M592 364 C596 300 596 250 590 196 L618 196 C614 250 616 300 624 364 Z" fill="#a9714b" '
          f'stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
          f'<path d="M600 314 C572 310 548 318 520 322" fill="none" stroke="{INK}" stroke-width="20" stroke-linecap="round"/>'
          f'<path d="M600 314 C572 310 548 318 520 322" fill="none" stroke="#a9714b" stroke-width="8" stroke-linecap="round"/>')
    # the town hall's clock tower, and a street lamp beside the lights
    p.raw(tower())
    p.raw(lamp(800))
    # the bakery, the tall flats and the toy shop
    p.raw(building(810, 1000, 168, "#ffb3c6", roof="#f06595", windows=[(830, 196, 60, 50), (918, 196, 60, 50)],
                   awning=(820, 990, 268, "#f06595")))
    p.raw(f'<rect x="830" y="306" width="86" height="56" rx="6" fill="#fff4e6" stroke="{INK}" stroke-width="6"/>'
          f'<path d="M846 346 q14 -26 28 0 Z M878 346 q14 -26 28 0 Z" fill="#ffa94d" stroke="{INK}" stroke-width="4"/>'
          f'<path d="M930 362 V310 h50 V362" fill="#a9714b" stroke="{INK}" stroke-width="6"/>')
    p.raw(building(1000, 1186, 64, "#74c0fc", roof="#4dabf7",
                   windows=[(1022 + 58 * i, 90 + 64 * j, 40, 44) for i in range(3) for j in range(3)],
                   door=(1070, "#ff922b")))
    p.raw(building(1186, RIGHT, 130, "#ffa94d", roof="#e8590c",
                   windows=[(1210, 160, 70, 56), (1310, 160, 70, 56), (1410, 160, 70, 56)],
                   awning=(1200, 1400, 250, "#4dabf7")))
    p.raw(f'<rect x="1214" y="292" width="90" height="70" rx="6" fill="#d0ebff" stroke="{INK}" stroke-width="6"/>'
          f'<circle cx="1240" cy="336" r="14" fill="#ff6b6b" stroke="{INK}" stroke-width="4"/>'
          f'<rect x="1262" y="318" width="26" height="32" rx="4" fill="#ffd43b" stroke="{INK}" stroke-width="4"/>')
    p.raw(lamp(1420))
    p.raw(lamp(-120))
    # the pavement, the kerb and the road with its middle line
    p.raw(f'<rect x="{LEFT}" y="360" width="{BACK_W}" height="36" fill="#e9ecef"/>')
    p.raw("".join(f'<path d="M{x} 362 L{x - 10} 394" stroke="#ced4da" stroke-width="4"/>' for x in range(LEFT + 40, RIGHT, 90)))
    p.raw(f'<rect x="{LEFT}" y="394" width="{BACK_W}" height="12" fill="#adb5bd"/>'
          f'<path d="M{LEFT} 394 H{RIGHT}" stroke="{INK}" stroke-width="5"/>'
          f'<rect x="{LEFT}" y="406" width="{BACK_W}" height="252" fill="#8f8aa3"/>'
          f'<path d="M{LEFT} 406 H{RIGHT}" stroke="{INK}" stroke-width="5"/>')
    # the middle line stops either side of the crossing, as a real one does
    p.raw("".join(f'<rect x="{x}" y="527" width="64" height="10" rx="5" fill="#fff3bf"/>' for x in range(LEFT + 20, RIGHT, 128)
                  if x + 64 < 20 or x > 190))
    # the crossing at the left of the street (under the panel while the puzzle is played)
    p.raw("".join(f'<rect x="40" y="{y}" width="130" height="20" rx="4" fill="#ffffff"/>' for y in range(416, 650, 38)))
    p.raw(f'<rect x="{LEFT}" y="658" width="{BACK_W}" height="12" fill="#adb5bd"/>'
          f'<path d="M{LEFT} 658 H{RIGHT} M{LEFT} 670 H{RIGHT}" stroke="{INK}" stroke-width="5"/>'
          f'<rect x="{LEFT}" y="670" width="{BACK_W}" height="{BOTTOM - 670}" fill="#e9ecef"/>')
    p.raw("".join(f'<path d="M{x} 672 V{BOTTOM}" stroke="#ced4da" stroke-width="4"/>' for x in range(LEFT + 60, RIGHT, 110)))
    p.raw(f'<path d="M{LEFT} 760 H{RIGHT}" stroke="#ced4da" stroke-width="4"/>'
          f'<rect x="{LEFT}" y="790" width="{BACK_W}" height="{BOTTOM - 790}" fill="#8ce99a"/>'
          f'<path d="M{LEFT} 790 H{RIGHT}" stroke="#69db7c" stroke-width="8"/>')
    # flower tubs on the front pavement
    for x in (60, 930, 1200):
        p.raw(f'<path d="M{x - 26} 686 H{x + 26} L{x + 20} 716 H{x - 20} Z" fill="#c0855a" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
        for (dx, c) in ((-14, "#ff6b6b"), (0, "#ffd43b"), (14, "#ff8fab")):
            p.raw(f'<circle cx="{x + dx}" cy="680" r="9" fill="{c}" stroke="{INK}" stroke-width="4"/>')


# ---------------------------------------------------------------- the card

def card(p):
    # the street itself: the house, the tree with the kitten and the lights where they stand,
    # the traffic drawn larger and moved in to stay whole on the card
    scene_card(back, [(crown, 240, 200, 8, -0.5, 2.6, 1), (house, 260, 280, 8, -3.5, 1.3, 1),
                      (kitten, 70, 64, 6, -1.45, 0.85, 1), (lambda q: traffic(q, "green"), 150, 280, 8, 1.5, 1.1, 1),
                      (fire_engine, 300, 160, 8, -2.0, -1.4, 1.3), (police, 250, 150, 8, 1.85, -1.45, 1.3),
                      (bus, 300, 170, 8, -0.9, -3.2, 1.3), (bicycle, 220, 140, 8, 2.5, -3.45, 1.0)],
               100, 70, 820)(p)


def main():
    piece(L, "house", 260, 280, house, "the house: a piece, then its window opens and the cat looks out")
    piece(L, "traffic", 150, 280, traffic, "the traffic lights at red: a piece, then they change to green")
    piece(L, "fire_engine", 300, 160, fire_engine, "the fire engine: a piece, then it lifts its ladder to the kitten")
    piece(L, "police", 250, 150, police, "the police car: a piece, then its lights flash")
    piece(L, "bus", 300, 170, bus, "the bus: a piece, then it opens its doors")
    piece(L, "bicycle", 220, 140, bicycle, "the bicycle: a piece, then it rings and does a wheelie")
    piece(L, "van", 270, 200, van, "the ice-cream van: a piece, then it plays its tune")
    # the pictures the tap-action half swaps in (the same size and margin as their piece)
    art(L, "traffic_amber", 150, 280, traffic_amber, "the traffic lights at amber", m=8)
    art(L, "traffic_green", 150, 280, traffic_green, "the traffic lights at green", m=8)
    art(L, "fire_engine_body", 300, 160, fire_engine_body, "the fire engine without its ladder, which turns on its own", m=8)
    art(L, "ladder", 240, 18, ladder, "the fire engine's ladder; it turns round its left end", m=8)
    art(L, "police_blue", 250, 150, lambda p: police(p, "blue"), "the police car, its blue light on", m=8)
    art(L, "police_red", 250, 150, lambda p: police(p, "red"), "the police car, its red light on", m=8)
    art(L, "bus_open", 300, 170, bus_open, "the bus with its doors open and a passenger waving", m=8)
    art(L, "window_open", 260, 280, window_open, "the house's window swung open (drawn over the house)", m=8)
    art(L, "cat", 120, 96, cat, "the ginger cat that looks out of the house's window", m=6)
    d = 2 * (CLOCK_R + 4)
    art(L, "clock", d, d, clock, "the tower's smiling clock face: its hands whirl round and it chimes", m=4)
    art(L, "clock_minute", d, d, lambda p: clock_hand(p, CLOCK_R - 14, 5, "#4dabf7"), "the clock's long hand", m=4)
    art(L, "clock_hour", d, d, lambda p: clock_hand(p, CLOCK_R - 24, 7, "#ff6b6b", 3), "the clock's short hand, at three", m=4)
    art(L, "bell", 52, 56, bell, "the bell of the clock tower, swinging as the clock chimes", m=4)
    art(L, "kitten", 70, 64, kitten, "the kitten up the tree, brought down by the fire engine", m=6)
    art(L, "crown", 240, 200, crown, "the crown of the street tree (its trunk is in the picture)", m=8)
    art(L, "pigeons", 190, 100, lambda p: p.group("translate(0 2)", pigeons), "two pigeons on the pavement", m=6)
    art(L, "pigeon_fly", 66, 56, pigeon_fly, "a pigeon flying up (a particle of the flock)", m=4)
    art(L, "heart", 40, 36, heart, "a heart for the cat's particles (tinted by the particle colour)", m=3)
    art(L, "note", 40, 44, note, "a music note for the van's tune (tinted by the particle colour)")
    art(L, "leaf", 40, 32, leaf, "a leaf for the tree's particles (tinted by the particle colour)")
    art(L, "drop", 32, 40, drop, "a drop of water (tinted by the particle colour)")
    art(L, "cloud", 220, 110, cloud, "a cloud that drifts over the town")
    write(L, "back.svg", back_svg(draw(back, "art"), "the town street"))
    write(L, "card.svg", card_svg(card, "the town street on its level card", old_size=False))


if __name__ == "__main__":
    main()

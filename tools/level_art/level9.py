# SPDX-License-Identifier: GPL-3.0-or-later
"""Level 9, the dinosaur valley: a sleepy volcano, a lake, a palm tree and friendly dinosaurs."""
from common import *

L = "level9"

# The dinosaurs' colours: each one its own, none of them the grass's green.
NECK = "#38d9a9"        # the long-neck, teal
NECK_BELLY = "#c3fae8"
TRI = "#ffa94d"         # the triceratops, orange
TRI_FRILL = "#ff922b"
STEGO = "#b197fc"       # the stegosaurus, lilac
PLATE = "#ff8fab"
REX = "#ff8787"         # the t-rex, coral
REX_BELLY = "#ffe3e3"
PTERO = "#4dabf7"       # the pterosaur, blue
PTERO_WING = "#748ffc"
BABY = "#63e6be"        # the baby, teal like the long-neck
SHELL = "#fff4dc"


def happy_eye(p, cx, cy, r=8):
    """A closed, smiling eye (an upturned arc): for the sleepy volcano."""
    p.raw(f'<path d="M{fmt(cx - r)} {fmt(cy)} Q{fmt(cx)} {fmt(cy - r * 1.1)} {fmt(cx + r)} {fmt(cy)}" '
          f'fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')


# The long-neck's neck turns about this point (in the picture's own pixels, inside its chest) in
# the tap-action half, where the neck and the body are two pictures; the piece is both together.
NECK_PIVOT = (128, 180)


def longneck(p, part="all"):
    if part in ("all", "neck"):
        # the long neck up to the head, behind the body, its foot well inside the chest
        p.path("M104 226 C88 168 56 124 46 74 L94 60 C98 112 126 146 170 176 Z", NECK)
        p.raw(f'<path d="M98 196 C88 160 72 130 64 98" fill="none" stroke="{NECK_BELLY}" stroke-width="10" stroke-linecap="round"/>')
        # the head, looking left
        p.ellipse(56, 48, 46, 30, NECK)
        p.glint(48, 32, 16, 7, opacity=0.5)
        p.eye(64, 40, 7)
        p.smile(32, 58, 16, 10, width=5)
        p.cheek(70, 60, 7)
        p.raw(f'<circle cx="18" cy="44" r="3.5" fill="{INK}"/>')
    if part in ("all", "body"):
        # tail and legs behind the body
        p.path("M250 186 Q292 196 300 250 Q276 222 240 224 Z", NECK)
        for x in (132, 166, 222, 252):
            p.rect(x - 16, 226, 32, 68, NECK, rx=14)
            p.raw(f'<path d="M{x - 10} 286 h20" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
        p.ellipse(190, 200, 92, 56, NECK)
        p.raw(f'<ellipse cx="186" cy="226" rx="62" ry="24" fill="{NECK_BELLY}"/>')
        for (x, y, r) in ((170, 172, 11), (206, 166, 9), (236, 184, 8), (150, 196, 7)):
            p.raw(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#20c997"/>')
        p.glint(200, 164, 36, 11, rot=-8, opacity=0.4)


def triceratops(p):
    # tail and legs behind the body, facing left
    p.path("M230 96 Q276 104 282 142 Q256 126 226 132 Z", TRI)
    for x in (110, 140, 200, 228):
        p.rect(x - 15, 130, 30, 50, TRI, rx=12)
        p.raw(f'<path d="M{x - 9} 172 h18" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    p.ellipse(166, 110, 84, 52, TRI)
    p.raw(f'<ellipse cx="166" cy="136" rx="56" ry="18" fill="#ffd8a8"/>')
    p.glint(176, 76, 30, 10, rot=-8, opacity=0.4)
    # the frill: a round shield behind the head with a scalloped rim
    rim = [(100 + 46 * math.cos(math.radians(a)), 60 + 46 * math.sin(math.radians(a)), 10)
           for a in range(-160, 100, 26)]
    p.blob([(100, 60, 46)] + rim, TRI_FRILL, width=6)
    p.raw('<circle cx="100" cy="60" r="32" fill="#ffc078"/>')
    for a in range(-150, 100, 50):
        p.raw(f'<circle cx="{100 + 40 * math.cos(math.radians(a)):.0f}" cy="{60 + 40 * math.sin(math.radians(a)):.0f}" r="5" fill="#fff4e6"/>')
    # two long brow horns and a small nose horn
    p.path("M44 80 L12 26 L66 70 Z", "#fff4e6", width=6)
    p.path("M78 74 L70 14 L96 68 Z", "#fff4e6", width=6)
    p.ellipse(58, 100, 48, 36, TRI)
    p.path("M22 86 L8 62 L34 78 Z", "#fff4e6", width=5)
    p.glint(46, 80, 14, 6, opacity=0.45)
    p.eye(60, 90, 7)
    p.smile(40, 110, 14, 9, width=5)
    p.cheek(80, 110, 8)


def stegosaurus(p):
    # the plates along the back, behind the body
    for (x, y, s) in ((74, 78, 0.8), (112, 52, 1.0), (154, 42, 1.1), (196, 52, 1.0), (232, 80, 0.8)):
        h, w = 46 * s, 26 * s
        p.path(f"M{x - w:.0f} {y + 26:.0f} Q{x - w:.0f} {y - h * 0.4:.0f} {x} {y - h:.0f} "
               f"Q{x + w:.0f} {y - h * 0.4:.0f} {x + w:.0f} {y + 26:.0f} Z", PLATE, width=6)
    # the tail with its spikes, on the left
    p.path("M30 112 L24 78 L48 110 Z", "#fff4e6", width=5)
    p.path("M12 118 L0 92 L28 114 Z", "#fff4e6", width=5)
    p.path("M84 110 Q40 104 10 114 Q40 132 90 136 Z", STEGO)
    for x in (92, 124, 200, 230):
        p.rect(x - 15, 130, 30, 54, STEGO, rx=12)
        p.raw(f'<path d="M{x - 9} 176 h18" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    p.path("M60 140 Q62 62 160 60 Q250 60 262 134 Q160 156 60 140 Z", STEGO)
    p.raw('<path d="M84 138 Q160 150 244 134 Q170 122 84 138 Z" fill="#e5dbff"/>')
    p.glint(128, 80, 34, 10, rot=-10, opacity=0.45)
    # a small round head, low and to the right
    p.path("M236 112 Q262 96 284 106 L276 136 Q252 140 236 132 Z", STEGO)
    p.ellipse(276, 118, 24, 20, STEGO)
    p.eye(278, 110, 6)
    p.smile(284, 126, 9, 6, width=4)
    p.cheek(264, 124, 6)


def trex(p, dance=False):
    # tail and legs
    p.path("M70 176 Q20 196 2 244 Q46 226 96 206 Z", REX)
    for (x, y0) in ((86, 196), (136, 196)):
        p.path(f"M{x - 20} {y0} Q{x - 22} 236 {x - 12} 248 H{x + 22} Q{x + 20} 230 {x + 20} {y0} Z", REX)
        p.raw(f'<path d="M{x - 12} 248 h34" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
    p.ellipse(110, 170, 60, 54, REX)
    p.raw(f'<ellipse cx="122" cy="178" rx="34" ry="38" fill="{REX_BELLY}"/>'
          f'<path d="M100 160 h40 M98 180 h46 M104 200 h36" stroke="#ffc9c9" stroke-width="5" stroke-linecap="round"/>')
    # the big friendly head, looking right
    p.path("M86 110 Q80 30 150 24 Q214 22 216 70 Q218 110 176 116 Q130 122 120 132 Z", REX)
    p.glint(132, 44, 24, 9, rot=-12, opacity=0.5)
    p.raw(f'<path d="M130 92 Q176 112 212 80" fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
          f'<path d="M151 101 q5 10 11 -1 Z M180 100 q5 10 11 -2 Z" fill="#ffffff" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    p.eye(150, 58, 9)
    p.raw(f'<circle cx="204" cy="50" r="4" fill="{INK}"/>')
    p.cheek(128, 82, 9)
    for (x, y) in ((104, 56), (112, 40), (124, 30)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="5" fill="#ff6b6b"/>')
    # the tiny arms: down at its chest, or up in the air to dance
    if dance:
        p.line("M150 150 q16 -12 14 -36", width=18, color=INK)
        p.line("M150 150 q16 -12 14 -36", width=11, color=REX)
        p.line("M118 150 q-22 -6 -30 -32", width=18, color=INK)
        p.line("M118 150 q-22 -6 -30 -32", width=11, color=REX)
    else:
        p.line("M150 148 q22 2 24 18", width=18, color=INK)
        p.line("M150 148 q22 2 24 18", width=11, color=REX)
        p.line("M136 154 q14 10 12 24", width=18, color=INK)
        p.line("M136 154 q14 10 12 24", width=11, color=REX)


def pterosaur(p, up=False):
    # wings spread (or raised in the flap), a round body, a crested head looking right
    if up:
        p.path("M116 84 Q70 26 10 6 Q36 54 46 80 Q80 74 116 96 Z", PTERO_WING)
        p.path("M146 84 Q196 26 250 10 Q228 56 218 82 Q186 76 146 96 Z", PTERO_WING)
    else:
        p.path("M116 78 Q62 66 4 96 Q44 108 54 128 Q84 104 118 104 Z", PTERO_WING)
        p.path("M146 78 Q200 66 256 96 Q216 108 206 128 Q176 104 144 104 Z", PTERO_WING)
    p.ellipse(130, 96, 34, 28, PTERO)
    p.raw('<ellipse cx="130" cy="106" rx="20" ry="14" fill="#d0ebff"/>')
    p.line("M116 120 l-6 22 M144 120 l6 22", width=6)
    p.path("M150 56 L188 30 L170 62 Z", "#ff922b", width=5)
    p.circle(150, 66, 24, PTERO)
    p.path("M166 62 Q214 64 232 76 Q206 86 166 80 Z", "#ffd43b", width=5)
    p.glint(142, 56, 9, 5, opacity=0.5)
    p.eye(154, 62, 6)
    p.cheek(150, 80, 6)


def volcano(p):
    # a round-topped mountain with a glowing crater, sleeping with a smile
    p.path("M8 232 Q40 196 78 110 Q100 54 118 48 H182 Q200 54 222 110 Q260 196 292 232 Z", "#c0855a", width=8)
    p.raw('<path d="M40 214 Q90 150 106 96 Q110 150 132 232 Z" fill="#a9714b"/>'
          '<path d="M196 90 Q222 150 262 226 L232 230 Q214 160 196 90 Z" fill="#d9a47c"/>')
    p.ellipse(150, 50, 40, 13, "#ff922b", width=6)
    p.raw('<ellipse cx="150" cy="48" rx="26" ry="6" fill="#ffd43b"/>'
          f'<path d="M124 56 Q128 86 138 84 Q142 66 148 58 Q154 94 164 90 Q168 66 176 56 Z" fill="#ff922b" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    happy_eye(p, 124, 140, 11)
    happy_eye(p, 176, 140, 11)
    p.smile(150, 164, 20, 14)
    p.cheek(106, 164, 10)
    p.cheek(194, 164, 10)


def nest(p, hatched=False):
    # three eggs in a bowl of twigs; the middle one hatches, leaving its broken shell behind
    eggs = [(62, 58, SHELL, "#63e6be", -10), (160, 58, SHELL, "#ff8fab", 12)]
    if not hatched:
        eggs.append((110, 46, SHELL, "#ffd43b", 0))
    for (x, y, c, spot, rot) in eggs:
        p.out.append(f'<g transform="rotate({rot} {x} {y})">')
        p.path(f"M{x} {y - 44} C{x + 30} {y - 44} {x + 38} {y} {x + 38} {y + 16} "
               f"C{x + 38} {y + 40} {x + 20} {y + 50} {x} {y + 50} C{x - 20} {y + 50} {x - 38} {y + 40} "
               f"{x - 38} {y + 16} C{x - 38} {y} {x - 30} {y - 44} {x} {y - 44} Z", c, width=6)
        p.raw(f'<circle cx="{x - 12}" cy="{y - 6}" r="7" fill="{spot}"/><circle cx="{x + 14}" cy="{y + 10}" r="9" fill="{spot}"/>'
              f'<circle cx="{x - 6}" cy="{y + 28}" r="6" fill="{spot}"/>')
        p.glint(x - 14, y - 22, 7, 12, rot=20, opacity=0.7)
        p.out.append('</g>')
    if hatched:
        p.path("M76 92 L80 62 L92 74 L102 56 L112 72 L124 58 L134 72 L144 64 L146 92 Z", SHELL, width=6)
        p.raw('<circle cx="96" cy="82" r="6" fill="#ffd43b"/><circle cx="128" cy="80" r="7" fill="#ffd43b"/>')
    p.path("M4 86 Q110 70 216 86 Q212 140 110 144 Q8 140 4 86 Z", "#e0b85c", width=7)
    p.raw('<path d="M20 96 Q70 110 130 96 M40 118 Q110 130 196 110 M84 90 Q140 110 204 96 M16 110 Q50 122 80 116" '
          'fill="none" stroke="#a9714b" stroke-width="6" stroke-linecap="round"/>'
          '<path d="M30 104 Q90 96 150 118 M120 130 Q160 120 190 124" fill="none" stroke="#f3d9a4" stroke-width="5" stroke-linecap="round"/>')


def palm_leaves(p, cx, cy):
    # the last-but-one reaches out to the right, to where the long-neck's sprig hangs from its tip
    fronds = ((-150, 92), (-115, 96), (-70, 88), (-30, 92), (12, 104), (-190, 84))
    for (a, r) in fronds:
        t = math.radians(a)
        ex, ey = cx + r * math.cos(t), cy + r * math.sin(t) + 24
        # each frond bends down at its tip: its control point sits above the straight line
        mx, my = (cx + ex) / 2, (cy + ey) / 2 - 26
        nx, ny = -math.sin(t) * 16, math.cos(t) * 16
        p.path(f"M{cx:.0f} {cy:.0f} Q{mx + nx:.0f} {my + ny:.0f} {ex:.0f} {ey:.0f} "
               f"Q{mx - nx:.0f} {my - ny:.0f} {cx:.0f} {cy:.0f} Z", "#40c057", width=6)
        p.raw(f'<path d="M{cx:.0f} {cy:.0f} Q{mx:.0f} {my:.0f} {ex:.0f} {ey:.0f}" fill="none" stroke="#8ce99a" '
              f'stroke-width="4" stroke-linecap="round"/>')


def palm(p):
    # a curved, ringed trunk from the ground up to a crown of fronds with coconuts
    p.path("M86 314 Q80 200 104 104 H128 Q110 200 122 314 Z", "#c0855a")
    for y in range(130, 310, 26):
        p.raw(f'<path d="M{92 + (310 - y) * 0.04:.0f} {y} q14 8 28 0" fill="none" stroke="#8a5a3b" stroke-width="5" stroke-linecap="round"/>')
    palm_leaves(p, 112, 100)
    for (x, y) in ((98, 110), (124, 112), (111, 124)):
        p.circle(x, y, 14, "#a9714b", width=5)
    p.glint(94, 104, 5, 3, opacity=0.5)


def frond(p):
    """The sprig that the long-neck eats: it hangs from the palm by its stalk, and the long-neck
    takes it by the top, so that it hangs from its mouth as it munches."""
    for (y, dx) in ((22, 26), (38, 28), (54, 26), (70, 22)):
        for side in (-1, 1):
            ex, ey = 30 + side * dx, y + 14
            p.path(f"M30 {y} Q{30 + side * dx * 0.5:.0f} {y - 8} {ex} {ey} Q{30 + side * dx * 0.4:.0f} {y + 12} 30 {y + 4} Z",
                   "#a9e34b", width=5)
    p.path("M30 78 Q40 86 30 96 Q20 86 30 78 Z", "#a9e34b", width=5)
    p.line("M30 4 V86", width=6, color="#5c940d")


def turtle(p, out=True):
    """The little turtle in the lake: asleep in its shell, or peeking out with a smile."""
    p.raw('<ellipse cx="78" cy="84" rx="74" ry="12" fill="#74c0fc"/>'
          '<path d="M20 84 q14 -6 28 0 M110 86 q14 -6 28 0" fill="none" stroke="#d0ebff" stroke-width="4" stroke-linecap="round"/>')
    if out:
        p.ellipse(30, 78, 18, 9, "#c0eb75", rot=-20, width=5)
        p.ellipse(112, 80, 16, 8, "#c0eb75", rot=20, width=5)
        p.path("M116 64 Q128 44 138 38 L146 62 Q134 70 116 72 Z", "#c0eb75", width=6)
        p.circle(140, 36, 24, "#c0eb75", width=6)
        p.eye(146, 30, 6)
        p.smile(146, 46, 9, 7, width=4)
        p.cheek(130, 44, 6)
    p.path("M12 78 Q16 16 74 14 Q132 16 136 78 Z", "#94d82d")
    p.raw(f'<path d="M74 18 V76 M36 40 Q74 56 112 40 M22 64 Q74 74 126 64" fill="none" stroke="#5c940d" stroke-width="5" stroke-linecap="round"/>')
    p.glint(50, 30, 16, 7, opacity=0.45)
    p.rect(6, 72, 136, 14, "#74b816", rx=7, width=6)
    if not out:
        # asleep: a little "z" over the shell
        p.raw(f'<path d="M116 2 h12 l-12 12 h12" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')


def baby(p):
    # a round little dinosaur with the top of its shell still on its head
    p.path("M44 120 Q6 128 2 104 Q24 108 46 100 Z", BABY, width=6)
    for x in (54, 86):
        p.rect(x - 11, 112, 22, 30, BABY, rx=9, width=6)
    p.ellipse(70, 98, 40, 36, BABY, width=6)
    p.raw('<ellipse cx="76" cy="108" rx="24" ry="20" fill="#e6fcf5"/>')
    for (x, y) in ((34, 86), (40, 70), (50, 58)):
        p.path(f"M{x - 8} {y + 6} L{x - 10} {y - 10} L{x + 6} {y} Z", "#ffa94d", width=5)
    p.circle(74, 58, 34, BABY, width=6)
    p.path("M38 44 L48 30 L58 42 L70 26 L82 42 L94 28 L104 40 L108 46 Q100 8 72 8 Q42 8 38 44 Z", SHELL, width=6)
    p.raw('<circle cx="60" cy="22" r="5" fill="#ffd43b"/><circle cx="86" cy="20" r="4" fill="#ffd43b"/>')
    p.eye(64, 58, 6)
    p.eye(88, 58, 6)
    p.smile(78, 76, 10, 7, width=5)
    p.cheek(52, 72, 6)
    p.cheek(100, 72, 6)


def friendly_cloud(p):
    """The cloud the volcano puffs out: a soft white cloud with a smile."""
    p.blob([(46, 70, 34), (86, 50, 40), (130, 54, 36), (160, 76, 26), (110, 82, 30), (70, 86, 26)], "#ffffff", width=5)
    p.glint(76, 38, 18, 8, opacity=0.8)
    p.eye(88, 64, 6)
    p.eye(122, 64, 6)
    p.smile(105, 80, 11, 8, width=5)
    p.cheek(72, 80, 7)
    p.cheek(138, 80, 7)


# The dragonfly's colours: a pink body and turquoise eyes, so that it stands out of the blue sky
# and is none of the dinosaurs' colours.
FLY = "#f06595"
FLY_RING = "#c2255c"
FLY_EYE = "#3bc9db"
WING = "#e3fafc"
DRAGONFLY_W, DRAGONFLY_H = 270, 180
DRAGONFLY_SIZE = 1.2   # in the level it is bigger than it is drawn: the size of the pterosaur


def dragonfly(p, flap=False):
    """The big friendly dragonfly over the lake, seen from above with its face turned to us: four
    long glassy wings, a long ringed tail and two huge round eyes. The flapping picture has its
    wings swept back and shorter, with the sheen on other wings: swapped fast, the wings whirr
    and shimmer."""
    cy = 90
    # (root x, angle, length): forewings reach a little forward, hindwings a little back
    if flap:
        wings = ((100, -118, 66), (100, 118, 66), (120, -62, 62), (120, 62, 62))
    else:
        wings = ((100, -100, 80), (100, 100, 80), (120, -74, 76), (120, 74, 76))
    for k, (x, a, length) in enumerate(wings):
        t = math.radians(a)
        wx, wy = x + math.cos(t) * length / 2, cy + math.sin(t) * length / 2
        p.ellipse(wx, wy, length / 2, 15, WING, rot=a, width=5, extra=dict(fill_opacity=0.85))
        # a vein along the wing, and a sheen of lilac or mint on its outer half
        ex, ey = x + math.cos(t) * length * 0.9, cy + math.sin(t) * length * 0.9
        p.raw(f'<path d="M{fmt(x)} {fmt(cy)} L{fmt(ex)} {fmt(ey)}" fill="none" stroke="#99e9f2" '
              f'stroke-width="3" stroke-linecap="round"/>')
        sheen = ("#d0bfff", "#96f2d7")[(k + flap) % 2]
        sx, sy = x + math.cos(t) * length * 0.68, cy + math.sin(t) * length * 0.68
        p.raw(f'<ellipse cx="{fmt(sx)}" cy="{fmt(sy)}" rx="{fmt(length * 0.2)}" ry="8" fill="{sheen}" '
              f'opacity="0.6" transform="rotate({a} {fmt(sx)} {fmt(sy)})"/>')
        p.glint(x + math.cos(t) * length * 0.36, cy + math.sin(t) * length * 0.36, length * 0.12, 4, rot=a, opacity=0.8)
    # the long tail, ringed, with a little tip
    p.path(f"M112 {cy - 10} Q190 {cy - 12} 250 {cy - 6} Q264 {cy} 250 {cy + 6} Q190 {cy + 12} 112 {cy + 10} Z", FLY, width=6)
    for x in range(140, 250, 20):
        p.raw(f'<path d="M{x} {cy - 9} V{cy + 9}" stroke="{FLY_RING}" stroke-width="4" stroke-linecap="round"/>')
    p.raw(f'<path d="M130 {cy - 4} H236" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.5"/>')
    # the thorax the wings grow from
    p.ellipse(108, cy, 24, 18, FLY, width=6)
    p.glint(104, cy - 8, 12, 5, rot=0, opacity=0.5)
    # the round head with its two huge eyes, a smile and cheeks
    p.circle(62, cy, 30, FLY, width=6)
    for ex in (48, 76):
        p.circle(ex, cy - 12, 16, FLY_EYE, width=5)
        p.eye(ex + 1, cy - 10, 8)
    p.smile(62, cy + 12, 10, 7, width=5)
    p.cheek(40, cy + 12, 6)
    p.cheek(84, cy + 12, 6)


def twinkle(p):
    """A little four-pointed twinkle for the dragonfly's shimmer (tinted by the particle colour)."""
    p.raw('<path d="M20 2 Q23 17 38 20 Q23 23 20 38 Q17 23 2 20 Q17 17 20 2 Z" fill="#ffffff"/>')


def fern(p):
    # a fern of the valley, its fronds bending out from one root
    for (ex, ey) in ((10, 30), (40, 6), (80, 0), (118, 10), (146, 36)):
        p.line(f"M78 100 Q{(78 + ex) / 2 - 4:.0f} {(100 + ey) / 2 - 10:.0f} {ex} {ey}", width=14, color="#2f9e44")
        p.line(f"M78 100 Q{(78 + ex) / 2 - 4:.0f} {(100 + ey) / 2 - 10:.0f} {ex} {ey}", width=8, color="#51cf66")


def back(p):
    p.raw(sky("#8fd3ff", "#e7f5ff", 460, "valley_sky"))
    # far lilac mountains, no outline
    p.raw(f'<path d="M{LEFT} 330 L-120 220 L-20 290 L120 170 L260 300 L380 210 L470 290 L620 190 L760 300 '
          f'L880 230 L1150 300 L1300 180 L1420 280 L{RIGHT} 220 V460 H{LEFT} Z" fill="#d0bfff"/>')
    p.raw(f'<path d="M{LEFT} 360 Q-40 300 160 330 T560 320 T980 330 T1400 312 L{RIGHT} 320 V480 H{LEFT} Z" fill="#b2f2bb"/>')
    # the meadow of the valley, and the lake
    p.raw(f'<path d="M{LEFT} 400 Q200 360 520 392 T1100 380 T{RIGHT} 376 V{BOTTOM} H{LEFT} Z" fill="#8ce99a"/>')
    p.raw(f'<path d="M250 430 Q270 380 450 382 Q640 378 720 410 Q760 450 620 468 Q420 486 300 466 Q240 456 250 430 Z" '
          f'fill="#4dabf7" stroke="{INK}" stroke-width="7"/>'
          '<path d="M280 430 Q300 396 450 396 Q620 394 690 416 Q700 444 600 452 Q430 466 310 452 Q276 446 280 430 Z" fill="#74c0fc"/>'
          '<path d="M360 420 q30 -8 60 0 M520 436 q30 -8 60 0 M430 448 q24 -6 48 0" fill="none" stroke="#d0ebff" stroke-width="5" stroke-linecap="round"/>')
    # a sandy path winding down from the volcano
    p.raw(f'<path d="M880 400 C860 460 700 500 720 560 C740 640 620 680 600 {BOTTOM} H760 C770 690 880 640 860 560 '
          f'C846 510 960 470 960 400 Z" fill="#f3d9a4" stroke="#e0b85c" stroke-width="6"/>')
    p.raw(f'<path d="M{LEFT} 600 Q120 540 420 600 Q520 620 590 640 L560 {BOTTOM} H{LEFT} Z" fill="#69db7c"/>'
          f'<path d="M840 {BOTTOM} Q900 620 1100 600 Q1300 580 {RIGHT} 610 V{BOTTOM} Z" fill="#69db7c"/>')
    # rocks and far palms (no outline) in the bleed and the panel strip
    for (x, y, s) in ((-150, 350, 1.0), (80, 330, 0.8), (1180, 330, 0.9), (1420, 340, 1.1)):
        p.raw(f'<g transform="translate({x} {y}) scale({s})">'
              '<path d="M-4 0 Q-8 -60 6 -110 H16 Q6 -60 10 0 Z" fill="#d9a47c"/>'
              + "".join(f'<path d="M10 -110 Q{10 + dx * 0.5:.0f} {-130 + dy * 0.3:.0f} {10 + dx} {-110 + dy} Q{10 + dx * 0.5:.0f} {-112 + dy * 0.3:.0f} 10 -110 Z" fill="#69db7c"/>'
                        for (dx, dy) in ((-60, 10), (-40, -30), (50, -26), (64, 14), (0, -44)))
              + '</g>')
    for (x, y, r) in ((120, 560, 46), (1250, 560, 34), (-110, 520, 50), (1400, 520, 44), (60, 760, 40)):
        p.raw(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.7:.0f}" fill="#adb5bd" stroke="{INK}" stroke-width="7"/>'
              f'<ellipse cx="{x - r * 0.3:.0f}" cy="{y - r * 0.25:.0f}" rx="{r * 0.35:.0f}" ry="{r * 0.18:.0f}" fill="#ced4da"/>')
    # flowers, and the flower the stegosaurus sniffs
    for (x, y, c) in ((40, 660, "#ff8fab"), (200, 700, "#ffd43b"), (320, 640, "#ffffff"), (560, 520, "#ffd43b"),
                      (1100, 700, "#ff8fab"), (1240, 640, "#ffffff"), (980, 420, "#ff8fab"), (-100, 700, "#ffd43b"),
                      (1380, 700, "#ff8fab"), (1000, 720, "#ffffff"), (150, 470, "#ffffff")):
        p.raw(f'<g transform="translate({x} {y})">'
              + "".join(f'<circle cx="{9 * math.cos(math.radians(a)):.1f}" cy="{9 * math.sin(math.radians(a)):.1f}" r="7" fill="{c}"/>'
                        for a in range(0, 360, 72))
              + '<circle r="5" fill="#ffa94d"/></g>')
    p.raw(f'<path d="M1168 596 V526" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>'
          f'<path d="M1168 596 V526" stroke="#40c057" stroke-width="6" stroke-linecap="round"/>'
          f'<g transform="translate(1168 514)">'
          + "".join(f'<circle cx="{14 * math.cos(math.radians(a)):.1f}" cy="{14 * math.sin(math.radians(a)):.1f}" r="11" '
                    f'fill="#ff6b6b" stroke="{INK}" stroke-width="5"/>' for a in range(0, 360, 72))
          + f'<circle r="9" fill="#ffd43b" stroke="{INK}" stroke-width="4"/></g>')


def card(p):
    p.raw('<rect x="0" y="-20" width="200" height="170" fill="#a5e3ff"/>')
    p.raw('<path d="M6 60 L40 34 L70 56 L110 26 L150 56 L194 36 V100 H6 Z" fill="#d0bfff"/>')
    p.raw('<path d="M6 88 Q60 74 110 86 T194 80 V150 H6 Z" fill="#8ce99a"/>')
    p.raw('<g transform="translate(108 22) scale(0.3)">')
    volcano(p)
    p.raw('</g>')
    p.raw('<g transform="translate(22 22) scale(0.35)">')
    longneck(p)
    p.raw('</g>')
    p.raw('<g transform="translate(112 82) scale(0.22)">')
    nest(p)
    p.raw('</g>')
    p.raw('<g transform="translate(64 4) scale(0.2)">')
    dragonfly(p)
    p.raw('</g>')


def main():
    k = DRAGONFLY_SIZE
    art(L, "dragonfly", DRAGONFLY_W * k, DRAGONFLY_H * k, lambda p: p.group(f"scale({k})", dragonfly),
        "the big dragonfly over the lake: it darts and hovers", m=6)
    art(L, "dragonfly_flap", DRAGONFLY_W * k, DRAGONFLY_H * k, lambda p: p.group(f"scale({k})", lambda q: dragonfly(q, True)),
        "the dragonfly, its wings swept back in their beat", m=6)
    art(L, "twinkle", 40, 40, twinkle, "a twinkle shed by the dragonfly's wings (tinted by the particle colour)")
    piece(L, "volcano", 300, 240, volcano, "the sleepy volcano: a piece, then it rumbles and puffs a friendly cloud")
    piece(L, "pterosaur", 260, 150, pterosaur, "the pterosaur: a piece, then it swoops over the valley")
    piece(L, "palm", 220, 320, palm, "the palm tree: a piece, then it sways and drops leaves")
    piece(L, "longneck", 300, 300, longneck, "the long-neck: a piece, then it eats from the palm")
    art(L, "longneck_body", 300, 300, lambda p: longneck(p, "body"), "the long-neck's body, under its neck", m=8)
    art(L, "longneck_neck", 300, 300, lambda p: longneck(p, "neck"),
        f"the long-neck's neck and head, turning about ({NECK_PIVOT[0] + 8}, {NECK_PIVOT[1] + 8})", m=8)
    piece(L, "triceratops", 284, 184, triceratops, "the triceratops: a piece, then it stomps")
    piece(L, "stegosaurus", 300, 188, stegosaurus, "the stegosaurus: a piece, then it sniffs a flower and sneezes")
    piece(L, "trex", 220, 256, trex, "the smiling t-rex: a piece, then it dances with its tiny arms")
    piece(L, "nest", 220, 148, nest, "the nest of eggs: a piece, then an egg hatches")
    art(L, "trex_dance", 220, 256, lambda p: trex(p, True), "the t-rex dancing, its tiny arms up", m=8)
    art(L, "pterosaur_up", 260, 150, lambda p: pterosaur(p, True), "the pterosaur flapping, wings up", m=8)
    art(L, "frond", 60, 96, frond, "the sprig of the palm that the long-neck eats", m=4)
    art(L, "nest_hatched", 220, 148, lambda p: nest(p, True), "the nest once its middle egg has hatched", m=8)
    art(L, "turtle", 164, 92, turtle, "the little turtle in the lake, peeking out of its shell", m=6)
    art(L, "turtle_shell", 164, 92, lambda p: turtle(p, False), "the little turtle asleep in its shell", m=6)
    art(L, "bubble", 32, 32, lambda p: p.raw('<circle cx="16" cy="16" r="12" fill="#ffffff" opacity="0.3"/>'
                                                  '<circle cx="16" cy="16" r="12" fill="none" stroke="#ffffff" stroke-width="4"/>'
                                                  '<circle cx="11" cy="11" r="3" fill="#ffffff"/>'),
        "a bubble for the turtle's bubbles (tinted by the particle colour)")
    art(L, "baby", 112, 146, baby, "the baby dinosaur that hatches from the nest", m=6)
    art(L, "friendly_cloud", 190, 120, friendly_cloud, "the smiling cloud the volcano puffs out", m=6)
    art(L, "cloud", 220, 110, cloud, "a cloud that drifts over the valley")
    art(L, "fern", 156, 104, fern, "a fern that shakes a little", m=6)
    art(L, "puff", 64, 64, lambda p: p.raw('<circle cx="32" cy="32" r="28" fill="#ffffff"/>'),
        "a round puff for smoke and dust particles (tinted by the particle colour)")
    art(L, "leaf", 40, 32, lambda p: p.raw('<path d="M4 28 Q8 4 36 4 Q34 30 4 28 Z" fill="#ffffff"/>'),
        "a leaf for falling-leaf particles (tinted by the particle colour)")
    art(L, "shell", 36, 32, lambda p: p.raw('<path d="M4 28 L8 8 L16 16 L22 4 L32 26 Z" fill="#ffffff"/>'),
        "a bit of eggshell for the hatching burst (tinted by the particle colour)")
    art(L, "heart", 40, 36, lambda p: p.raw('<path d="M20 34 C4 22 2 14 4 9 C6 3 16 1 20 10 C24 1 34 3 36 9 C38 14 36 22 20 34 Z" fill="#ffffff"/>'),
        "a little heart for the baby's burst (tinted by the particle colour)")
    art(L, "petal", 28, 20, lambda p: p.raw('<ellipse cx="14" cy="10" rx="12" ry="7" fill="#ffffff"/>'),
        "a petal blown off by the sneeze (tinted by the particle colour)")
    write(L, "back.svg", back_svg(draw(back, "art"), "the dinosaur valley"))
    write(L, "card.svg", card_svg(card, "the dinosaur valley on its level card"))


if __name__ == "__main__":
    main()

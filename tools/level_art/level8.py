# SPDX-License-Identifier: GPL-3.0-or-later
"""Level 8, the forest camp at dusk: a clearing with a tent and a campfire under a big old tree,
and the first stars coming out over it."""
from common import *

L = "level8"

BEAR = "#8c5a3c"
FOX = "#ff922b"
OWL = "#748ffc"
SQUIRREL = "#adb5bd"
DEER = "#c0855a"
SPIKES = "#a9714b"
CREAM = "#fff4e6"
TAN = "#f3d9a4"


def closed_eye(p, cx, cy, r=7):
    """A happy shut eye: one ink arch (blinks and sleepy faces)."""
    p.raw(stroke(f"M{cx - r} {cy} Q{cx} {cy - r * 1.2:.1f} {cx + r} {cy}", INK, 5))


def bear(p):
    # sitting, front on, with a guitar across its tummy
    p.circle(58, 40, 24, BEAR)
    p.circle(182, 40, 24, BEAR)
    p.raw(f'<circle cx="58" cy="40" r="12" fill="{TAN}"/><circle cx="182" cy="40" r="12" fill="{TAN}"/>')
    p.ellipse(120, 166, 84, 68, BEAR)
    p.ellipse(120, 176, 52, 46, TAN, width=0, outline=False)
    p.ellipse(66, 222, 32, 18, BEAR)
    p.ellipse(174, 222, 32, 18, BEAR)
    p.raw(f'<ellipse cx="66" cy="224" rx="16" ry="9" fill="{TAN}"/><ellipse cx="174" cy="224" rx="16" ry="9" fill="{TAN}"/>')
    # the guitar: neck up to the right, body on the lap
    p.path("M146 150 L214 88 L228 102 L160 164 Z", "#c0855a", width=6)
    p.path("M210 80 L230 62 L246 78 L226 96 Z", "#6b4226", width=6)
    p.blob([(104, 186, 36), (138, 162, 28)], "#ff6b6b", width=6)
    p.raw(f'<circle cx="118" cy="176" r="11" fill="{INK}"/>')
    p.raw(stroke("M96 196 L222 82 M102 202 L228 88", "#fff3bf", 3))
    p.raw(f'<rect x="84" y="196" width="26" height="9" rx="4" fill="{INK}" transform="rotate(-42 97 200)"/>')
    p.glint(92, 172, 9, 5, opacity=0.5)
    # paws: one on the neck, one strumming
    p.ellipse(200, 112, 20, 15, BEAR, rot=-30)
    p.ellipse(80, 168, 22, 17, BEAR, rot=20)
    # head
    p.ellipse(120, 80, 66, 56, BEAR)
    p.glint(90, 50, 16, 8, opacity=0.3)
    p.ellipse(120, 102, 30, 22, TAN, width=5)
    p.raw(f'<ellipse cx="120" cy="92" rx="11" ry="8" fill="{INK}"/>')
    p.raw(stroke("M120 100 V108", INK, 5))
    p.smile(120, 108, 13, 9, width=5)
    p.eye(96, 70, 8)
    p.eye(144, 70, 8)
    p.cheek(78, 96, 8)
    p.cheek(162, 96, 8)


def fox(p):
    # sitting, turned a little to the right; the bushy tail curls round on the left
    p.path("M92 150 C30 170 -6 120 16 70 C30 40 64 50 58 84 C54 110 76 128 104 126 Z", FOX)
    p.path("M16 70 C30 40 64 50 58 84 C44 74 30 72 16 70 Z", CREAM, width=6)
    p.ellipse(122, 122, 50, 44, FOX)
    p.ellipse(134, 130, 24, 30, CREAM, width=5)
    p.ellipse(106, 160, 16, 10, "#6b4226", width=5)
    p.ellipse(148, 160, 16, 10, "#6b4226", width=5)
    # ears with dark tips
    p.path("M112 50 L104 2 L142 30 Z", FOX, width=6)
    p.path("M170 30 L198 4 L196 54 Z", FOX, width=6)
    p.raw(f'<path d="M108 22 L105 6 L118 16 Z M190 20 L196 8 L195 26 Z" fill="#6b4226"/>')
    p.path("M104 52 C104 26 190 22 200 56 C204 70 196 80 186 86 L152 106 L118 86 C108 78 104 66 104 52 Z", FOX)
    p.raw(f'<path d="M118 86 C126 76 140 76 152 90 C164 76 178 76 186 86 L152 106 Z" fill="{CREAM}"/>')
    p.raw(f'<ellipse cx="152" cy="102" rx="9" ry="7" fill="{INK}"/>')
    p.glint(128, 44, 14, 7, opacity=0.35)
    p.eye(132, 62, 7)
    p.eye(172, 62, 7)
    p.raw(stroke("M144 110 Q152 116 160 110", INK, 4))
    p.cheek(120, 78, 6)
    p.cheek(188, 74, 6)


def owl(p, look="open"):
    p.group("translate(20 0)", lambda q: owl_body(q, look))


def owl_body(p, look):
    # wings: folded at the sides, or spread wide for a flap
    if look == "flap":
        p.path("M46 92 C22 84 0 70 -16 52 C-18 70 -12 84 -4 92 C-14 96 -14 108 -6 112 C-10 122 -4 132 6 130 "
               "C18 136 32 136 44 132 Z", "#5c7cfa", width=6)
        p.path("M124 92 C148 84 170 70 186 52 C188 70 182 84 174 92 C184 96 184 108 176 112 C180 122 174 132 164 130 "
               "C152 136 138 136 126 132 Z", "#5c7cfa", width=6)
        p.raw(stroke("M-4 92 C14 96 28 98 44 100 M6 130 C20 122 32 118 44 116", "#4263eb", 4)
              + stroke("M174 92 C156 96 142 98 126 100 M164 130 C150 122 138 118 126 116", "#4263eb", 4))
    # ear tufts
    p.path("M40 40 L30 4 L66 26 Z", OWL, width=6)
    p.path("M130 40 L140 4 L104 26 Z", OWL, width=6)
    p.ellipse(85, 98, 60, 70, OWL)
    p.ellipse(85, 124, 38, 40, "#d0ebff", width=5)
    for (x, y) in ((72, 112), (98, 112), (85, 128), (72, 144), (98, 144)):
        p.raw(stroke(f"M{x - 6} {y} q6 6 12 0", "#748ffc", 4))
    if look != "flap":
        p.path("M32 84 C18 110 24 144 46 156 C52 130 50 104 40 84 Z", "#5c7cfa", width=6)
        p.path("M138 84 C152 110 146 144 124 156 C118 130 120 104 130 84 Z", "#5c7cfa", width=6)
    p.glint(56, 52, 12, 7, opacity=0.4)
    # the big round eyes
    p.circle(60, 66, 24, WHITE, width=5)
    p.circle(110, 66, 24, WHITE, width=5)
    if look == "blink":
        closed_eye(p, 60, 70, 12)
        closed_eye(p, 110, 70, 12)
    else:
        p.eye(62, 68, 11)
        p.eye(108, 68, 11)
    p.path("M78 84 L92 84 L85 100 Z", "#ffa94d", width=5)
    p.cheek(40, 92, 6)
    p.cheek(130, 92, 6)
    # feet holding the branch
    for x in (68, 102):
        p.path(f"M{x - 12} 164 q12 16 24 0 Z", "#ffa94d", width=5)


def squirrel(p):
    # sitting up, facing left; the big tail curls up behind
    p.path("M118 160 C170 150 168 80 140 54 C120 34 104 46 112 66 C132 90 128 120 100 136 Z", SQUIRREL)
    p.raw(stroke("M128 70 C146 90 148 120 128 142", "#ced4da", 8))
    p.ellipse(88, 126, 38, 44, SQUIRREL)
    p.ellipse(78, 132, 22, 30, CREAM, width=5)
    p.ellipse(70, 168, 18, 9, SQUIRREL, width=5)
    p.ellipse(104, 168, 18, 9, SQUIRREL, width=5)
    # ears
    p.path("M52 30 L50 4 L70 22 Z", SQUIRREL, width=6)
    p.path("M84 26 L96 2 L102 30 Z", SQUIRREL, width=6)
    p.raw('<path d="M55 24 L54 12 L63 21 Z M89 22 L95 11 L97 25 Z" fill="#ffc9d6"/>')
    p.ellipse(70, 54, 40, 34, SQUIRREL)
    p.ellipse(48, 66, 18, 13, CREAM, width=0, outline=False)
    p.raw(f'<ellipse cx="34" cy="62" rx="6" ry="5" fill="{INK}"/>')
    p.raw(f'<path d="M40 74 q6 5 12 0" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    p.raw(f'<rect x="42" y="76" width="8" height="8" rx="2" fill="#ffffff" stroke="{INK}" stroke-width="2.5"/>')
    p.glint(74, 34, 12, 6, opacity=0.5)
    p.eye(58, 48, 7)
    p.eye(84, 48, 6)
    p.cheek(66, 68, 6)
    # little front paws held up
    p.ellipse(52, 108, 10, 8, SQUIRREL, width=5)
    p.ellipse(70, 112, 10, 8, SQUIRREL, width=5)


def spikes_path(cx, cy, r0, r1, a0, a1, n):
    pts = []
    for k in range(n * 2 + 1):
        a = math.radians(a0 + (a1 - a0) * k / (n * 2))
        r = r1 if k % 2 else r0
        pts.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return pts


def hedgehog(p):
    # side view, snout to the right; a hump of spikes over the back
    pts = spikes_path(84, 104, 56, 80, 170, 330, 9)
    p.path("M" + " L".join(pts) + " Q120 120 84 124 Q40 124 26 100 Z", SPIKES, width=6)
    p.raw(stroke("M46 70 l-10 -12 M70 56 l-4 -16 M96 54 l4 -16 M118 64 l10 -12", "#6b4226", 5))
    p.path("M112 74 C150 70 170 92 178 104 C170 114 150 122 120 124 Q100 116 104 96 Z", "#fff3d6")
    p.raw(f'<circle cx="178" cy="104" r="8" fill="{INK}"/>')
    p.ellipse(84, 112, 56, 18, "#fff3d6", width=0, outline=False)
    p.ellipse(56, 126, 14, 8, "#c0855a", width=5)
    p.ellipse(110, 126, 14, 8, "#c0855a", width=5)
    p.eye(142, 92, 7)
    p.smile(156, 108, 10, 7, width=4)
    p.cheek(136, 108, 6)
    p.raw(f'<ellipse cx="120" cy="72" rx="9" ry="7" fill="#ffc9d6" stroke="{INK}" stroke-width="4"/>')


def hedgehog_ball(p):
    back_row = spikes_path(65, 65, 42, 58, 11.25, 371.25, 16)
    p.path("M" + " L".join(back_row[:-1]) + " Z", "#8c5a3c", width=6)
    front = spikes_path(65, 65, 44, 62, 0, 360, 16)
    p.path("M" + " L".join(front[:-1]) + " Z", SPIKES, width=6)
    p.raw(stroke("M40 46 l-8 -8 M60 36 l-2 -11 M82 40 l7 -9 M36 70 l-11 2 M52 58 l-6 -6 M72 54 l4 -8", "#6b4226", 5))
    p.glint(46, 42, 10, 6, opacity=0.45)
    p.ellipse(84, 84, 22, 17, "#fff3d6", width=5)
    closed_eye(p, 80, 80, 6)
    p.raw(f'<circle cx="102" cy="88" r="5" fill="{INK}"/>')
    p.cheek(84, 92, 5)


def deer(p):
    # standing, facing left: a young deer with spots and small antlers
    for (x, c) in ((62, "#a9714b"), (150, "#a9714b"), (84, DEER), (170, DEER)):
        p.rect(x, 160, 18, 76, c, rx=8, width=6)
        p.raw(f'<rect x="{x + 2}" y="224" width="14" height="10" rx="4" fill="{INK}"/>')
    p.path("M176 120 q24 -10 20 12 q-8 6 -20 0 Z", CREAM, width=6)
    p.ellipse(120, 146, 70, 40, DEER)
    p.ellipse(120, 166, 46, 16, CREAM, width=0, outline=False)
    for (x, y) in ((104, 128), (130, 122), (154, 134), (118, 146), (142, 150)):
        p.raw(f'<ellipse cx="{x}" cy="{y}" rx="6" ry="5" fill="{CREAM}"/>')
    # neck and head
    p.path("M56 140 C50 110 48 90 52 72 L88 76 C88 100 92 118 100 132 Z", DEER)
    p.raw(f'<path d="M62 136 C58 116 58 98 62 84 L76 86 C76 104 78 120 84 134 Z" fill="{CREAM}"/>')
    # antlers, then ears
    p.line("M58 34 L50 6 M54 20 L40 12 M82 34 L92 6 M88 20 L104 14", width=7, color="#6b4226")
    p.ellipse(30, 50, 20, 10, DEER, rot=-20, width=6)
    p.ellipse(106, 46, 20, 10, DEER, rot=20, width=6)
    p.raw('<ellipse cx="30" cy="50" rx="11" ry="5" fill="#ffc9d6" transform="rotate(-20 30 50)"/>'
          '<ellipse cx="106" cy="46" rx="11" ry="5" fill="#ffc9d6" transform="rotate(20 106 46)"/>')
    p.ellipse(68, 66, 32, 28, DEER)
    p.ellipse(50, 82, 20, 15, CREAM, width=5)
    p.raw(f'<ellipse cx="40" cy="80" rx="7" ry="6" fill="{INK}"/>')
    p.glint(76, 50, 10, 5, opacity=0.4)
    p.eye(60, 60, 7)
    p.eye(84, 60, 6)
    p.raw(stroke("M44 92 q8 5 14 -1", INK, 4))
    p.cheek(74, 80, 6)


TENT_OUT = "M20 224 Q80 130 148 26 Q152 20 156 26 Q222 130 284 224 Z"


def tent(p, open_=False):
    p.line("M152 26 L152 2", width=7, color="#6b4226")
    p.path("M152 4 L186 14 L152 24 Z", "#ffd43b", width=5)
    p.path(TENT_OUT, "#ff6b6b", width=8)
    p.raw(stroke("M152 30 Q110 130 62 218", "#e03131", 6) + stroke("M152 30 Q194 130 242 218", "#e03131", 6))
    if open_:
        p.raw(f'<path d="M152 60 Q124 150 108 224 H196 Q180 150 152 60 Z" fill="#4a4060" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
              f'<path d="M152 60 Q126 150 108 224 Q100 150 126 120 Z" fill="#fff3d6" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
              f'<path d="M152 60 Q178 150 196 224 Q204 150 178 120 Z" fill="#fff3d6" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    else:
        p.raw(f'<path d="M152 60 Q124 150 108 224 H196 Q180 150 152 60 Z" fill="#fff3d6" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
              + stroke("M152 66 V220", "#e0b85c", 5)
              + f'<circle cx="152" cy="150" r="7" fill="#ffd43b" stroke="{INK}" stroke-width="4"/>')
    p.glint(118, 110, 10, 34, rot=30, opacity=0.35)
    # pegs and ropes
    p.line("M20 224 L2 232 M284 224 L302 232", width=6, color="#6b4226")


def bunny(p):
    p.ellipse(40, 30, 13, 30, WHITE, rot=-10)
    p.ellipse(76, 30, 13, 30, WHITE, rot=10)
    p.raw('<ellipse cx="40" cy="32" rx="6" ry="20" fill="#ffb3c6" transform="rotate(-10 40 32)"/>'
          '<ellipse cx="76" cy="32" rx="6" ry="20" fill="#ffb3c6" transform="rotate(10 76 32)"/>')
    p.ellipse(58, 104, 36, 30, WHITE)
    p.ellipse(38, 128, 16, 9, WHITE, width=5)
    p.ellipse(78, 128, 16, 9, WHITE, width=5)
    p.ellipse(58, 70, 34, 28, WHITE)
    p.raw(f'<path d="M54 76 h8 l-4 5 Z" fill="#ff8fab" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    p.raw(stroke("M58 81 q-5 6 -10 3 M58 81 q5 6 10 3", INK, 4))
    p.raw(f'<rect x="54" y="84" width="8" height="7" rx="2" fill="#ffffff" stroke="{INK}" stroke-width="2.5"/>')
    p.eye(46, 66, 6)
    p.eye(70, 66, 6)
    p.cheek(36, 80, 6)
    p.cheek(80, 80, 6)
    p.ellipse(58, 108, 18, 14, "#fff4e6", width=0, outline=False)


def campfire(p, flames=True, logs=True):
    if flames:
        p.path("M90 6 C120 40 150 64 146 104 C142 136 120 150 90 150 C60 150 38 136 34 104 C30 74 56 70 62 40 "
               "C74 58 80 60 84 46 C86 30 84 18 90 6 Z", "#ff922b")
        p.raw('<path d="M92 44 C112 70 130 92 124 116 C118 138 104 146 90 146 C72 146 58 136 56 118 C54 98 70 96 74 78 '
              'C82 88 88 86 90 76 C92 64 88 54 92 44 Z" fill="#ffd43b"/>'
              '<path d="M90 90 C104 106 110 118 106 130 C102 142 96 146 90 146 C80 146 74 140 74 130 C74 118 86 112 90 90 Z" fill="#fff3bf"/>')
    if not logs:
        return
    # two crossed logs
    p.rect(16, 128, 150, 26, "#a9714b", rx=12, extra=dict(transform="rotate(14 90 141)"))
    p.rect(16, 128, 150, 26, "#c0855a", rx=12, extra=dict(transform="rotate(-14 90 141)"))
    p.raw(f'<circle cx="28" cy="126" r="7" fill="#f3d9a4" stroke="{INK}" stroke-width="4"/>'
          f'<circle cx="154" cy="126" r="7" fill="#f3d9a4" stroke="{INK}" stroke-width="4"/>')


def mushrooms(p):
    for (x, y, s, c) in ((44, 44, 1.0, "#ff6b6b"), (104, 62, 0.8, "#ff922b")):
        w, h = 40 * s, 26 * s
        p.rect(x - 12 * s, y, 24 * s, 50 * s, "#fff4e6", rx=10 * s, width=6)
        p.path(f"M{x - w:.1f} {y + 6:.1f} Q{x - w:.1f} {y - h * 1.6:.1f} {x:.1f} {y - h * 1.6:.1f} "
               f"Q{x + w:.1f} {y - h * 1.6:.1f} {x + w:.1f} {y + 6:.1f} Z", c, width=6)
        for (dx, dy, r) in ((-18, -14, 6), (4, -24, 7), (20, -8, 5), (-4, -4, 4)):
            p.raw(f'<circle cx="{x + dx * s:.1f}" cy="{y + dy * s:.1f}" r="{r * s:.1f}" fill="#ffffff"/>')
        p.eye(x - 8 * s, y + 20 * s, 4.5 * s)
        p.eye(x + 8 * s, y + 20 * s, 4.5 * s)
        p.smile(x, y + 30 * s, 6 * s, 4 * s, width=4)
    p.path("M10 100 Q30 84 50 100 Q70 88 90 100 Q112 86 140 100 Z", "#51cf66", width=6)


def acorn(p):
    p.path("M25 24 C44 24 48 40 42 50 C38 58 30 62 25 62 C20 62 12 58 8 50 C2 40 6 24 25 24 Z", "#c0855a", width=5)
    p.path("M4 26 Q25 4 46 26 Q25 32 4 26 Z", "#6b4226", width=5)
    p.raw(stroke("M25 10 q2 -6 6 -8", INK, 4))
    p.glint(16, 38, 4, 7, opacity=0.5)


def fern(p):
    for (a, l) in ((-50, 70), (-20, 84), (10, 86), (40, 74), (-80, 54), (70, 56)):
        x2 = 80 + l * math.sin(math.radians(a))
        y2 = 100 - l * math.cos(math.radians(a))
        cx = 80 + l * 0.5 * math.sin(math.radians(a - 18))
        cy = 100 - l * 0.5 * math.cos(math.radians(a - 18))
        p.raw(f'<path d="M80 100 Q{cx:.1f} {cy:.1f} {x2:.1f} {y2:.1f}" fill="none" stroke="#2f9e44" stroke-width="16" stroke-linecap="round"/>')
        p.raw(f'<path d="M80 100 Q{cx:.1f} {cy:.1f} {x2:.1f} {y2:.1f}" fill="none" stroke="#51cf66" stroke-width="9" stroke-linecap="round"/>')


def note(p):
    # white inside an ink rim: the particle colour tints the white, the rim keeps it readable
    for (c, w) in ((INK, 14), ("#ffffff", 6)):
        p.raw(f'<path d="M26 40 V8 Q40 10 44 24" fill="none" stroke="{c}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"/>')
    p.raw(f'<ellipse cx="17" cy="41" rx="13" ry="10" fill="#ffffff" stroke="{INK}" stroke-width="5" transform="rotate(-20 17 41)"/>')
    p.raw(f'<path d="M26 40 V12" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>')


def leaf(p):
    p.raw(f'<path d="M5 31 Q7 7 35 5 Q35 31 5 31 Z" fill="#ffffff" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
          f'<path d="M8 28 L28 10" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')


OWLET_W, OWLET_H = 84, 86
OWL_HOLLOW = (1068, 236)   # the middle of the tree's hollow, in box pixels of the background


def owlet(p):
    """The owl's fluffy baby, who lives in the hollow of the old tree: big eyes, a tuft of down."""
    p.out.append('<g transform="scale(1.2)">')
    owlet_small(p)
    p.out.append('</g>')


def owlet_small(p):
    p.path("M16 22 L14 6 L28 14 Z", "#b197fc", width=5)
    p.path("M54 22 L56 6 L42 14 Z", "#b197fc", width=5)
    p.blob([(35, 42, 28)], "#e5dbff", width=3)
    p.ellipse(35, 54, 16, 14, "#ffffff", width=4)
    p.path("M10 40 C4 52 8 62 16 66 C18 56 16 46 12 40 Z", "#b197fc", width=4)
    p.path("M60 40 C66 52 62 62 54 66 C52 56 54 46 58 40 Z", "#b197fc", width=4)
    p.raw(stroke("M31 12 q4 -8 8 0", "#e5dbff", 4))
    p.circle(24, 34, 11, WHITE, width=4)
    p.circle(46, 34, 11, WHITE, width=4)
    p.eye(25, 35, 6)
    p.eye(45, 35, 6)
    p.path("M31 42 H39 L35 50 Z", "#ffa94d", width=4)
    p.cheek(14, 46, 4)
    p.cheek(56, 46, 4)
    p.glint(22, 20, 7, 4, opacity=0.6)


def feather(p):
    """A wisp of down the owlet shakes off (tinted by the particle colour)."""
    p.raw('<path d="M6 30 Q4 14 18 4 Q28 12 24 24 Q18 32 6 30 Z" fill="#ffffff"/>'
          '<path d="M6 30 L20 10" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity="0.6"/>')


def firefly(p):
    """A firefly with its glowing tail, out over the clearing at dusk."""
    p.raw('<circle cx="30" cy="38" r="16" fill="#fff3bf" opacity="0.45"/>')
    p.raw(f'<ellipse cx="22" cy="14" rx="12" ry="8" fill="#e7f5ff" opacity="0.9" stroke="{INK}" stroke-width="3" transform="rotate(-25 22 14)"/>'
          f'<ellipse cx="40" cy="14" rx="12" ry="8" fill="#e7f5ff" opacity="0.9" stroke="{INK}" stroke-width="3" transform="rotate(25 40 14)"/>'
          f'<ellipse cx="31" cy="24" rx="7" ry="10" fill="#5c4d7d" stroke="{INK}" stroke-width="3"/>'
          f'<circle cx="31" cy="37" r="7" fill="#ffe066" stroke="{INK}" stroke-width="3"/>')


def pine(cx, base, h, w, c1, c2, outline=True):
    """A fir tree of three tiers; far ones have no outline."""
    s = f' stroke="{INK}" stroke-width="7" stroke-linejoin="round"' if outline else ""
    out = []
    if outline:
        out.append(f'<rect x="{cx - w * 0.08:.0f}" y="{base - h * 0.16:.0f}" width="{w * 0.16:.0f}" height="{h * 0.18:.0f}" '
                   f'fill="#6b4226"{s}/>')
    for k in range(3):
        top = base - h + k * h * 0.24
        bot = base - h * 0.12 - (2 - k) * h * 0.22
        ww = w * (0.55 + 0.22 * k)
        out.append(f'<path d="M{cx:.0f} {top:.0f} L{cx + ww / 2:.0f} {bot:.0f} Q{cx:.0f} {bot + 14:.0f} {cx - ww / 2:.0f} {bot:.0f} Z" '
                   f'fill="{c1 if k % 2 == 0 else c2}"{s}/>')
    return "".join(out)


# The dusk sky: deep blue overhead, lilac, and a warm glow low down behind the firs.
DUSK = (("0", "#4c6ef5"), ("0.5", "#9775fa"), ("0.85", "#e599f7"), ("1", "#ffd8a8"))


def star(x, y, r):
    """One of the first stars of the evening: a soft four-pointed twinkle."""
    return (f'<path d="M{x} {y - r * 2} Q{x + r * 0.3:.1f} {y - r * 0.3:.1f} {x + r * 2} {y} Q{x + r * 0.3:.1f} {y + r * 0.3:.1f} '
            f'{x} {y + r * 2} Q{x - r * 0.3:.1f} {y + r * 0.3:.1f} {x - r * 2} {y} Q{x - r * 0.3:.1f} {y - r * 0.3:.1f} {x} {y - r * 2} Z" '
            f'fill="#fff3bf" opacity="0.85"/>')


def back(p):
    p.raw(sky(y2=420, ident="dusk", stops=DUSK))
    for (x, y, r) in ((-180, -90, 7), (-60, 30, 5), (60, -60, 6), (170, 150, 4), (300, -20, 6), (430, 60, 5),
                      (560, -80, 7), (620, 120, 4), (760, -30, 5), (860, 60, 6), (1180, -100, 6), (1440, 40, 6),
                      (1330, -80, 5), (-120, 180, 4), (700, 10, 4), (940, -90, 5)):
        p.raw(star(x, y, r))
    # far hills and two rows of far firs, without outlines
    p.raw(f'<path d="M{LEFT} 290 Q100 220 360 270 T820 250 T1280 240 T{RIGHT} 250 V720 H{LEFT} Z" fill="#b2f2bb"/>')
    for k, x in enumerate(range(LEFT - 20, RIGHT + 60, 74)):
        h = 150 + (k * 37) % 60
        p.raw(pine(x, 330, h, 96, "#8ce99a", "#8ce99a", outline=False))
    for k, x in enumerate(range(LEFT + 10, RIGHT + 60, 96)):
        h = 140 + (k * 53) % 70
        p.raw(pine(x, 360, h, 110, "#69db7c", "#69db7c", outline=False))
    # the meadow of the clearing
    p.raw(f'<path d="M{LEFT} 360 Q200 330 640 350 T{RIGHT} 340 V{BOTTOM} H{LEFT} Z" fill="#8ce99a"/>')
    p.raw(f'<path d="M{LEFT} 500 Q300 470 640 500 T{RIGHT} 490 V{BOTTOM} H{LEFT} Z" fill="#69db7c"/>')
    # near firs round the clearing (left behind the tent, and in the panel's strip)
    p.raw(pine(-120, 420, 380, 220, "#40c057", "#51cf66"))
    p.raw(pine(60, 380, 330, 190, "#51cf66", "#40c057"))
    p.raw(pine(250, 300, 250, 150, "#40c057", "#51cf66"))
    p.raw(pine(1420, 440, 400, 230, "#51cf66", "#40c057"))
    # the sandy path and the trodden ground round the fire
    p.raw(f'<path d="M560 {BOTTOM} C600 760 620 680 640 620 L720 620 C760 680 800 760 840 {BOTTOM} Z" fill="#f3d9a4" stroke="#e0b85c" stroke-width="6"/>')
    p.raw(f'<ellipse cx="676" cy="510" rx="250" ry="78" fill="#f3d9a4" stroke="#e0b85c" stroke-width="6"/>')
    p.raw('<path d="M600 620 h200" stroke="#f3d9a4" stroke-width="16"/>')
    # the stones round the fire
    for (x, y, r) in ((592, 528, 18), (618, 546, 16), (650, 556, 18), (688, 558, 17), (724, 552, 18),
                      (754, 538, 16), (770, 520, 15), (584, 510, 14)):
        p.raw(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.75:.0f}" fill="#ced4da" stroke="{INK}" stroke-width="6"/>')
    # the bear's log seat
    p.raw(f'<rect x="370" y="566" width="230" height="50" rx="24" fill="#a9714b" stroke="{INK}" stroke-width="7"/>'
          f'<ellipse cx="590" cy="591" rx="16" ry="24" fill="#f3d9a4" stroke="{INK}" stroke-width="6"/>'
          f'<ellipse cx="590" cy="591" rx="7" ry="12" fill="none" stroke="#c0855a" stroke-width="4"/>'
          + stroke("M400 582 h60 M470 600 h70", "#8c5a3c", 5))
    # the fox's pile of autumn leaves
    for k, (dx, dy, c) in enumerate(((-90, 6, "#ff922b"), (-54, -8, "#ffd43b"), (-20, 4, "#ff6b6b"), (20, -10, "#ffa94d"),
                                     (56, 4, "#ffd43b"), (90, -2, "#ff922b"), (-64, 20, "#ff6b6b"), (40, 22, "#ff922b"),
                                     (0, 20, "#ffd43b"))):
        x, y = 892 + dx, 600 + dy
        p.raw(f'<path d="M{x - 22} {y} Q{x - 20} {y - 20} {x + 4} {y - 20} Q{x + 22} {y - 4} {x + 20} {y + 10} Q{x - 4} {y + 14} {x - 22} {y} Z" '
              f'fill="{c}" stroke="{INK}" stroke-width="5" stroke-linejoin="round" transform="rotate({k * 40} {x} {y})"/>')
    # branch on the left for the owl, branch on the right for the squirrel
    p.raw(f'<path d="M1060 190 Q960 196 870 214 Q860 220 870 230 Q960 226 1060 224 Z" fill="#a9714b" stroke="{INK}" '
          f'stroke-width="7" stroke-linejoin="round"/>'
          f'<path d="M884 220 q-20 -14 -18 -36 q14 6 20 28" fill="#51cf66" stroke="{INK}" stroke-width="5"/>')
    p.raw(f'<path d="M1076 300 Q1200 306 {RIGHT + 20} 298 V334 Q1200 340 1076 336 Z" fill="#a9714b" stroke="{INK}" '
          f'stroke-width="7" stroke-linejoin="round"/>')
    # the big old tree: roots, trunk, two branches, and its crown over the top
    p.raw(f'<path d="M1012 452 Q1040 430 1034 380 L1030 {TOP} H1104 L1098 380 Q1094 430 1126 452 Q1068 466 1012 452 Z" '
          f'fill="#a9714b" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
          + stroke("M1060 420 q-8 -40 4 -80 M1080 300 q6 -40 -4 -90 M1052 170 q-6 -40 6 -80", "#8c5a3c", 6))
    # the hollow the owls live in (the owlet in it is an object)
    p.raw(f'<ellipse cx="{OWL_HOLLOW[0]}" cy="{OWL_HOLLOW[1]}" rx="31" ry="42" fill="#3b2f4f" stroke="{INK}" stroke-width="6"/>'
          f'<path d="M{OWL_HOLLOW[0] - 24} {OWL_HOLLOW[1] + 28} q24 16 48 0" fill="none" stroke="#8c5a3c" stroke-width="5" stroke-linecap="round"/>')
    crown = [(1000, -40, 110), (1120, -10, 120), (1250, -50, 120), (1380, 10, 130), (1500, -40, 120),
             (1200, 70, 80), (1320, 110, 90), (1450, 120, 90), (900, -80, 90)]
    for (x, y, r) in crown:
        p.raw(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#40c057" stroke="{INK}" stroke-width="14"/>')
    for (x, y, r) in crown:
        p.raw(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#40c057"/>')
    for (x, y, r) in ((1060, -60, 50), (1300, 40, 40), (1430, 70, 36), (1180, 30, 30)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#51cf66"/>')
    # flowers and little grass tufts in the meadow
    for (x, y, c) in ((140, 520, "#ffffff"), (300, 680, "#ffd43b"), (880, 690, "#ff8fab"), (1200, 560, "#ffffff"),
                      (1000, 700, "#ffd43b"), (470, 700, "#ff8fab"), (180, 640, "#ffd43b"), (1240, 700, "#ff8fab"),
                      (-120, 600, "#ffffff"), (1420, 620, "#ffd43b"), (820, 420, "#ffffff"), (480, 420, "#ff8fab")):
        p.raw(f'<g transform="translate({x} {y})">'
              + "".join(f'<circle cx="{9 * math.cos(math.radians(a)):.1f}" cy="{9 * math.sin(math.radians(a)):.1f}" r="7" fill="{c}"/>'
                        for a in range(0, 360, 72))
              + '<circle r="5" fill="#ffa94d"/></g>')
    for (x, y) in ((60, 700), (380, 460), (760, 640), (1150, 650), (960, 460), (-180, 780), (1460, 800), (420, 790)):
        p.raw(stroke(f"M{x - 10} {y} l-6 -18 M{x} {y} v-22 M{x + 10} {y} l6 -18", "#40c057", 6))


def card(p):
    # the level's dusk, its glow low behind the hills, and a few of its stars
    st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for (o, c) in DUSK)
    p.raw(f'<defs><linearGradient id="card_dusk" gradientUnits="userSpaceOnUse" x1="0" y1="-20" x2="0" y2="72">{st}'
          '</linearGradient></defs><rect x="0" y="-20" width="200" height="170" fill="url(#card_dusk)"/>')
    for (x, y, r) in ((72, 12, 2.5), (98, 28, 2), (112, 8, 3), (150, 14, 2), (12, 6, 2), (186, 6, 2.5)):
        p.raw(star(x, y, r))
    p.raw('<path d="M6 70 Q60 58 110 68 T194 64 V150 H6 Z" fill="#69db7c"/>')
    p.raw('<path d="M6 40 L22 8 L38 40 Z M26 52 L44 14 L62 52 Z M160 48 L176 12 L194 48 Z" fill="#40c057"/>')
    p.raw('<g transform="translate(14 36) scale(0.3)">')
    tent(p)
    p.raw('</g>')
    p.raw('<g transform="translate(100 70) scale(0.32)">')
    campfire(p)
    p.raw('</g>')
    p.raw(f'<path d="M152 78 H194 V88 H152 a5 5 0 0 1 0 -10 Z" fill="#a9714b" stroke="{INK}" stroke-width="3"/>')
    p.raw('<g transform="translate(124 22) scale(0.32)">')
    owl(p)
    p.raw('</g>')
    p.raw('<g transform="translate(54 70) scale(0.24)">')
    bear(p)
    p.raw('</g>')


def main():
    piece(L, "bear", 250, 242, bear, "the bear with its guitar: a piece, then it strums and sways")
    piece(L, "fox", 210, 170, fox, "the fox: a piece, then it pounces into the leaves")
    piece(L, "owl", 210, 180, owl, "the owl on its branch: a piece, then it blinks, hoots and flaps")
    piece(L, "squirrel", 164, 178, squirrel, "the squirrel on its branch: a piece, then it fetches an acorn")
    piece(L, "hedgehog", 190, 136, hedgehog, "the hedgehog: a piece, then it rolls up and rolls")
    piece(L, "deer", 204, 240, deer, "the deer: a piece, then it prances")
    piece(L, "tent", 306, 234, tent, "the tent: a piece, then it opens and a bunny hops out")
    art(L, "owl_blink", 210, 180, lambda p: owl(p, "blink"), "the owl, eyes shut", m=8)
    art(L, "owl_flap", 210, 180, lambda p: owl(p, "flap"), "the owl, wings up", m=8)
    art(L, "hedgehog_ball", 130, 130, hedgehog_ball, "the hedgehog rolled into a ball", m=8)
    art(L, "tent_open", 306, 234, lambda p: tent(p, True), "the tent with its door open", m=8)
    art(L, "bunny", 116, 138, bunny, "the bunny that hops out of the tent", m=8)
    art(L, "campfire", 180, 160, campfire, "the campfire, for its card and the puzzle (its stones are in back.svg)", m=8)
    art(L, "flames", 180, 160, lambda p: campfire(p, logs=False), "the campfire's flames, which flare up from the logs", m=8)
    art(L, "logs", 180, 160, lambda p: campfire(p, flames=False), "the campfire's two crossed logs", m=8)
    art(L, "mushrooms", 150, 110, mushrooms, "two toadstools that bounce and puff", m=8)
    art(L, "acorn", 50, 64, acorn, "the acorn the squirrel fetches", m=4)
    art(L, "fern", 160, 110, fern, "a fern that shakes a little", m=4)
    art(L, "cloud", 220, 110, lambda p: cloud(p, fill="#e5dbff", belly="#fcc2d7"),
        "a soft evening cloud over the forest, lit pink from below")
    art(L, "firefly", 62, 56, firefly, "a firefly over the clearing at dusk")
    art(L, "owlet", OWLET_W, OWLET_H, owlet, "the owlet in the old tree's hollow: it pops out and hoots", m=4)
    art(L, "feather", 30, 34, feather, "a wisp of the owlet's down (tinted by the particle colour)")
    art(L, "note", 52, 56, note, "a music note for the guitar's particles (tinted by the particle colour)")
    art(L, "leaf", 40, 36, leaf, "a leaf for the leaf pile's particles (tinted by the particle colour)")
    write(L, "back.svg", back_svg(draw(back, "art"), "the forest camp"))
    write(L, "card.svg", card_svg(card, "the forest camp on its level card"))


if __name__ == "__main__":
    main()

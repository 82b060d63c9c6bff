# SPDX-License-Identifier: GPL-3.0-or-later
"""Level 5, the snowy north: an igloo, a snowman and a snowy fir on a snowfield under the
northern lights, a penguin on its hill, a polar bear by his fishing hole, a seal with her ball
and a husky pulling a sled along the track."""
from common import *

L = "level5"

SNOW = "#ffffff"
SNOW_SHADE = "#dbe9ff"
ICE = "#a5d8ff"
PENGUIN = "#4c5a8a"
HUSKY = "#8d99ae"


def ice_lines(p, d):
    """Soft blue lines drawn inside a snowy shape (block joints, fur, folds): art only."""
    p.raw(f'<path d="{d}" fill="none" stroke="#a5c8ee" stroke-width="5" stroke-linecap="round"/>')


def igloo(p):
    dome = "M14 182 C14 62 70 12 140 12 C210 12 266 62 266 182 Z"
    p.path(dome, "#f3f8ff", width=8)
    ice_lines(p, "M30 130 Q140 112 250 130 M22 164 H258 M48 90 Q140 70 232 90 M84 52 Q140 38 196 52 "
                 "M70 130 V164 M130 122 V164 M196 126 V164 M100 90 V126 M168 84 V124 M226 94 V128 "
                 "M60 92 V126 M120 54 V84 M172 52 V82")
    p.glint(78, 62, 14, 30, rot=30, opacity=0.8)
    # the entrance tunnel, where the chick comes out
    p.path("M148 182 V134 Q148 96 190 96 Q232 96 232 134 V182 Z", "#e7f1ff", width=7)
    ice_lines(p, "M150 140 H230")
    p.raw(f'<path d="M166 182 V142 Q166 116 190 116 Q214 116 214 142 V182 Z" fill="#4a4060" '
          f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    # a heap of snow along the foot
    p.path("M4 182 Q30 168 60 176 Q90 166 120 176 Q140 168 150 178 L232 178 Q250 166 276 182 Z",
           SNOW, width=6)


def hat(p):
    """The snowman's top hat, drawn in its own 90x60 box (the snowman wears it at 40, 0)."""
    p.rect(2, 44, 86, 14, "#4a4060", rx=7, width=6)
    p.path("M16 48 V8 Q16 2 22 2 H68 Q74 2 74 8 V48 Z", "#4a4060", width=6)
    p.raw('<rect x="17" y="30" width="56" height="10" fill="#ff6b6b"/>')
    p.raw('<circle cx="62" cy="35" r="6" fill="#ffd43b"/>')
    p.glint(28, 16, 4, 9, rot=0, opacity=0.35)


def snowman(p, with_hat=True):
    # stick arms behind the snow
    p.line("M46 148 L8 118 M22 129 L10 110 M22 129 L4 132", width=7, color="#a9714b")
    p.line("M124 148 L162 114 M148 126 L160 106 M148 126 L168 132", width=7, color="#a9714b")
    p.circle(85, 222, 62, SNOW)
    p.circle(85, 150, 46, SNOW)
    ice_lines(p, "M40 250 Q60 276 96 280 M50 176 Q62 192 80 194")
    p.circle(85, 86, 38, SNOW)
    p.glint(68, 70, 8, 14, rot=30, opacity=0.0)
    # the scarf, its end hanging down
    p.path("M48 116 Q85 132 122 116 L124 128 Q85 144 46 128 Z", "#ff6b6b", width=6)
    p.path("M102 130 L114 172 L96 174 L90 134 Z", "#ff6b6b", width=6)
    p.raw(f'<path d="M100 150 H112 M103 162 H114" stroke="#ffd43b" stroke-width="5" stroke-linecap="round"/>')
    for y in (156, 180, 214, 240):
        p.raw(f'<circle cx="{72 if y < 200 else 78}" cy="{y}" r="6" fill="{INK}"/>')
    p.eye(72, 80, 7)
    p.eye(98, 80, 7)
    p.raw(f'<path d="M84 90 L112 97 L84 99 Z" fill="#ff922b" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    p.smile(85, 104, 14, 9, width=5)
    p.cheek(62, 98, 6)
    p.cheek(108, 98, 6)
    if with_hat:
        p.group("translate(40 0)", hat)


def penguin(p):
    p.ellipse(26, 112, 16, 40, PENGUIN, rot=24, width=6)
    p.ellipse(124, 112, 16, 40, PENGUIN, rot=-24, width=6)
    p.ellipse(52, 190, 22, 9, "#ff922b", width=6)
    p.ellipse(98, 190, 22, 9, "#ff922b", width=6)
    p.ellipse(75, 106, 54, 82, PENGUIN)
    p.raw(f'<path d="M75 66 C52 50 34 62 38 92 C32 130 40 170 75 180 C110 170 118 130 112 92 '
          f'C116 62 98 50 75 66 Z" fill="#ffffff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    p.glint(48, 46, 8, 16, rot=30, opacity=0.35)
    p.eye(60, 70, 7)
    p.eye(90, 70, 7)
    p.raw(f'<path d="M64 84 Q75 78 86 84 L75 100 Z" fill="#ffa94d" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    p.cheek(50, 92, 7)
    p.cheek(100, 92, 7)
    p.raw('<ellipse cx="75" cy="140" rx="24" ry="30" fill="#e7f1ff"/>')


def bear(p):
    # the far legs, then the body, the near legs and the head (he looks to the right)
    p.rect(70, 130, 30, 56, "#eef3fb", rx=14, width=6)
    p.rect(170, 130, 30, 56, "#eef3fb", rx=14, width=6)
    p.circle(24, 100, 14, "#fffaf0", width=6)
    p.ellipse(124, 112, 104, 60, "#fffaf0")
    ice_lines(p, "M60 96 Q70 84 84 90 M120 78 Q130 68 144 74 M168 150 Q150 160 130 156")
    p.rect(40, 138, 34, 54, "#fffaf0", rx=15, width=6)
    p.rect(140, 138, 34, 54, "#fffaf0", rx=15, width=6)
    p.raw(f'<path d="M44 184 h26 M144 184 h26" stroke="#ced4da" stroke-width="5" stroke-linecap="round"/>')
    p.circle(200, 38, 14, "#fffaf0", width=6)
    p.raw('<circle cx="200" cy="38" r="6" fill="#ffb3c6"/>')
    p.circle(226, 74, 44, "#fffaf0")
    p.ellipse(256, 92, 26, 18, "#fff4e6", width=6)
    p.raw(f'<ellipse cx="276" cy="86" rx="8" ry="6" fill="{INK}"/>')
    p.glint(96, 72, 26, 10, rot=-10, opacity=0.7)
    p.eye(236, 64, 7)
    p.smile(256, 100, 10, 7, width=5)
    p.cheek(222, 92, 7)


def seal(p):
    body = ("M16 150 Q8 124 30 128 Q40 132 50 136 C90 98 130 96 168 100 C186 82 178 62 184 40 "
            "C190 18 236 14 244 42 C250 62 236 84 222 104 C230 130 226 156 200 160 Z")
    p.path("M30 128 L4 112 Q0 136 10 150 Z", "#9fb7d6", width=6)
    p.path("M36 150 L6 162 Q20 170 44 160 Z", "#9fb7d6", width=6)
    p.path(body, "#b8cbe4")
    p.raw(f'<path d="M120 158 C146 128 180 124 210 138 C216 150 212 158 200 160 H118 Z" fill="#dde8f6"/>')
    p.raw(f'<path d="{body}" fill="none" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    p.path("M150 132 Q160 160 132 166 Q128 150 150 132 Z", "#9fb7d6", width=6)
    for (x, y) in ((80, 120), (100, 110), (130, 108), (70, 138), (196, 120)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="4" fill="#9fb7d6"/>')
    p.glint(96, 116, 26, 8, rot=-14, opacity=0.6)
    p.ellipse(232, 52, 18, 13, "#dde8f6", width=5)
    p.raw(f'<ellipse cx="246" cy="46" rx="6" ry="5" fill="{INK}"/>')
    p.raw(f'<path d="M226 56 l-18 2 M226 60 l-16 8 M238 60 l12 8" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>')
    p.eye(208, 40, 8)
    p.smile(232, 64, 8, 5, width=4)
    p.cheek(200, 60, 7)


def ball(p):
    p.circle(36, 36, 32, "#ffffff")
    for (d, c) in (("M36 4 C20 14 16 58 36 68 C24 56 24 16 36 4 Z", "#ff6b6b"),
                   ("M36 4 C52 14 56 58 36 68 C48 56 48 16 36 4 Z", "#4dabf7"),
                   ("M8 22 C22 30 50 30 64 22 C50 40 22 40 8 22 Z", "#ffd43b")):
        p.raw(f'<path d="{d}" fill="{c}"/>')
    p.raw(f'<circle cx="36" cy="36" r="32" fill="none" stroke="{INK}" stroke-width="6"/>')
    p.glint(24, 22, 6, 10, opacity=0.6)


def husky(p):
    # curled tail over the back, legs, body, head with a white mask (he looks to the right)
    p.path("M140 68 C118 40 138 22 152 36 C144 42 146 56 156 66 Z", HUSKY, width=6)
    p.line("M150 104 L146 134 M208 104 L214 134", width=14, color=INK)
    p.line("M150 104 L146 134 M208 104 L214 134", width=6, color="#6c7689", detail=True)
    p.ellipse(180, 88, 42, 26, HUSKY)
    p.raw('<path d="M150 100 Q180 118 212 100 Q200 112 180 114 Q160 112 150 100 Z" fill="#ffffff"/>')
    p.line("M164 106 L160 138 M194 106 L198 138", width=14, color=INK)
    p.line("M164 106 L160 138 M194 106 L198 138", width=6, color=HUSKY, detail=True)
    p.path("M206 34 L212 6 L228 28 Z", HUSKY, width=6)
    p.path("M240 30 L256 6 L256 36 Z", HUSKY, width=6)
    p.raw('<path d="M212 26 L214 14 L222 24 Z M246 28 L252 16 L252 32 Z" fill="#ffb3c6"/>')
    p.circle(232, 56, 30, HUSKY)
    p.raw(f'<path d="M206 60 C206 44 220 40 232 52 C244 40 258 44 258 60 C258 80 240 86 232 86 C222 86 206 80 206 60 Z" fill="#ffffff"/>')
    p.ellipse(254, 70, 18, 12, "#ffffff", width=5)
    p.raw(f'<ellipse cx="268" cy="66" rx="6" ry="5" fill="{INK}"/>')
    p.raw(f'<path d="M248 80 q6 12 14 2" fill="#ff8fab" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    p.eye(222, 50, 6)
    p.eye(244, 48, 6)
    p.cheek(218, 68, 6)
    # the red harness
    p.raw(f'<path d="M196 66 Q204 90 200 112" fill="none" stroke="#e03131" stroke-width="7" stroke-linecap="round"/>')


def sled(p):
    """The husky and his sled: the sled behind (left), the dog pulling it (right)."""
    p.line("M108 110 Q130 100 170 96", width=5, color="#6b4226")
    # runners
    p.line("M8 140 H118 Q138 140 136 122", width=8, color="#6b4226")
    p.line("M34 118 V140 M92 118 V140", width=7, color="#6b4226")
    # the sled with a blanket and a present on it
    p.rect(10, 98, 112, 24, "#c0855a", rx=6)
    p.raw(f'<path d="M14 110 H118" stroke="#a9714b" stroke-width="5"/>')
    p.path("M20 100 Q26 72 60 74 Q96 72 104 100 Z", "#748ffc", width=6)
    p.raw('<path d="M34 90 Q62 80 92 92" fill="none" stroke="#ffd43b" stroke-width="6" stroke-linecap="round"/>')
    p.rect(48, 44, 34, 32, "#ff6b6b", rx=4, width=6)
    p.raw(f'<path d="M65 44 V76 M48 58 H82" stroke="#ffd43b" stroke-width="6"/>')
    p.raw(f'<path d="M65 44 q-12 -14 -18 -4 q4 6 18 4 q12 -14 18 -4 q-4 6 -18 4" fill="#ffd43b" stroke="{INK}" stroke-width="3"/>')
    husky(p)


def fir(p):
    """A snowy fir: three tiers of green, each with snow on its top, on a little trunk."""
    p.rect(76, 240, 28, 48, "#a9714b", rx=5, width=6)
    for (top, bot, half) in reversed([(2, 104, 52), (60, 170, 70), (120, 248, 88)]):
        p.path(f"M90 {top} L{90 + half} {bot} Q90 {bot + 14} {90 - half} {bot} Z", "#40c057")
        p.raw(f'<path d="M{90 - half * 0.55:.0f} {top + (bot - top) * 0.55:.0f} L90 {top + 4} '
              f'L{90 + half * 0.55:.0f} {top + (bot - top) * 0.55:.0f} Q{90 + half * 0.3:.0f} {top + (bot - top) * 0.7:.0f} '
              f'{90 + half * 0.15:.0f} {top + (bot - top) * 0.56:.0f} Q90 {top + (bot - top) * 0.72:.0f} '
              f'{90 - half * 0.2:.0f} {top + (bot - top) * 0.58:.0f} Q{90 - half * 0.35:.0f} {top + (bot - top) * 0.7:.0f} '
              f'{90 - half * 0.55:.0f} {top + (bot - top) * 0.55:.0f} Z" fill="#ffffff" stroke="{INK}" '
              f'stroke-width="5" stroke-linejoin="round"/>')
        p.raw(f'<path d="M{90 - half * 0.7:.0f} {bot - 8} q{half * 0.3:.0f} 8 {half * 0.6:.0f} 0" fill="none" '
              f'stroke="#2f9e44" stroke-width="5" stroke-linecap="round"/>')
    p.raw('<circle cx="46" cy="226" r="7" fill="#ff6b6b"/><circle cx="128" cy="200" r="7" fill="#ffd43b"/>'
          '<circle cx="70" cy="150" r="6" fill="#4dabf7"/><circle cx="112" cy="96" r="6" fill="#ff6b6b"/>')
    p.raw(f'<path d="M90 -4 l5 10 l11 1 l-8 8 l2 11 l-10 -5 l-10 5 l2 -11 l-8 -8 l11 -1 Z" fill="#ffd43b" '
          f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')


def ribbon(colours, seed, ident):
    """A curtain of the northern lights: a soft ribbon of light that waves along its foot,
    brightest there, fading out upwards and thinning to nothing at both ends, so that no edge
    shows anywhere."""
    base, edge, streak = colours
    w, h, pad = 320, 140, 12
    n = 24

    def foot(k, ph=0.0):
        x = pad + k * (w - 2 * pad) / n
        return x, 104 + 12 * math.sin(k * 0.55 + seed + ph)

    def tall(k, most):
        # the height of the curtain: none at the ends, most in the middle
        return most * math.sin(math.pi * k / n) ** 0.8

    def curtain(most, ph):
        low = [foot(k, ph) for k in range(n + 1)]
        high = [(x, y - tall(k, most) - 8 * math.sin(k * 0.8 + seed * 1.7)) for k, (x, y) in enumerate(low)]
        d = "M" + " L".join(f"{x:.0f} {y:.0f}" for (x, y) in high)
        d += " L" + " L".join(f"{x:.0f} {y + 4 * math.sin(math.pi * k / n):.0f}" for k, (x, y) in reversed(list(enumerate(low)))) + " Z"
        return d

    def draw_it(p):
        p.raw(f'<defs><linearGradient id="{ident}" gradientUnits="userSpaceOnUse" x1="0" y1="8" x2="0" y2="{h - 20}">'
              f'<stop offset="0" stop-color="{base}" stop-opacity="0"/>'
              f'<stop offset="0.55" stop-color="{base}" stop-opacity="0.35"/>'
              f'<stop offset="1" stop-color="{edge}" stop-opacity="0.85"/></linearGradient></defs>')
        # two folds of the curtain, one behind the other
        p.raw(f'<path d="{curtain(92, 0.0)}" fill="url(#{ident})"/>')
        p.raw(f'<path d="{curtain(62, 1.1)}" fill="url(#{ident})" opacity="0.8"/>')
        p.raw(f'<path d="{curtain(40, 2.3)}" fill="url(#{ident})" opacity="0.7"/>')
        # the bright foot: a glowing line whose middle is brightest, ends melting away
        for (k0, k1, op) in ((1, n - 1, 0.25), (3, n - 3, 0.45), (6, n - 6, 0.7)):
            d = "M" + " L".join(f"{foot(k)[0]:.0f} {foot(k)[1]:.0f}" for k in range(k0, k1 + 1))
            p.raw(f'<path d="{d}" fill="none" stroke="{streak}" stroke-width="7" stroke-linecap="round" '
                  f'stroke-linejoin="round" opacity="{op}"/>')
    return draw_it


RIBBONS = [("ribbon_green", ("#38d9a9", "#b2f2bb", "#c3fae8"), 0.0),
           ("ribbon_blue", ("#66d9e8", "#c5f6fa", "#e3fafc"), 2.0),
           ("ribbon_pink", ("#da77f2", "#fcc2d7", "#f3d9fa"), 4.1)]


def fish(p):
    p.path("M14 28 L0 10 L2 46 Z", "#ffa94d", width=5)
    p.ellipse(46, 28, 36, 22, "#ff922b", width=6)
    p.raw('<path d="M30 12 q12 -14 26 -2" fill="#ffa94d" stroke="#3b3355" stroke-width="4"/>')
    p.raw('<path d="M30 22 q-6 8 0 16 M42 18 q-7 10 0 22" fill="none" stroke="#ffd8a8" stroke-width="4" stroke-linecap="round"/>')
    p.glint(50, 18, 8, 4, rot=-10, opacity=0.5)
    p.eye(64, 22, 5)
    p.smile(68, 33, 8, 6, width=4)


def chick(p):
    p.ellipse(22, 76, 12, 6, "#ffa94d", width=5)
    p.ellipse(48, 76, 12, 6, "#ffa94d", width=5)
    p.ellipse(14, 50, 8, 18, "#adb5bd", rot=20, width=5)
    p.ellipse(56, 50, 8, 18, "#adb5bd", rot=-20, width=5)
    p.ellipse(35, 46, 28, 30, "#ced4da")
    p.raw(f'<path d="M35 28 C20 20 12 34 16 44 C16 60 24 70 35 70 C46 70 54 60 54 44 C58 34 50 20 35 28 Z" fill="#ffffff"/>')
    p.raw(f'<path d="M30 10 q4 -10 8 0 q4 -8 6 2" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    p.eye(27, 38, 5)
    p.eye(43, 38, 5)
    p.raw(f'<path d="M30 46 L40 46 L35 53 Z" fill="#ffa94d" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    p.cheek(20, 50, 5)
    p.cheek(50, 50, 5)


def flake(p, cx=20, cy=20, r=16, color="#ffffff", width=4):
    for k in range(3):
        a = math.radians(k * 60 + 90)
        dx, dy = r * math.cos(a), r * math.sin(a)
        p.raw(f'<path d="M{cx - dx:.1f} {cy - dy:.1f} L{cx + dx:.1f} {cy + dy:.1f}" stroke="{color}" '
              f'stroke-width="{width}" stroke-linecap="round"/>')
    for k in range(6):
        a = math.radians(k * 60 + 90)
        bx, by = cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a)
        for s in (-1, 1):
            b = a + s * math.radians(45)
            p.raw(f'<path d="M{bx:.1f} {by:.1f} l{r * 0.3 * math.cos(b):.1f} {r * 0.3 * math.sin(b):.1f}" '
                  f'stroke="{color}" stroke-width="{width * 0.75:.1f}" stroke-linecap="round"/>')


def flakes(p):
    for (x, y, r) in ((20, 24, 14), (80, 60, 10), (130, 20, 12), (170, 70, 9)):
        flake(p, x, y, r, "#ffffff", 3.5)


def snowball(p):
    p.raw('<circle cx="16" cy="16" r="14" fill="#ffffff"/>')


def tuft(p):
    """A tuft of frozen grass poking out of the snow."""
    for (x, lean) in ((30, -16), (46, -4), (60, 8), (74, 20)):
        p.line(f"M{x} 56 Q{x + lean * 0.3:.0f} 30 {x + lean} 8", width=6, color="#74b816")
    p.path("M4 60 Q20 44 52 50 Q84 42 100 60 Z", SNOW, width=6)


def back(p):
    p.raw(sky("#2b3d9c", "#c5d6ff", 330, "nightsky"))
    # stars across the whole sky, the bleed too
    import random
    rnd = random.Random(5)
    for _ in range(70):
        x, y = rnd.uniform(LEFT, RIGHT), rnd.uniform(TOP, 220)
        r = rnd.choice((2, 2.5, 3, 4))
        p.raw(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r}" fill="#ffffff" opacity="{rnd.uniform(0.5, 0.95):.2f}"/>')
    for (x, y) in ((90, 40), (560, 200), (1010, 40), (1240, 250), (-120, 160), (1400, 110), (300, 250)):
        p.raw(f'<path d="M{x} {y - 12} Q{x} {y} {x + 12} {y} Q{x} {y} {x} {y + 12} Q{x} {y} {x - 12} {y} '
              f'Q{x} {y} {x} {y - 12} Z" fill="#fff9db"/>')
    # far ice mountains, no outline
    p.raw(f'<path d="M{LEFT} 300 L-120 210 L-20 260 L90 170 L210 250 L330 190 L430 262 L560 200 L700 270 '
          f'L820 180 L930 250 L1040 200 L1160 270 L1260 190 L1380 240 L{RIGHT} 200 V340 H{LEFT} Z" fill="#d0dcff"/>')
    p.raw(f'<path d="M90 170 L60 196 L84 192 L100 206 L118 188 Z M330 190 L306 212 L330 208 L348 216 Z '
          f'M820 180 L790 208 L816 204 L836 214 L850 200 Z M1260 190 L1234 214 L1258 210 L1278 220 Z" fill="#ffffff"/>')
    p.raw(f'<path d="M{LEFT} 318 L-60 272 L60 300 L180 262 L320 304 L470 270 L610 306 L760 266 L900 300 '
          f'L1040 268 L1190 304 L1330 270 L{RIGHT} 290 V360 H{LEFT} Z" fill="#b8c8f5"/>')
    # the snowfield, far to near
    p.raw(f'<path d="M{LEFT} 310 Q200 290 480 306 T1000 300 T{RIGHT} 304 V{BOTTOM} H{LEFT} Z" fill="#e7f0ff"/>')
    p.raw(f'<path d="M{LEFT} 352 Q160 330 420 346 T900 350 T{RIGHT} 352 V{BOTTOM} H{LEFT} Z" fill="#f4f8ff"/>')
    # the penguin's hill on the right, its slope down to the left
    p.raw(f'<path d="M700 440 Q860 420 960 378 Q1040 350 1110 350 Q1240 350 {RIGHT} 330 V{BOTTOM} H700 Z" fill="#ffffff"/>')
    p.raw(f'<path d="M700 440 Q860 420 960 378 Q1040 350 1110 350 Q1240 350 {RIGHT} 330" fill="none" '
          f'stroke="{SNOW_SHADE}" stroke-width="10" stroke-linecap="round"/>')
    p.raw(f'<path d="M{LEFT} 420 Q300 396 640 424 T{RIGHT} 430 V{BOTTOM} H{LEFT} Z" fill="#ffffff"/>')
    # blue shadows in the snow
    for (x, y, rx, ry) in ((-80, 470, 140, 16), (360, 440, 120, 12), (900, 480, 160, 14), (1380, 520, 130, 14),
                           (120, 700, 180, 18), (820, 740, 200, 18), (1300, 760, 160, 16)):
        p.raw(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="{SNOW_SHADE}"/>')
    # the frozen lake and the bear's fishing hole
    p.raw(f'<ellipse cx="420" cy="540" rx="300" ry="74" fill="#bfe3ff" stroke="#91c6f2" stroke-width="8"/>')
    p.raw(f'<path d="M230 520 q40 -10 80 0 M420 570 q50 -12 100 0 M300 586 q30 -8 60 0 M540 510 q30 -6 60 0" '
          f'fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>')
    hx, hy = px(-0.6, -2.5)
    p.raw(f'<ellipse cx="{hx:.0f}" cy="{hy:.0f}" rx="58" ry="22" fill="#1c7ed6" stroke="{INK}" stroke-width="7"/>'
          f'<ellipse cx="{hx:.0f}" cy="{hy + 4:.0f}" rx="40" ry="12" fill="#339af0"/>'
          f'<path d="M{hx - 22:.0f} {hy + 2:.0f} q22 -7 44 0" fill="none" stroke="#a5d8ff" stroke-width="4" stroke-linecap="round"/>')
    # the seal's pool of open water, on the right
    p.raw(f'<path d="M1100 520 Q1130 470 1250 472 Q1380 470 {RIGHT} 480 V600 Q1380 590 1250 596 Q1140 600 1100 560 Z" '
          f'fill="#4dabf7" stroke="#91c6f2" stroke-width="8" stroke-linejoin="round"/>')
    p.raw(f'<path d="M1150 520 q30 -10 60 0 M1250 546 q30 -10 60 0 M1380 516 q30 -10 60 0" fill="none" '
          f'stroke="#d0ebff" stroke-width="6" stroke-linecap="round"/>')
    # the sled's track along the bottom
    p.raw(f'<path d="M{LEFT} 668 Q640 652 {RIGHT} 670 M{LEFT} 684 Q640 668 {RIGHT} 686" fill="none" '
          f'stroke="{SNOW_SHADE}" stroke-width="6" stroke-linecap="round"/>')
    # little firs far away, and a snowy rock on the left strip
    for (x, y, s) in ((-160, 300, 0.9), (40, 318, 0.7), (160, 312, 0.6), (1180, 318, 0.7), (1420, 300, 0.9)):
        p.raw(f'<g transform="translate({x} {y}) scale({s})">'
              f'<path d="M0 -90 L34 -20 H-34 Z M0 -60 L44 10 H-44 Z" fill="#8fb8a8"/>'
              f'<path d="M0 -90 L16 -58 Q0 -50 -16 -58 Z" fill="#ffffff"/></g>')
    p.raw(f'<path d="M60 600 Q70 540 130 540 Q196 536 206 600 Z" fill="#adb5bd" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
          f'<path d="M68 566 Q100 530 140 540 Q186 534 198 568 Q170 556 150 566 Q120 552 96 568 Q80 560 68 566 Z" fill="#ffffff" '
          f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')


def card(p):
    p.raw('<defs><linearGradient id="cardsky" gradientUnits="userSpaceOnUse" x1="0" y1="6" x2="0" y2="86">'
          '<stop offset="0" stop-color="#2b3d9c"/><stop offset="1" stop-color="#c5d6ff"/></linearGradient></defs>')
    p.raw('<rect x="0" y="-20" width="200" height="170" fill="url(#cardsky)"/>')
    for (x, y) in ((30, 20), (70, 30), (120, 16), (176, 28), (150, 44), (20, 50)):
        p.raw(f'<circle cx="{x}" cy="{y}" r="2.5" fill="#ffffff"/>')
    p.raw('<g transform="translate(14 10) scale(0.58 0.5)">')
    ribbon(RIBBONS[0][1], 0.0, "cardlights")(p)
    p.raw('</g>')
    p.raw('<path d="M6 80 Q60 70 110 78 T194 76 V150 H6 Z" fill="#f4f8ff"/>')
    p.raw('<g transform="translate(12 46) scale(0.3)">')
    igloo(p)
    p.raw('</g>')
    p.raw('<g transform="translate(118 40) scale(0.4)">')
    penguin(p)
    p.raw('</g>')


def main():
    piece(L, "igloo", 280, 190, igloo, "the igloo: a piece, then a penguin chick comes out of it")
    piece(L, "snowman", 170, 290, snowman, "the snowman: a piece, then his hat jumps")
    piece(L, "penguin", 150, 200, penguin, "the penguin on its hill: a piece, then it slides on its belly")
    piece(L, "bear", 284, 200, bear, "the polar bear by the fishing hole: a piece, then he catches a fish")
    piece(L, "seal", 260, 170, seal, "the seal: a piece, then she balances her ball on her nose")
    piece(L, "sled", 300, 160, sled, "the husky and his sled: a piece, then they run along the track")
    # The snowman of the tap-action half: the same drawing without the hat, which jumps by itself.
    art(L, "snowman_body", 170, 290, lambda p: snowman(p, False), "the snowman without his hat", m=8)
    art(L, "hat", 90, 60, hat, "the snowman's hat, that jumps off and lands again", m=8)
    art(L, "fir", 180, 290, fir, "a snowy fir that shakes snow off its branches", m=8)
    for (name, colours, seed) in RIBBONS:
        art(L, name, 320, 140, ribbon(colours, seed, name), "a curtain of the northern lights")
    art(L, "ball", 72, 72, ball, "the seal's ball", m=4)
    art(L, "fish", 84, 52, fish, "the fish the polar bear catches", m=6)
    art(L, "chick", 70, 84, chick, "the penguin chick that comes out of the igloo", m=6)
    art(L, "flake", 40, 40, lambda p: flake(p), "a snowflake for particles (tinted by the particle colour)")
    art(L, "flakes", 190, 90, flakes, "a few snowflakes drifting down", m=6)
    art(L, "drop", 32, 46, lambda p: p.raw('<path d="M16 2 C24 16 30 24 30 30 A14 14 0 0 1 2 30 C2 24 8 16 16 2 Z" fill="#ffffff"/>'),
        "a drop of icy water for the fishing hole's splash (tinted by the particle colour)")
    art(L, "snowball", 32, 32, snowball, "a puff of snow for particles (tinted by the particle colour)")
    art(L, "tuft", 104, 64, tuft, "frozen grass poking out of the snow", m=6)
    write(L, "back.svg", back_svg(draw(back, "art"), "the snowy north"))
    write(L, "card.svg", card_svg(card, "the snowy north on its level card"))


if __name__ == "__main__":
    main()

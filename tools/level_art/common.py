# SPDX-License-Identifier: GPL-3.0-or-later
"""Shared drawing helpers for the level art: one look for every level.

Every piece is drawn by a function of a Pen. The same function is drawn three ways: as the
picture itself ("art"), and twice for its shadow in the background: once as a thick dark outline
of every part ("dash", the rim) and once as a flat silhouette on top ("fill"), so that only the
outer edge of the rim shows round the silhouette. (Dashed strokes are not used: the game's SVG
reader breaks them into stray blocks.)
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from made_by import mark  # noqa: E402  (tools/, one folder up)
from spdx_headers import line_for  # noqa: E402

INK = "#3b3355"
WHITE = "#ffffff"
CHEEK = "#ff8fab"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "levels")

# The shadow of a missing piece: a flat, light ink silhouette with a darker rim. The
# sprite renderer makes the whole picture see-through, so overlapping parts do not darken.
SHADOW_FILL = "#5b4f7a"
SHADOW_DASH = "#1f1833"


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.1f}"
        return s[:-2] if s.endswith(".0") else s
    return str(v)


def attrs(d):
    return " ".join(f'{k.replace("_", "-")}="{fmt(v)}"' for k, v in d.items() if v is not None)


class Pen:
    def __init__(self, mode="art"):
        self.mode = mode
        self.out = []

    # A closed shape with a fill and (by default) the dark outline.
    def shape(self, tag, geo, fill, outline=True, width=7, detail=False, extra=None):
        extra = extra or {}
        if self.mode == "art":
            a = dict(geo)
            a["fill"] = fill
            if outline:
                a.update(stroke=INK, stroke_width=width, stroke_linejoin="round",
                         stroke_linecap="round")
            a.update(extra)
            self.out.append(f"<{tag} {attrs(a)}/>")
            return
        if detail:
            return
        a = dict(geo)
        if "transform" in extra:
            a["transform"] = extra["transform"]
        if self.mode == "dash":
            a.update(fill="none", stroke=SHADOW_DASH, stroke_width=11, stroke_linejoin="round")
        else:
            a.update(fill=SHADOW_FILL)
        self.out.append(f"<{tag} {attrs(a)}/>")

    # An open stroke (a leg drawn as a line, a ray, a whisker).
    def line(self, d, width=7, color=INK, detail=False, extra=None):
        extra = extra or {}
        if self.mode == "art":
            a = dict(d=d, fill="none", stroke=color, stroke_width=width,
                     stroke_linecap="round", stroke_linejoin="round")
            a.update(extra)
            self.out.append(f"<path {attrs(a)}/>")
            return
        if detail:
            return
        a = dict(d=d, fill="none", stroke_linecap="round", stroke_linejoin="round")
        if "transform" in extra:
            a["transform"] = extra["transform"]
        if self.mode == "dash":
            a.update(stroke=SHADOW_DASH, stroke_width=width + 11)
        else:
            a.update(stroke=SHADOW_FILL, stroke_width=width)
        self.out.append(f"<path {attrs(a)}/>")

    def raw(self, s):
        """Art only: inner details that the shadow does not need."""
        if self.mode == "art":
            self.out.append(s)

    def group(self, transform, fn):
        self.out.append(f'<g transform="{transform}">')
        fn(self)
        self.out.append("</g>")

    # Shorthands.
    def circle(self, cx, cy, r, fill, **kw):
        self.shape("circle", dict(cx=cx, cy=cy, r=r), fill, **kw)

    def ellipse(self, cx, cy, rx, ry, fill, rot=None, **kw):
        extra = kw.pop("extra", {}) or {}
        if rot:
            extra = dict(extra, transform=f"rotate({rot} {cx} {cy})")
        self.shape("ellipse", dict(cx=cx, cy=cy, rx=rx, ry=ry), fill, extra=extra, **kw)

    def rect(self, x, y, w, h, fill, rx=0, **kw):
        self.shape("rect", dict(x=x, y=y, width=w, height=h, rx=rx if rx else None), fill, **kw)

    def path(self, d, fill, **kw):
        self.shape("path", dict(d=d), fill, **kw)

    def blob(self, circles, fill, width=7):
        """A fluffy union of circles with one outline round the whole (wool, clouds, crowns)."""
        if self.mode == "art":
            for (cx, cy, r) in circles:
                self.out.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}" '
                                f'stroke="{INK}" stroke-width="{width * 2}"/>')
            for (cx, cy, r) in circles:
                self.out.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{fill}"/>')
        else:
            for (cx, cy, r) in circles:
                self.circle(cx, cy, r + width / 2, fill)

    # Faces: dark eyes with a white glint, a smile, pink cheeks.
    def eye(self, cx, cy, r=7):
        self.raw(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{INK}"/>')
        self.raw(f'<circle cx="{fmt(cx - r * 0.32)}" cy="{fmt(cy - r * 0.32)}" r="{fmt(r * 0.36)}" fill="#ffffff"/>')

    def smile(self, cx, cy, w, h=None, width=6, color=INK):
        h = w * 0.8 if h is None else h
        self.raw(f'<path d="M{fmt(cx - w)} {fmt(cy)} Q{fmt(cx)} {fmt(cy + h)} {fmt(cx + w)} {fmt(cy)}" '
                 f'fill="none" stroke="{color}" stroke-width="{width}" stroke-linecap="round"/>')

    def cheek(self, cx, cy, r=8):
        self.raw(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(r * 1.2)}" ry="{fmt(r * 0.8)}" '
                 f'fill="{CHEEK}" opacity="0.6"/>')

    def glint(self, cx, cy, rx, ry, rot=-30, opacity=0.45):
        self.raw(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="#ffffff" '
                 f'opacity="{opacity}" transform="rotate({rot} {fmt(cx)} {fmt(cy)})"/>')

    def text(self):
        return "\n".join(self.out)


def stroke(d, color, width):
    """Art only: a coloured open line inside a shape (stripes, strings, ribbons, fur marks)."""
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def layer_pivot(w, h, x, y, m=8):
    """A layer drawn on a w x h drawing (margin m round it, as piece() puts) that turns about
    drawing point (x, y): the sprite pivot (fractions, from the bottom left) and the offset of
    its Body in world units (100 pixels per unit), so the picture stays where the piece stands."""
    cw, ch = w + 2 * m, h + 2 * m
    qx, qy = x + m, y + m
    return ((round(qx / cw, 4), round(1 - qy / ch, 4)),
            (round((qx - cw / 2) / 100, 4), round((ch / 2 - qy) / 100, 4)))


def svg(w, h, body, comment=None):
    # The level script being run is the one that makes the picture; this file only helps it.
    head = (line_for("assets/art/picture.svg") + f"\n<!-- {mark(sys.argv[0])} -->\n" +
            (f"<!-- {comment} -->\n" if comment else ""))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n{head}{body}\n</svg>\n')


def write(level, name, text):
    folder = os.path.join(ROOT, level)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w") as f:
        f.write(text)


def draw(fn, mode):
    p = Pen(mode)
    fn(p)
    return p.text()


def margin(fn, m):
    """The drawing moved in by m pixels, so outlines and rims stay inside the picture."""
    if not m:
        return fn
    def moved(p):
        p.out.append(f'<g transform="translate({m} {m})">')
        fn(p)
        p.out.append("</g>")
    return moved


def piece(level, name, w, h, fn, comment, m=8):
    """Writes name.svg and name_shadow.svg (the place marker drawn in the picture)."""
    fn = margin(fn, m)
    w, h = w + 2 * m, h + 2 * m
    write(level, f"{name}.svg", svg(w, h, draw(fn, "art"), comment))
    shadow = draw(fn, "dash") + "\n" + draw(fn, "fill")
    write(level, f"{name}_shadow.svg",
          svg(w, h, shadow, f"where the {name} goes: made from {name}.svg"))


def art(level, name, w, h, fn, comment, m=0):
    fn = margin(fn, m)
    write(level, f"{name}.svg", svg(w + 2 * m, h + 2 * m, draw(fn, "art"), comment))


def same_canvas(level, name, w, h, fn, comment, m=8):
    """A layer of a piece on the piece's own canvas (its margin too), so it lies where the piece lay."""
    art(level, name, w, h, fn, comment, m=m)


def sun(p, cx=100, cy=100, face=True):
    """The smiling sun of every level: eight rounded rays round a yellow disc."""
    for k in range(8):
        a = math.radians(k * 45 - 90)
        da = math.radians(14)
        r0, r1 = 60, 93
        x1, y1 = cx + r0 * math.cos(a - da), cy + r0 * math.sin(a - da)
        x2, y2 = cx + r1 * math.cos(a), cy + r1 * math.sin(a)
        x3, y3 = cx + r0 * math.cos(a + da), cy + r0 * math.sin(a + da)
        p.path(f"M{x1:.1f} {y1:.1f} L{x2:.1f} {y2:.1f} L{x3:.1f} {y3:.1f} Z", "#ffa94d", width=6)
    p.circle(cx, cy, 64, "#ffd43b")
    p.glint(cx - 24, cy - 28, 16, 9)
    if face:
        p.eye(cx - 20, cy - 8, 8)
        p.eye(cx + 20, cy - 8, 8)
        p.smile(cx, cy + 14, 22, 18)
        p.cheek(cx - 34, cy + 12, 9)
        p.cheek(cx + 34, cy + 12, 9)


def cloud(p, w=220, h=110, fill="#ffffff", belly="#cfeaff"):
    """A soft cloud: white puffs over a pale blue belly (or the colours of another light), no
    outline (it is far away)."""
    puffs = [(0.27, 0.58, 0.155), (0.45, 0.42, 0.19), (0.68, 0.47, 0.165), (0.84, 0.62, 0.11),
             (0.5, 0.62, 0.14)]
    for (x, y, r) in puffs:
        p.raw(f'<circle cx="{fmt(x * w)}" cy="{fmt(y * h + 7)}" r="{fmt(r * w)}" fill="{belly}"/>')
    for (x, y, r) in puffs:
        p.raw(f'<circle cx="{fmt(x * w)}" cy="{fmt(y * h)}" r="{fmt(r * w)}" fill="{fill}"/>')


def butterfly(p, cx, cy, s, c1, c2):
    """A little butterfly seen from above: two wing pairs and a dark body."""
    p.raw(f'<g transform="translate({fmt(cx)} {fmt(cy)}) scale({s})">'
          f'<ellipse cx="-16" cy="-10" rx="16" ry="13" fill="{c1}" stroke="{INK}" stroke-width="5" transform="rotate(-20 -16 -10)"/>'
          f'<ellipse cx="16" cy="-10" rx="16" ry="13" fill="{c1}" stroke="{INK}" stroke-width="5" transform="rotate(20 16 -10)"/>'
          f'<ellipse cx="-12" cy="10" rx="11" ry="9" fill="{c2}" stroke="{INK}" stroke-width="5"/>'
          f'<ellipse cx="12" cy="10" rx="11" ry="9" fill="{c2}" stroke="{INK}" stroke-width="5"/>'
          f'<rect x="-4" y="-20" width="8" height="38" rx="4" fill="{INK}"/>'
          f'<path d="M-2 -20 q-6 -10 -12 -12 M2 -20 q6 -10 12 -12" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
          f'</g>')


# The design box: the 17.78 x 10 units that every screen shows whole, 1280x720 pixels of a
# background at 72 pixels per unit. A background is painted past it on every side (the bleed),
# so that a 4:3 tablet (more above and below) and a 21:9 phone (more at the sides) see the
# place go on, never a bare bar: 3.11 units at each side cover 2.4:1, 1.75 above and below cover
# 1.27:1. Draw in box pixels (px() below) and let sky, ground and landscape run on to the
# bleed's edges: x from -BLEED_X to BOX_W + BLEED_X, y from -BLEED_Y to BOX_H + BLEED_Y.
BOX_W, BOX_H = 1280, 720
BLEED_X, BLEED_Y = 224, 126
BACK_W, BACK_H = BOX_W + 2 * BLEED_X, BOX_H + 2 * BLEED_Y   # 1728 x 972
LEFT, TOP, RIGHT, BOTTOM = -BLEED_X, -BLEED_Y, BOX_W + BLEED_X, BOX_H + BLEED_Y


def back_svg(body, comment):
    """A background with its bleed: body drawn in box pixels, the box in the middle."""
    return svg(BACK_W, BACK_H, f'<g transform="translate({BLEED_X} {BLEED_Y})">\n{body}\n</g>',
               comment + f" ({BACK_W}x{BACK_H}: the 1280x720 box and its bleed, 72 pixels per unit)")


def sky(top="#8fd3ff", bottom="#d8f1ff", y2=720, ident="sky", stops=None):
    """The sky from the bleed's top edge down to y2 (box pixels), and on to both sides; stops
    ((offset, colour), ...) in place of top and bottom for a sky of more colours. The gradient is
    given in the picture's own units: the game's SVG reader places a bounding-box gradient
    wrongly on a shape inside a moved group (as back_svg's body is)."""
    stops = stops or (("0", top), ("1", bottom))
    st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for (o, c) in stops)
    return (f'<defs><linearGradient id="{ident}" gradientUnits="userSpaceOnUse" x1="0" y1="{TOP}" '
            f'x2="0" y2="{y2}">{st}</linearGradient></defs>\n'
            f'<rect x="{LEFT}" y="{TOP}" width="{BACK_W}" height="{y2 - TOP}" fill="url(#{ident})"/>')


def px(x, y):
    """World point -> pixel of the background's box (72 pixels per unit, origin centre)."""
    return 640 + 72 * x, 360 - 72 * y


# The level's card in the level selection: a picture of CARD_W x CARD_H pixels that fills the
# inside of the card's frame (art/ui/card.svg at 74 pixels per unit, the picture at 100, both as
# the scene sets them), with a cream tab in its top-left corner under the level's number (the
# scene puts the number there). The game's SVG reader has no clip paths: what a card draws past
# its rounded corners is painted over in the card's own cream.
CARD_W, CARD_H, CARD_R = 304, 230, 24
CARD_CREAM = "#fff3d6"
CARD_TAB_W, CARD_TAB_H = 76, 62
# Cards drawn on the old 200x140 card: its picture (6..194 x 6..134) grown to the full width, the
# room that leaves at the top given to the sky.
OLD_CARD = 304 / 188


def card_svg(fn, comment, old_size=True):
    inset = 2.5
    r = CARD_R
    body = draw(fn, "art")
    if old_size:
        top = CARD_H - 128 * OLD_CARD
        body = (f'<g transform="translate(0 {top:.2f}) scale({OLD_CARD:.4f}) translate(-6 -6)">\n'
                f'{body}\n</g>')
    w, h = CARD_W, CARD_H
    a, b = inset, inset + r
    corners = (f"M0 0 H{b} V{a} A{r} {r} 0 0 0 {a} {b} H0 Z",
               f"M{w} 0 V{b} H{w - a} A{r} {r} 0 0 0 {w - b} {a} V0 Z",
               f"M{w} {h} H{w - b} V{h - a} A{r} {r} 0 0 0 {w - a} {h - b} H{w} Z",
               f"M0 {h} V{h - b} H{a} A{r} {r} 0 0 0 {b} {h - a} V{h} Z")
    tab_r = 18
    frame = ("".join(f'<path d="{d}" fill="{CARD_CREAM}"/>' for d in corners) +
             f'<path d="M0 0 H{CARD_TAB_W} V{CARD_TAB_H - tab_r} a{tab_r} {tab_r} 0 0 1 -{tab_r} {tab_r} H0 Z" '
             f'fill="{CARD_CREAM}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
             f'<rect x="{a}" y="{a}" width="{w - 2 * a}" height="{h - 2 * a}" rx="{r}" fill="none" '
             f'stroke="{INK}" stroke-width="5"/>')
    return svg(w, h, body + "\n" + frame, comment)


def scene_card(back, things, x0, y0, width):
    """A card that is the level's own place: its background (box pixels) cut from x0, y0 at
    width box pixels across (the card's shape gives the height), with its pieces and things
    standing where the level has them: (draw, w, h, margin, world x, world y, scale)."""
    def fn(p):
        k = CARD_W / width
        p.raw(f'<g transform="scale({k:.4f}) translate({-x0} {-y0})">')
        back(p)
        for (draw_fn, w, h, m, x, y, s) in things:
            cx, cy = px(x, y)
            f = 0.72 * s   # 100 pixels a unit on a background of 72
            p.raw(f'<g transform="translate({cx - f * (w / 2 + m):.1f} {cy - f * (h / 2 + m):.1f}) '
                  f'scale({f:.3f}) translate({m} {m})">')
            draw_fn(p)
            p.raw('</g>')
        p.raw('</g>')
    return fn

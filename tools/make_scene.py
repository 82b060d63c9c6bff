#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes assets/scenes/game.yaml: the game's scene. The repetitive parts (level cards, puzzle
slots) are generated here so that the data stays consistent; edit this file, then run it."""
import os
import sys

from made_by import mark
from spdx_headers import line_for

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "scenes", "game.yaml")
# Levels whose content exists (a file assets/levels/levelN.yaml): the level selection has a card
# for each number up to the last of them, and a number with no file yet says "coming soon".
LEVELS_MADE = sorted(int(f[5:-5]) for f in os.listdir(os.path.join(HERE, "..", "assets", "levels"))
                     if f.startswith("level") and f.endswith(".yaml") and f[5:-5].isdigit())

UI = 5        # the UI layer (renderer and hit areas)
TOP = 6       # drawn above the UI: dragged pieces, balloons, hints, sparkles
VEIL = 7      # transitions

# The design box: 17.78 x 10 world units (16:9 at a half-height of 5), always wholly on screen.
# Every camera is told its width, so a narrower screen shows more above and below it and a wider
# one more at the sides; the cameras agree on world x, y.
FIT = "fitWidth: 17.7777"
HALF_W, HALF_H = 8.88885, 5.0

def anchored(p, pos, corner):
    """A UiAnchor that keeps a control where it stands in the box, but measured from a corner or
    edge of the screen: corner is (0|0.5|1, 0|0.5|1) of the view."""
    ax, ay = corner
    ox = pos[0] - (ax - 0.5) * 2 * HALF_W
    oy = pos[1] - (ay - 0.5) * 2 * HALF_H
    w(p + "    - {class: UiAnchor, anchor: [%g, %g], offset: [%.4g, %.4g]}" % (ax, ay, ox, oy))

out = []
def w(line=""):
    out.append(line)

def sprite(path, ppu=100):
    return "{svg: %s, ppu: %g}" % (path, ppu)

def button(indent, name, picture, size, pos, handlers, icon=None, extra_children=(), ppu=100, order=0,
           label=None, label_size=40, label_offset=(0, 0), corner=None, label_width=4):
    """A UI button: picture, hit area, receivers (message, trigger) and optional icon and label;
    with a corner, it keeps its place from that corner of the screen."""
    p = " " * indent
    w(p + "- name: %s" % name)
    w(p + "  position: [%g, %g]" % pos)
    w(p + "  components:")
    if corner:
        anchored(p, pos, corner)
    w(p + "    - {class: UiSprite, sprite: %s, sortingOrder: %d}" % (sprite(picture, ppu), order))
    w(p + "    - {class: BoxCollider2D, layer: %d, size: [%g, %g]}" % (UI, size[0], size[1]))
    w(p + "    - {class: UiButton}")
    for message, trigger in handlers:
        w(p + "    - {class: InputReceiver, message: %s, trigger: %s}" % (message, trigger))
    children = list(extra_children)
    if icon or label or children:
        w(p + "  children:")
    if icon:
        w(p + "    - name: Icon")
        w(p + "      components:")
        w(p + "        - {class: UiSprite, sprite: %s, sortingOrder: %d}" % (sprite(icon, ppu), order + 1))
    if label:
        w(p + "    - name: Label")
        w(p + "      position: [%g, %g]" % label_offset)
        w(p + "      components:")
        w(p + "        - {class: UiLabel, text: \"%s\", fontSize: %d, maxWidth: %g, color: \"#3b3355\", sortingOrder: %d}" %
          (label, label_size, label_width, order + 2))
    for c in children:
        c(indent + 4)

def progress(widget_name):
    def make(indent):
        p = " " * indent
        w(p + "- name: %s" % widget_name)
        w(p + "  active: false")
        w(p + "  position: [0, -0.85]")
        w(p + "  components:")
        w(p + "    - {class: UiSprite, sprite: %s, sortingOrder: 3}" % sprite("art/ui/progress_ring.svg"))
        w(p + "    - {class: AnimationPlayer, controller: anim/progress.anim}")
        w(p + "  children:")
        w(p + "    - name: Fill")
        w(p + "      position: [-0.6, 0]")
        w(p + "      scale: [0, 1]")
        w(p + "      components:")
        w(p + "        - {class: UiSprite, sprite: {svg: art/ui/progress_fill.svg, ppu: 100, pivot: [0, 0.5]}, color: \"#7fd0ff\", sortingOrder: 4}")
    return make

def grown_up_buttons(indent):
    """The parents' and more-games buttons: small, in the top-left corner, held for 3 s."""
    button(indent, "ButtonParents", "art/ui/button_round_cream.svg", (1.2, 1.2), (-7.9, 4.1),
           [("onParentsStart", "OnPress"), ("onParentsFinish", "OnUnpress")], icon="art/ui/icon_parents.svg",
           extra_children=[progress("Progress")], order=0, corner=(0, 1))
    button(indent, "ButtonMoreGames", "art/ui/button_round_cream.svg", (1.2, 1.2), (-6.4, 4.1),
           [("onMoreGamesStart", "OnPress"), ("onMoreGamesFinish", "OnUnpress")], icon="art/ui/icon_more.svg",
           extra_children=[progress("TimerProgress")], order=0, corner=(0, 1))

def title(indent, text, y=3.9, size=72, top=False, width=12):
    """A title with its shadow; a longer translation shrinks to `width` world units."""
    p = " " * indent
    w(p + "- name: Title")
    w(p + "  position: [0, %g]" % y)
    w(p + "  components:")
    if top:
        anchored(p, (0, y), (0.5, 1))
    w(p + "    - {class: UiLabel, text: \"%s\", fontSize: %d, maxWidth: %g, color: \"#ffffff\", sortingOrder: 5}" % (text, size, width))
    w(p + "  children:")
    w(p + "    - name: Shadow")
    w(p + "      position: [0.04, -0.06, 0.1]")
    w(p + "      components:")
    w(p + "        - {class: UiLabel, text: \"%s\", fontSize: %d, maxWidth: %g, color: \"#3b3355\", sortingOrder: 4}" % (text, size, width))

def veil(indent, name, time, state, colour, extra):
    """A transition: a full-screen veil (its child "Veil") that the animation fades in and out,
    and that removes itself when its time is up."""
    p = " " * indent
    w(p + "- name: %s" % name)
    w(p + "  components:")
    w(p + "    - {class: Transition, transitionTime: %g}" % time)
    w(p + "    - {class: SelfDestroy, timeToDestroy: %g}" % time)
    w(p + "    - {class: AnimationPlayer, controller: anim/transition.anim, defaultState: %s}" % state)
    w(p + "  children:")
    w(p + "    - name: Veil")
    # 32 x 20 units: wider than 21:9 and taller than 4:3 (and a square window) need.
    w(p + "      scale: [2, 1.25]")
    w(p + "      components:")
    w(p + "        - {class: SpriteRenderer, layer: %d, sprite: {svg: art/ui/white.svg, ppu: 1}, color: \"%s00\"}" % (VEIL, colour))
    if extra:
        extra(indent + 4)

w(line_for("assets/scenes/game.yaml"))
w("# " + mark(__file__))
w("# The game's scene: the controller and its states, the menus, the cameras, the music and the")
w("# world with its levels.")
w("version: 1")
w("objects:")

# ---------------------------------------------------------------- Logic
w("  - name: Logic")
w("    components:")
# The edition's gate to the grown-ups' places: hold, or hold-and-question (a question after it).
w("      - {class: Game, market: Full, parentsGate: hold, storeLinksBehindParents: true}")
w("      - {class: SaveGame}")
w("      - {class: LogoState, rootMenu: UI Root/LogoMenu, logo: Main Camera/Logo, time: 3}")
w("      - {class: MenuState, rootMenu: UI Root/MainMenu, audioQuitTap: sounds/quit_tap.recipe}")
w("      - {class: ChooseLevelState, rootMenu: UI Root/LevelMenu}")
w("      - {class: ParentsState, rootMenu: UI Root/ParentsMenu}")
w("      - {class: ParentsQuestionState, rootMenu: UI Root/QuestionMenu}")
w("      - {class: PauseState, rootMenu: UI Root/PauseMenu}")
w("      - class: PuzzleState")
w("        rootMenu: UI Root/PuzzleMenu")
w("        gameTemplate: GameWorld")
w("        handNotifyTemplate: Logic/Templates/Hand")
w("        itemOnPlaceParticle: Logic/Templates/Sparkle")
w("        audioTakeItem: sounds/take.recipe")
w("        audioPutItem: sounds/put.recipe")
w("        audioBackItem: sounds/back.recipe")
w("        audioPuzzleFinish: sounds/finish.recipe")
w("        maxDistanceToItem: 1.1     # world units: generous, so a small hand's drop lands")
w("      - class: LogicState")
w("        rootMenu: UI Root/LevelHud")
w("        gameTemplate: GameWorld")
w("        handNotifyTemplate: Logic/Templates/Hand")
w("        winScreenTemplate: Logic/Winscreen")
w("        baloonsObject: [Logic/Templates/BalloonRed, Logic/Templates/BalloonBlue, Logic/Templates/BalloonYellow, Logic/Templates/BalloonGreen]")
w("        timeToNextLevel: 10")
# A balloon every half second or so: a sky full of them in the ten seconds of the win.
w("        baloonsRespaunTimeMin: 0.4")
w("        baloonsRespaunTimeMax: 1.0")
w("        audioWin: sounds/win.recipe")
w("    children:")
w("      - name: Transition")
w("        children:")
def piece_child(indent):
    p = " " * indent
    w(p + "- name: Piece")
    w(p + "  scale: [0.2, 0.2]")
    w(p + "  components:")
    w(p + "    - {class: SpriteRenderer, layer: %d, sprite: {svg: art/logo/studio.svg, ppu: 60}, sortingOrder: 1}" % VEIL)
def star_child(indent):
    p = " " * indent
    w(p + "- name: Star")
    w(p + "  components:")
    w(p + "    - {class: SpriteRenderer, layer: %d, sprite: {svg: art/fx/sparkle.svg, ppu: 8}, color: \"#ffe066\", sortingOrder: 1}" % VEIL)
veil(10, "FadeTransition", 1.0, "Fade", "#fff6e5", None)
veil(10, "MainTransition", 1.2, "Main", "#8fd3ff", piece_child)
veil(10, "NextLevelTransition", 1.6, "Next", "#ffd8a8", star_child)
# Win screen: a local space 3.6 times the world's, so the balloons, set 1.5 below its middle,
# peek in at the bottom edge at once and spread over the middle of the screen.
WIN_SCALE = 3.6
# It stands on the bottom edge of the screen and widens with it, so the balloons rise from below
# the screen across all of it on every shape; the cheer keeps its own shape near the top.
w("      - name: Winscreen")
w("        scale: [%g, %g]" % (WIN_SCALE, WIN_SCALE))
w("        components:")
w("          - {class: UiAnchor, anchor: [0.5, 0], offset: [0, 5], widthScale: 1}")
w("        children:")
w("          - name: Cheer")
w("            position: [0, %.4f, 0]" % (2.75 / WIN_SCALE))
w("            scale: [%.4f, %.4f]" % (1 / WIN_SCALE, 1 / WIN_SCALE))
w("            components:")
w("              - {class: UiAnchor, anchor: [0.5, 1], offset: [0, -2.25], widthScale: -1}")
w("            children:")
w("              - name: Text")
w("                components:")
w("                  - {class: UiLabel, layer: %d, text: \"Hooray!\", fontSize: 120, maxWidth: 14, color: \"#ffa94d\", sortingOrder: 11}" % TOP)
w("                  - {class: AnimationPlayer, controller: anim/win.anim, defaultState: Cheer}")
w("                children:")
w("                  - name: Shadow")
w("                    position: [0.05, -0.07, 0.1]")
w("                    components:")
w("                      - {class: UiLabel, layer: %d, text: \"Hooray!\", fontSize: 120, maxWidth: 14, color: \"#3b3355\", sortingOrder: 10}" % TOP)
w("      - name: Templates")
w("        active: false")
w("        children:")
# The hint hand stands where it points; its finger taps the air just below that point (the
# animation moves the child, so the hand keeps the height of what it points at).
w("          - name: Hand")
w("            components:")
w("              - {class: SelfDestroy, timeToDestroy: 3}")
w("            children:")
w("              - name: Finger")
w("                components:")
w("                  - {class: SpriteRenderer, layer: %d, sprite: {svg: art/fx/hand.svg, ppu: 130, pivot: [0.35, 1]}, sortingOrder: 50}" % TOP)
w("                  - {class: AnimationPlayer, controller: anim/hand.anim, defaultState: Tap}")
w("          - name: Sparkle")
w("            components:")
w("              - {class: ParticleSystem, layer: %d, settings: particles/sparkle.particles, sortingOrder: 40}" % TOP)
w("              - {class: SelfDestroy, timeToDestroy: 1.5}")
w("          - name: PopBurst")
w("            components:")
w("              - {class: ParticleSystem, layer: %d, settings: particles/pop.particles, sortingOrder: 40}" % TOP)
w("              - {class: SelfDestroy, timeToDestroy: 1}")
for colour in ["Red", "Blue", "Yellow", "Green"]:
    w("          - name: Balloon%s" % colour)
    w("            components:")
    # A balloon keeps its own world size when it joins the win screen: 96 x 168 pixels, a big
    # round target for a small finger.
    w("              - {class: SpriteRenderer, layer: %d, sprite: {svg: art/win/balloon_%s.svg, ppu: 120, pivot: [0.5, 0.65]}, sortingOrder: 20}" % (TOP, colour.lower()))
    w("              - {class: BoxCollider2D, size: [1.2, 1.45]}")
    w("              - {class: Baloon, destroyParticle: Logic/Templates/PopBurst, destroySound: sounds/pop.recipe, pressSound: sounds/balloon_squeak.recipe}")

# ---------------------------------------------------------------- UI
# The cameras that draw above the world stand at the scene root: the controller hides every
# direct child of the UI root at start-up.
w("  - name: UI Camera")
w("    position: [0, 0, -10]")
w("    components:")
w("      - {class: Camera, orthographicSize: 5, " + FIT + ", depth: 10, cullingMask: %d, clearFlags: Depth}" % (1 << UI))
w("      - {class: UiCamera}")
w("  - name: Top Camera")
w("    position: [0, 0, -10]")
w("    components:")
w("      - {class: Camera, orthographicSize: 5, " + FIT + ", depth: 20, cullingMask: %d, clearFlags: Depth}" % (1 << TOP))
# The veils' camera carries the aspect stretch: a camera ignores its own object's scale and this
# one has no children, so the stretch never squeezes a picture or pushes a control off screen.
w("  - name: Veil Camera")
w("    position: [0, 0, -10]")
w("    components:")
w("      - {class: CameraSize}")
w("      - {class: Camera, orthographicSize: 5, " + FIT + ", depth: 30, cullingMask: %d, clearFlags: Depth}" % (1 << VEIL))
w("  - name: UI Root")
w("    children:")
# Logo menu: the studio's name under the mark.
w("      - name: LogoMenu")
w("        children:")
w("          - name: StudioName")
w("            position: [0, -2.4]")
w("            components:")
w("              - {class: UiLabel, text: \"Piece & Play\", fontSize: 80, color: \"#3b3355\"}")
# Main menu
w("      - name: MainMenu")
w("        children:")
title(10, "Piece & Play", 3.2, 96)
button(10, "ButtonPlay", "art/ui/button_play.svg", (2.4, 2.4), (0, -0.6), [("onStartGame", "OnClick")])
grown_up_buttons(10)
# The X: at one touch, or behind the parents' hold with its ring while "Hold to leave" is on.
button(10, "ButtonQuit", "art/ui/button_round_pink.svg", (1.2, 1.2), (7.9, 4.1),
       [("onQuitStart", "OnPress"), ("onQuitFinish", "OnUnpress"), ("onQuit", "OnClick")],
       icon="art/ui/icon_quit.svg", extra_children=[progress("QuitProgress")], corner=(1, 1))
# Level selection
w("      - name: LevelMenu")
w("        children:")
title(10, "Pick a picture!", 4.0, 64, top=True, width=10.5)
button(10, "ButtonBack", "art/ui/button_round_blue.svg", (1.3, 1.3), (-7.9, -4.0), [("onBack", "OnClick")],
       icon="art/ui/icon_back.svg", corner=(0, 0))
grown_up_buttons(10)
w("          - name: Cards")
w("            position: [0, -0.55]")
w("            components:")
w("              - {class: UiScrollView, direction: Vertical, viewSize: [14.8, 7.6]}")
# As many columns as the screen is wide for, between the title and the bottom row.
w("              - {class: UiGridFit, side: 1.48, top: 1.75, bottom: 0.65, minColumns: 3, maxColumns: 6}")
w("            children:")
w("              - name: Grid")
w("                position: [-7.3, 3.5]")
w("                components:")
w("                  - {class: UiGrid, columns: 4, cellSize: [3.5, 2.9], spacing: [0.2, 0.25], origin: TopLeft}")
w("                children:")
for n in range(1, max(LEVELS_MADE, default=0) + 1):
    made = n in LEVELS_MADE
    picture = "art/levels/level%d/card.svg" % n if made else "art/ui/card_soon.svg"
    p = " " * 18
    w(p + "- name: \"%d\"" % n)
    w(p + "  components:")
    w(p + "    - {class: UiSprite, sprite: %s}" % sprite("art/ui/card.svg", 74))
    w(p + "    - {class: BoxCollider2D, layer: %d, size: [3.4, 2.7]}" % UI)
    w(p + "    - {class: UiButton}")
    if made:
        w(p + "    - {class: InputReceiver, message: onChooseLevel, trigger: OnClick}")
    w(p + "  children:")
    w(p + "    - name: Picture")
    w(p + "      position: [0, 0.07]")
    w(p + "      components:")
    w(p + "        - {class: UiSprite, sprite: %s, sortingOrder: 1}" % sprite(picture, 100))
    w(p + "    - name: Number")
    w(p + "      position: [-1.25, 0.9]")
    w(p + "      components:")
    w(p + "        - {class: UiLabel, text: \"%d\", fontSize: 44, color: \"#3b3355\", sortingOrder: 2}" % n)
# The sticker card, after the last level's: a sticker for every level won once, in any order.
# The stickers are made by tools/level_art/stickers.py, from the levels' own drawings.
STICKER_COLUMNS = 4
STICKER_PPU = 155        # the 112 px sticker is 0.72 units across


def has_sticker(n):
    # The sticker pictures are made after this scene (they are generated files too), so the
    # card asks their script which levels have one, not the folder.
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.join(HERE, "level_art"))
    from stickers import STICKERS
    return n in STICKERS


def sticker_card(indent):
    p = " " * indent
    levels = [n for n in range(1, max(LEVELS_MADE, default=0) + 1) if n in LEVELS_MADE and has_sticker(n)]
    w(p + "- name: Stickers")
    w(p + "  components:")
    w(p + "    - {class: UiSprite, sprite: %s}" % sprite("art/ui/card.svg", 74))
    w(p + "    - {class: BoxCollider2D, layer: %d, size: [3.4, 2.7]}" % UI)
    w(p + "    - {class: UiButton}")
    w(p + "    - {class: StickerPage, audioComplete: sounds/stickers_page.recipe, audioNotYet: sounds/stickers_soon.recipe}")
    w(p + "  children:")
    w(p + "    - name: Sparkles")
    w(p + "      components:")
    w(p + "        - {class: ParticleSystem, layer: %d, settings: particles/stickers_sparkle.particles, sortingOrder: 40}" % TOP)
    w(p + "    - name: Page")
    w(p + "      position: [0, 0.07]")
    w(p + "      components:")
    w(p + "        - {class: AnimationPlayer, controller: anim/stickers.anim}")
    w(p + "      children:")
    q = p + "        "
    rows = (len(levels) + STICKER_COLUMNS) // STICKER_COLUMNS      # one cell more: the star's
    for k, n in enumerate(levels + [None]):
        col, row = k % STICKER_COLUMNS, k // STICKER_COLUMNS
        x = (col - (STICKER_COLUMNS - 1) / 2) * 0.78
        y = ((rows - 1) / 2 - row) * 0.72
        if n is None:
            # The star lights up when the page is full (StickerPage shows it).
            w(q + "- name: Star")
            w(q + "  active: false")
            w(q + "  position: [%g, %g]" % (x, y))
            w(q + "  components:")
            w(q + "    - {class: UiSprite, sprite: %s, sortingOrder: 3}" % sprite("art/ui/sticker_star.svg", 135))
            continue
        w(q + "- name: Sticker%d" % n)
        w(q + "  position: [%g, %g]" % (x, y))
        w(q + "  children:")
        w(q + "    - name: Place")
        w(q + "      components:")
        w(q + "        - {class: UiSprite, sprite: %s, sortingOrder: 1}" % sprite("art/ui/sticker_place.svg", 135))
        w(q + "    - name: Picture")
        w(q + "      active: false")
        w(q + "      components:")
        w(q + "        - {class: UiSprite, sprite: %s, sortingOrder: 2}" % sprite("art/stickers/level%d.svg" % n, STICKER_PPU))


sticker_card(18)
def grown_ups_panel(name):
    """A menu of the grown-ups: its cream panel and its title."""
    w("      - name: %s" % name)
    w("        children:")
    w("          - name: Panel")
    w("            scale: [14, 8.6]")
    w("            components:")
    w("              - {class: UiSprite, sprite: {svg: art/ui/white.svg, ppu: 16}, color: \"#fff3d6f0\"}")
    title(10, "For grown-ups", 3.4, 64)
# Parents' area
grown_ups_panel("ParentsMenu")
def switch_icon(name, picture):
    def make(indent):
        p = " " * indent
        w(p + "- name: %s" % name)
        w(p + "  components:")
        w(p + "    - {class: UiSprite, sprite: %s, sortingOrder: 1}" % sprite(picture))
    return make
def parents_button(name, pos, handler, label, icons=None, icon=None):
    """A switch (its pictures IconOn and IconOff) or a plain button of the parents' area, its
    label under it: two rows of three, every label as wide as its column allows."""
    extra = [switch_icon("IconOn", icons[0]), switch_icon("IconOff", icons[1])] if icons else []
    button(10, name, "art/ui/button_round_cream.svg", (1.6, 1.6), pos, [(handler, "OnClick")],
           icon=icon, extra_children=extra, label=label, label_size=32, label_offset=(0, -1.2),
           label_width=4.0)
COL, ROW1, ROW2 = 4.3, 1.5, -1.5
parents_button("ButtonMode", (-COL, ROW1), "EasyModeSwitch", "Easy mode",
               icons=("art/ui/icon_magnet_on.svg", "art/ui/icon_magnet_off.svg"))
# The switches' labels say which way they stand; the game writes "off" in when it is so.
parents_button("ButtonMusic", (0, ROW1), "MusicSwitch", "Music: on",
               icons=("art/ui/icon_music_on.svg", "art/ui/icon_music_off.svg"))
parents_button("ButtonSounds", (COL, ROW1), "SoundsSwitch", "Sounds: on",
               icons=("art/ui/icon_sounds_on.svg", "art/ui/icon_sounds_off.svg"))
parents_button("ButtonFullScreen", (-COL, ROW2), "FullScreenSwitch", "Full screen: off",
               icons=("art/ui/icon_fullscreen_on.svg", "art/ui/icon_fullscreen_off.svg"))
parents_button("ButtonHoldToLeave", (0, ROW2), "HoldToLeaveSwitch", "Hold to leave: on",
               icons=("art/ui/icon_hold_on.svg", "art/ui/icon_hold_off.svg"))
# A kiosk has no X: its grown-up leaves from here. The area sets out the buttons it shows.
parents_button("ButtonLeave", (COL, ROW2), "onLeave", "Leave the game", icon="art/ui/icon_leave.svg")
parents_button("ButtonRate", (COL, ROW2), "onRate", "Rate the game", icon="art/ui/icon_rate.svg")
button(10, "ButtonBack", "art/ui/button_round_blue.svg", (1.3, 1.3), (-7.9, -4.0), [("onBack", "OnClick")],
       icon="art/ui/icon_back.svg", corner=(0, 0))
w("          - name: Note")
w("            position: [0, -3.55]")
w("            components:")
w("              - {class: UiLabel, text: \"Easy mode pulls each piece into place as soon as it comes near.\", fontSize: 24, maxWidth: 13, color: \"#3b3355\"}")
# The parents' gate's question: a number written as a word, and three numbers to touch.
grown_ups_panel("QuestionMenu")
w("          - name: Prompt")
w("            position: [0, 1.9]")
w("            components:")
w("              - {class: UiLabel, text: \"Touch the number:\", fontSize: 40, maxWidth: 12, color: \"#3b3355\"}")
w("          - name: Word")
w("            position: [0, 0.6]")
w("            components:")
w("              - {class: UiLabel, text: \"seven\", fontSize: 80, maxWidth: 12, color: \"#3b3355\"}")
for i, x in enumerate((-COL, 0, COL), 1):
    button(10, "Answer%d" % i, "art/ui/button_round_cream.svg", (1.6, 1.6), (x, -1.7), [("onAnswer", "OnClick")],
           label=str(i), label_size=64, label_width=1.4)
button(10, "ButtonBack", "art/ui/button_round_blue.svg", (1.3, 1.3), (-7.9, -4.0), [("onBack", "OnClick")],
       icon="art/ui/icon_back.svg", corner=(0, 0))
# Pause overlay
w("      - name: PauseMenu")
w("        children:")
w("          - name: Panel")
w("            scale: [32, 20]")  # the whole screen at every shape
w("            components:")
w("              - {class: UiSprite, sprite: {svg: art/ui/white.svg, ppu: 16}, color: \"#3b335599\"}")
button(10, "ButtonBack", "art/ui/button_play.svg", (2.2, 2.2), (0, 0), [("onBack", "OnClick")])
button(10, "ButtonMenu", "art/ui/button_round_blue.svg", (1.3, 1.3), (-3, 0), [("onMenu", "OnClick")],
       icon="art/ui/icon_back.svg")
button(10, "ButtonRetry", "art/ui/button_round_cream.svg", (1.3, 1.3), (3, 0), [("onRetry", "OnClick")],
       icon="art/ui/icon_retry.svg")
# Puzzle screen: the panel of slots on the left, the pause button top right.
w("      - name: PuzzleMenu")
w("        components:")
w("          - {class: Camera, orthographicSize: 5, %s, depth: -5, cullingMask: 0, clearFlags: Depth}" % FIT)
w("        children:")
# The panel and its slots keep to the left edge of the screen.
w("          - name: Panel")
w("            position: [-7.25, 0]")
w("            components:")
anchored(" " * 10, (-7.25, 0), (0, 0.5))
w("              - {class: UiSprite, sprite: %s}" % sprite("art/ui/panel.svg", 72))
for n in range(1, 9):
    col, row = (n - 1) % 2, (n - 1) // 2
    x, y = -7.95 + col * 1.4, 3.5 - row * 2.3
    p = " " * 10
    w(p + "- name: Box%d" % n)
    w(p + "  position: [%g, %g]" % (x, y))
    w(p + "  components:")
    anchored(p, (x, y), (0, 0.5))
    w(p + "    - {class: UiSprite, sprite: %s, sortingOrder: 1}" % sprite("art/ui/slot.svg", 130))
    w(p + "  children:")
    w(p + "    - name: ItemLocation%d" % n)
    w(p + "      components:")
    w(p + "        - {class: ItemLocation}")
    # The slot's own picture sets the size a piece is shrunk to (at the pieces' 100 px a unit).
    w(p + "        - {class: UiSprite, sprite: {svg: art/ui/slot_empty.svg, size: [110, 110], ppu: 100}, sortingOrder: 2}")
    # 1.25 across: 64 pixels for a finger even on a 4:3 screen 720 pixels high.
    w(p + "        - {class: BoxCollider2D, layer: %d, size: [1.25, 1.25]}" % UI)
    w(p + "        - {class: InputReceiver, message: onItemTake, trigger: OnPress}")
button(10, "ButtonPause", "art/ui/button_round_cream.svg", (1.2, 1.2), (7.9, 4.1), [("onPause", "OnClick")],
       icon="art/ui/icon_pictures.svg", corner=(1, 1))  # it leads back to the pictures
# Tap-action screen
# The panels stand on the left edge of the screen; the left panel slides off it from there.
w("      - name: LevelHud")
w("        children:")
w("          - name: LeftEdge")
w("            position: [-7.25, 0]")
w("            components:")
anchored(" " * 10, (-7.25, 0), (0, 0.5))
w("            children:")
w("              - name: ItemPanel")
w("                components:")
w("                  - {class: UiSprite, sprite: %s}" % sprite("art/ui/panel.svg", 72))
w("              - name: LeftPanel")
w("                components:")
w("                  - {class: UiSprite, sprite: %s}" % sprite("art/ui/panel.svg", 72))
w("                  - {class: AnimationPlayer, controller: anim/hud.anim}")
button(10, "ButtonPause", "art/ui/button_round_cream.svg", (1.2, 1.2), (7.9, 4.1), [("onPause", "OnClick")],
       icon="art/ui/icon_pictures.svg", corner=(1, 1))  # it leads back to the pictures

# ---------------------------------------------------------------- cameras, music, world
w("  - name: Main Camera")
w("    position: [0, 0, -10]")
w("    components:")
w("      - {class: Camera, orthographicSize: 5, %s, depth: 0, cullingMask: 3, backgroundColor: \"#8fd3ff\"}" % FIT)
w("      - {class: InputManager}")
w("    children:")
w("      - name: MainBackground")
w("        active: false")
w("        position: [0, 0, 20]")
w("        components:")
w("          - {class: SpriteRenderer, layer: 1, sprite: {svg: art/bg/menu.svg, ppu: 72}, sortingOrder: -100}")
w("      - name: Logo")
w("        position: [0, 0.6, 19]")
w("        components:")
w("          - {class: SpriteRenderer, layer: 1, sprite: {svg: art/logo/studio.svg, ppu: 80}}")
w("          - {class: AnimationPlayer, controller: anim/logo.anim, defaultState: Appear}")
w("  - name: Music")
w("    components:")
w("      - {class: SoundSource, loop: true}")
w("      - {class: MusicManager, tracks: [music/menu_a.recipe, music/menu_b.recipe]}")
w("      - {class: UserPref}")
w("  - name: GameWorld")
w("    children:")
w("      - name: Levels")
w("        children:")
for n in LEVELS_MADE:
    w("          - include: levels/level%d.yaml" % n)

text = "\n".join(out) + "\n"
with open(OUT, "w") as f:
    f.write(text)
print("wrote", os.path.relpath(OUT))

# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/check_level_assets.py on a small tree of three levels: it names each asset two levels
share (the same file, a copy of it, the same gesture under another name) with both levels, and
nothing that is shared on purpose or only looks alike by name."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(REPO, "tools", "check_level_assets.py")

SPIN = "        length: 1\n        tracks:\n          - property: rotation\n            keys: [[0, 0], [1, 360]]\n"
HOP = "        length: 1\n        tracks:\n          - property: position.y\n            keys: [[0, 0], [0.5, 1], [1, 0]]\n"


def anim(name, body):
    return f"version: 1\nlayers:\n  - name: Act\n    states:\n      {name}:\n{body}"


def level(n, picture, sound, state):
    # A thing made from the shared template, with a burst of the shared particle dot.
    return textwrap.dedent(f"""\
        version: 1
        objects:
          - name: Level{n}
            children:
              - name: Thing
                template: levels/templates/thing.yaml
                with: {{voice: {sound}}}
                components:
                  - {{class: ActionPlayAnim, stageOrder: 0, animator: ./Body, stateName: {state}, lengthTime: 1}}
                  - {{class: ParticleSystem, settings: particles/level{n}_burst.particles}}
                children:
                  - template: levels/templates/body.yaml
                    with: {{picture: {picture}, anim: anim/level{n}.anim}}
        """)


FILES = {
    "levels/templates/thing.yaml": "version: 1\n",
    "levels/templates/body.yaml": "version: 1\n",
    "art/fx/dot.svg": "<svg/>\n",
    # level 2's sun is level 1's, copied with a comment of its own
    "art/levels/level1/sun.svg": "<svg><!-- the farm's sun --><circle r='5'/></svg>\n",
    "art/levels/level2/sun.svg": "<svg><!-- the sea's sun -->\n  <circle r='5'/></svg>\n",
    "art/levels/level3/frog.svg": "<svg><circle r='6'/></svg>\n",
    "sounds/pop.recipe": "# a pop\nvoice a\n  pitch 900\n",
    "sounds/level3_frog.recipe": "voice a\n  pitch 200\n",
    # the same tracks as level 1's Spin under another name; level 3's Spin is only named alike
    "anim/level1.anim": anim("Spin", SPIN),
    "anim/level2.anim": anim("Twirl", SPIN),
    "anim/level3.anim": anim("Spin", HOP),
    "levels/level1.yaml": level(1, "art/levels/level1/sun.svg", "sounds/pop.recipe", "Spin"),
    "levels/level2.yaml": level(2, "art/levels/level2/sun.svg", "sounds/pop.recipe", "Twirl"),
    "levels/level3.yaml": level(3, "art/levels/level3/frog.svg", "sounds/level3_frog.recipe", "Spin"),
}
for n in (1, 2, 3):
    FILES[f"particles/level{n}_burst.particles"] = f"# level {n}'s burst\nsprite: art/fx/dot.svg\nbursts: [[0, {n}]]\n"


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for (rel, text) in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        out = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return out.returncode, out.stdout.splitlines()


class CheckLevelAssets(unittest.TestCase):
    def test_every_shared_asset_is_named_with_both_levels(self):
        code, lines = run(FILES)
        self.assertEqual(code, 1)
        self.assertEqual(lines[:-1], [
            "levels 1 and 2 share anim/level1.anim state Spin and anim/level2.anim state Twirl (the same gesture)",
            "levels 1 and 2 share art/levels/level1/sun.svg and art/levels/level2/sun.svg (the same content)",
            "levels 1 and 2 share sounds/pop.recipe",
        ])

    def test_levels_with_their_own_assets_pass(self):
        own = dict(FILES)
        own["levels/level2.yaml"] = level(2, "art/levels/level2/sun.svg", "sounds/level3_frog.recipe", "Twirl") \
            .replace("level3_frog", "level2_wave")
        own["sounds/level2_wave.recipe"] = "voice a\n  pitch 300\n"
        own["art/levels/level2/sun.svg"] = "<svg><rect width='5'/></svg>\n"
        own["anim/level2.anim"] = anim("Twirl", HOP.replace("1]", "2]"))
        code, lines = run(own)
        self.assertEqual((code, lines), (0, ["every level's own assets are its own"]))

    def test_the_finales_guests_are_earlier_levels_drawings_on_purpose(self):
        # Level 3's finale brings level 1's sun as a guest: not a pair. The same sun outside the
        # guests is level 3's own again, and shared.
        guests = textwrap.indent(textwrap.dedent("""\
              - name: Party
                components:
                  - {class: LevelFinale, guests: ./Finale/Guests}
              - name: Finale
                children:
                  - name: Guests
                    children:
                      - name: Sun
                        components:
                          - {class: SpriteRenderer, sprite: {svg: art/levels/level1/sun.svg}}
            """), "    ")
        files = dict(FILES)
        files["levels/level3.yaml"] = FILES["levels/level3.yaml"] + guests
        code, lines = run(files)
        self.assertEqual(code, 1)
        self.assertFalse([l for l in lines if "levels 1 and 3" in l], lines)
        files["levels/level3.yaml"] += "      - name: Sky\n        components:\n" \
            "          - {class: SpriteRenderer, sprite: {svg: art/levels/level1/sun.svg}}\n"
        code, lines = run(files)
        self.assertIn("levels 1 and 3 share art/levels/level1/sun.svg", lines)


if __name__ == "__main__":
    unittest.main()

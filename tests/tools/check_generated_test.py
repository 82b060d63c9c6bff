# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/check_generated.py on a scratch copy of the tree with one fault put in: the check fails
and names the file and the script that makes it."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join("tools", "check_generated.py")


def append(rel, text):
    def spoil(root):
        with open(os.path.join(root, rel), "a") as f:
            f.write(text)
    return spoil


def replace(rel, old, new):
    def spoil(root):
        path = os.path.join(root, rel)
        with open(path) as f:
            s = f.read()
        assert old in s, (rel, old)
        with open(path, "w") as f:
            f.write(s.replace(old, new, 1))
    return spoil


def copy(rel, to):
    return lambda root: shutil.copy(os.path.join(root, rel), os.path.join(root, to))


# What goes wrong, the fault, and the line the check must print for it (or the lines: a fault
# can show twice).
CASES = [
    ("a picture changed by hand", append("assets/art/levels/level3/card.svg", "<!-- retouched -->\n"),
     "assets/art/levels/level3/card.svg: differs from what tools/level_art/level3.py makes"),
    ("the scene changed by hand", replace("assets/scenes/game.yaml", "timeToNextLevel: 10", "timeToNextLevel: 9"),
     "assets/scenes/game.yaml: differs from what tools/make_scene.py makes"),
    ("an icon's pixels changed", copy("dist/icons/16/org.pieceplay.game.png", "dist/icons/24/org.pieceplay.game.png"),
     "dist/icons/24/org.pieceplay.game.png: differs from what dist/icons/make_pngs.sh makes"),
    ("a leftover of a piece no longer drawn", copy("assets/art/levels/level1/cow.svg", "assets/art/levels/level1/yak.svg"),
     "assets/art/levels/level1/yak.svg: names tools/level_art/level1.py, which does not make it"),
    ("a new picture not in the tree",
     replace("tools/level_art/menu.py", '    save("bg", "menu.svg"', '    save("bg", "extra.svg", svg(8, 8, ""))\n    save("bg", "menu.svg"'),
     "assets/art/bg/extra.svg: tools/level_art/menu.py makes it, but the tree has no such file"),
    ("a script that does not name itself",
     replace("tools/make_scene.py", 'w("# " + mark(__file__))', 'w("# the scene")'),
     ["assets/scenes/game.yaml: tools/make_scene.py makes it without naming itself in it",
      "assets/scenes/game.yaml: differs from what tools/make_scene.py makes"]),
    ("a script whose output changes from run to run",
     replace("tools/make_scene.py", 'w("version: 1")', 'w("# %s" % os.urandom(4).hex())\nw("version: 1")'),
     "assets/scenes/game.yaml: tools/make_scene.py makes it differently each run"),
    ("a script that breaks", append("tools/level_art/level2.py", "\nraise SystemExit(3)\n"),
     "tools/level_art/level2.py: failed (exit 3"),
]


class CheckGenerated(unittest.TestCase):
    def run_check(self, root):
        return subprocess.run([sys.executable, os.path.join(root, CHECK), "--root", root],
                              capture_output=True, text=True)

    def scratch(self):
        root = tempfile.mkdtemp(prefix="pp-generated-test-")
        self.addCleanup(shutil.rmtree, root)
        for folder in ("tools", "assets", "dist", "src"):
            shutil.copytree(os.path.join(REPO, folder), os.path.join(root, folder),
                            ignore=shutil.ignore_patterns("__pycache__"))
        return root

    def test_each_fault_is_named(self):
        for what, spoil, lines in CASES:
            with self.subTest(what):
                root = self.scratch()
                spoil(root)
                done = self.run_check(root)
                self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
                # The fault put in and nothing else: the rest of the copy is as its scripts make it.
                faults = [l for l in done.stdout.splitlines() if l.startswith(("assets/", "dist/", "tools/"))]
                expected = lines if isinstance(lines, list) else [lines]
                self.assertEqual(len(faults), len(expected), done.stdout)
                for fault, line in zip(faults, expected):
                    self.assertTrue(fault.startswith(line), f"{fault!r} is not {line!r}")


if __name__ == "__main__":
    unittest.main()

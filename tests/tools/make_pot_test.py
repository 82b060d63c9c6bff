# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/make_pot.py on a scratch copy of the game's texts and catalogues with one fault each: the
check names it; --merge mends what msgmerge can; --new starts a catalogue that passes."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join("tools", "make_pot.py")
COPIED = ["tools", "assets/scenes", "assets/locale", "src/platform/ui/house_advert.cpp",
          "src/shell/parents_state.cpp", "src/shell/parents_question_state.cpp",
          "dist/org.pieceplay.game.metainfo.xml.in"]


def edit(rel, old, new):
    def spoil(root):
        path = os.path.join(root, rel)
        with open(path, encoding="utf-8") as f:
            s = f.read()
        assert old in s, (rel, old)
        with open(path, "w", encoding="utf-8") as f:
            f.write(s.replace(old, new))
    return spoil


ENTRY = '#. The cheer over a won level, in big letters.\nmsgid "Hooray!"\n'
# What goes wrong, the fault, what the check must say, and whether --merge mends it.
CASES = [
    ("a new label without a note", edit("assets/scenes/game.yaml", 'text: "For grown-ups"', 'text: "For parents"'),
     ['"For parents" has no note for translators', 'the note for "For grown-ups" is for a text the game no '
      'longer shows'], False),
    ("the template edited by hand", edit("assets/locale/pieceplay.pot", "msgid \"Hooray!\"", "msgid \"Hurray!\""),
     ["assets/locale/pieceplay.pot: stale"], True),
    ("an entry no text uses", edit("assets/locale/de.po", ENTRY, 'msgid "Play again"\nmsgstr "Nochmal"\n\n' + ENTRY),
     ['assets/locale/de.po: "Play again" is no text of the game any more'], True),
    ("an entry msgmerge put aside", edit("assets/locale/fr.po", ENTRY, '#~ msgid "Play again"\n#~ msgstr "Encore"\n\n' + ENTRY),
     ['assets/locale/fr.po: "Play again" is no text of the game any more'], True),
    ("a catalogue without a text", edit("assets/locale/it.po", 'msgid "Hooray!"', 'msgid "Hooray?"'),
     ['assets/locale/it.po: "Hooray?" is no text', 'assets/locale/it.po: has no entry for "Hooray!"'], True),
    ("a metainfo paragraph without a note",
     edit("dist/org.pieceplay.game.metainfo.xml.in", "collects nothing:", "collects\n      nothing at all:"),
     ['"The game needs no network and collects nothing at all: everything it keeps stays on the computer." has no '
      'note', 'the note for "The game needs no network and collects nothing: everything it keeps stays on the '
      'computer." is for a text'], False),
    ("a catalogue left out of the list msgfmt --xml reads", edit("assets/locale/LINGUAS", "nl\n", ""),
     ["assets/locale/LINGUAS: not the list of the catalogues"], True),
    ("a catalogue with an old note", edit("assets/locale/sv.po", "in big letters.", "in big red letters."),
     ["assets/locale/sv.po: not in step with the template's notes or order"], True),
]


class MakePot(unittest.TestCase):
    def scratch(self):
        root = tempfile.mkdtemp(prefix="pp-pot-")
        self.addCleanup(shutil.rmtree, root)
        for rel in COPIED:
            src, dst = os.path.join(REPO, rel), os.path.join(root, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if os.path.isdir(src):
                shutil.copytree(src, dst, ignore=shutil.ignore_patterns("__pycache__"))
            else:
                shutil.copy(src, dst)
        return root

    def run_script(self, root, *args):
        done = subprocess.run([sys.executable, os.path.join(root, SCRIPT), *args], capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr

    def test_the_copy_as_it_is_passes(self):
        self.assertEqual(self.run_script(self.scratch(), "--check")[0], 0)

    def test_each_fault_is_named_and_merge_mends_what_msgmerge_can(self):
        for what, spoil, said, mended in CASES:
            with self.subTest(what):
                root = self.scratch()
                spoil(root)
                code, out = self.run_script(root, "--check")
                self.assertEqual(code, 1, out)
                problems = [l for l in out.splitlines() if not l.endswith("translators' files")]
                self.assertEqual(len(problems), len(said), out)
                for line in said:
                    self.assertIn(line, out)
                if mended:
                    self.run_script(root, "--merge")
                    self.assertEqual(self.run_script(root, "--check")[0], 0, f"--merge left {what}")

    def test_a_new_catalogue_is_in_step_and_not_marked_as_made(self):
        root = self.scratch()
        code, out = self.run_script(root, "--new", "fi")
        self.assertEqual(code, 0, out)
        with open(os.path.join(root, "assets", "locale", "fi.po"), encoding="utf-8") as f:
            po = f.read()
        self.assertNotIn("Made by", po)
        self.assertIn('"Language: fi\\n"', po)
        self.assertEqual(self.run_script(root, "--check")[0], 0)


if __name__ == "__main__":
    unittest.main()

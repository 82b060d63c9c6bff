# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/spdx_headers.py on a small tree of one file of each kind: the check names the files
without their header, the fix puts each header where its format reads it as a comment and
changes nothing on a second run, and debian/copyright is held to the same licences."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(REPO, "tools", "spdx_headers.py")
G = "SPDX-License-Identifier: GPL-3.0-or-later"
C = "SPDX-License-Identifier: CC-BY-SA-4.0"

# A file, what it holds, and what it must hold after the fix (None: left as it is).
CASES = [
    ("src/a.cpp", "#include <x>\n", f"// {G}\n#include <x>\n"),
    ("tools/t.py", "#!/usr/bin/env python3\nprint(1)\n", f"#!/usr/bin/env python3\n# {G}\nprint(1)\n"),
    ("scripts/s.sh", "#!/bin/sh\n", f"#!/bin/sh\n# {G}\n"),
    ("tests/CMakeLists.txt", "add_test()\n", f"# {G}\nadd_test()\n"),
    ("assets/levels/l.yaml", "version: 1\n", f"# {G}\nversion: 1\n"),
    ("assets/sounds/pop.recipe", "# a pop\n", f"# {C}\n# a pop\n"),
    ("assets/art/dot.svg", '<svg width="2"><circle r="1"/></svg>',
     f'<svg width="2">\n<!-- {C} -->\n<circle r="1"/></svg>'),
    ("assets/ui/b.svg", '<?xml version="1.0"?>\n<!-- a badge -->\n<svg\n  a="x>y">\n<g/></svg>\n',
     f'<?xml version="1.0"?>\n<!-- a badge -->\n<svg\n  a="x>y">\n<!-- {C} -->\n<g/></svg>\n'),
    ("dist/a.metainfo.xml.in", '<?xml version="1.0"?>\n<component>\n</component>\n',
     '<?xml version="1.0"?>\n<component>\n<!-- SPDX-License-Identifier: CC0-1.0 -->\n</component>\n'),
    ("README.md", "# Title\n", f"<!-- {G} -->\n# Title\n"),
    ("web/index.html", "<!DOCTYPE html>\n<html></html>\n", f"<!DOCTYPE html>\n<!-- {G} -->\n<html></html>\n"),
    ("dist/game.6", ".TH GAME 6\n", f'.\\" {G}\n.TH GAME 6\n'),
    ("web/x.js", "", f"// {G}\n"),
    # Mended: a picture that claims the code's licence.
    ("assets/art/wrong.svg", f"<svg>\n<!-- {G} -->\n</svg>\n", f"<svg>\n<!-- {C} -->\n</svg>\n"),
    # Already right, no comment possible, or test data whose lines the tests count.
    ("src/b.h", f"// {G}\n#pragma once\n", None),
    ("web/m.webmanifest", "{}\n", None),
    ("LICENSE", "text\n", None),
    ("debian/changelog", "pieceplay (0.1) unstable; urgency=medium\n", None),
    ("tests/e2e/scripts/bad.pps", "wait 1\nbad\n", None),
    ("tests/data/layers/src/main.cpp", "#include <SDL.h>\n", None),
]


def run(root, *args):
    done = subprocess.run([sys.executable, SCRIPT, "--root", root, *args], capture_output=True, text=True)
    return done.returncode, done.stdout


class SpdxHeaders(unittest.TestCase):
    def tree(self, cases):
        root = tempfile.mkdtemp(prefix="pp-spdx-")
        self.addCleanup(shutil.rmtree, root)
        for rel, text, _ in cases:
            os.makedirs(os.path.dirname(os.path.join(root, rel)) or root, exist_ok=True)
            with open(os.path.join(root, rel), "w", newline="") as f:
                f.write(text)
        return root

    def contents(self, root):
        out = {}
        for rel, _, _ in CASES:
            with open(os.path.join(root, rel), newline="") as f:
                out[rel] = f.read()
        return out

    def test_the_check_names_each_file_without_its_header_and_the_fix_puts_it_in_its_place(self):
        root = self.tree(CASES)
        code, out = run(root, "--check")
        self.assertEqual(code, 1)
        named = {line.split(":")[0] for line in out.splitlines() if ": " in line}
        self.assertEqual(named, {rel for rel, _, after in CASES if after is not None})
        self.assertIn("assets/art/wrong.svg: says GPL-3.0-or-later, but it is CC-BY-SA-4.0", out)

        self.assertEqual(run(root)[0], 0)
        got = self.contents(root)
        for rel, before, after in CASES:
            self.assertEqual(got[rel], before if after is None else after, rel)
        self.assertEqual(run(root, "--check"), (0, ""))
        self.assertEqual(run(root)[0], 0)
        self.assertEqual(self.contents(root), got, "a second run changed a file")

    def test_a_kind_of_file_it_does_not_know_is_named_not_passed_over(self):
        root = self.tree([("data/table.csv", "a,b\n", None)])
        self.assertEqual(run(root, "--check"), (1, "data/table.csv: no comment style known for this kind "
                                                   "of file (tools/spdx_headers.py)\n1 file to see to\n"))

    def test_the_ctest_check_waits_for_its_marker(self):
        root = self.tree([("src/a.cpp", "int a;\n", None)])
        self.assertEqual(run(root, "--check", "--if-enforced")[0], 77)
        marker = os.path.join(root, "tools", ".spdx-enforced")
        os.makedirs(os.path.dirname(marker))
        open(marker, "w").close()
        self.assertEqual(run(root, "--check", "--if-enforced")[0], 1)
        run(root)
        self.assertEqual(run(root, "--check", "--if-enforced"), (0, ""), "the marker itself needs no header")

    def test_debian_copyright_must_give_every_file_its_licence(self):
        head = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\n"
        gpl = "Files: *\nCopyright: 2026 The studio\nLicense: GPL-3+\n\n"
        art = "Files: *.svg\n       assets/sounds/*.recipe\nCopyright: 2026 The studio\nLicense: CC-BY-SA-4.0\n"
        files = [("src/a.cpp", "", None), ("assets/art/x/dot.svg", "", None), ("assets/sounds/p.recipe", "", None)]
        for copyright, problems in [
            (head + gpl + art, ""),
            # The art paragraph first: the catch-all after it takes every file back.
            (head + art + "\n" + gpl, "assets/art/x/dot.svg: debian/copyright says GPL-3+, but it is CC-BY-SA-4.0\n"
                                      "assets/sounds/p.recipe: debian/copyright says GPL-3+, but it is CC-BY-SA-4.0\n"),
            (head + art, "debian/copyright: debian/copyright names no licence for it\n"
                         "src/a.cpp: debian/copyright names no licence for it\n"),
        ]:
            root = self.tree(files + [("debian/copyright", copyright, None)])
            code, out = run(root, "--copyright")
            self.assertEqual((code, out), (1, problems + "2 files to see to\n") if problems else (0, ""))

if __name__ == "__main__":
    unittest.main()

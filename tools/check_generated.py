#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes every generated file again, in a scratch copy of the tree, and fails when one differs
from the file in the tree; each failing file is named with the script that makes it.

    python3 tools/check_generated.py [--root DIR] [--build-dir DIR]

The generators: tools/make_scene.py, tools/make_pot.py (the translators' template), every
script in tools/level_art/, dist/icons/make_pngs.sh (needs rsvg-convert) and
dist/screenshots/take.sh (needs the built game: --build-dir, the folder
of pieceplay; without it the screenshots are left out, and said so). Each is run twice, so a
generator whose output changes from run to run is named too. Every file a generator writes must
name it (tools/made_by.py); a file in the tree that names a script which no longer makes it is
a leftover. Pictures are compared by their pixels and marks, not their compressed bytes, which
another zlib may pack otherwise.

Needs only Python's standard library, and bash for the shell generators."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # a check leaves the tree as it found it
from contact_sheet import read_png
from made_by import PNG_SIGNATURE, png_chunks, script_of

HERE = os.path.dirname(os.path.abspath(__file__))
# What the generators read and write; the copy holds these folders of the tree (src for the
# texts the code shows, which the translators' template has too).
FOLDERS = ("tools", "assets", "dist", "src")
LEVEL_ART = "tools/level_art"


def generators(root, build_dir):
    """(script, command, what it needs that is missing or None, whether it may be left out for
    that), in the order they run: the screenshots last, as they show what the others make."""
    gens = [("tools/make_scene.py", [sys.executable, "tools/make_scene.py"], None, False),
            ("tools/make_pot.py", [sys.executable, "tools/make_pot.py"], None, False)]
    for name in sorted(os.listdir(os.path.join(root, LEVEL_ART))):
        path = f"{LEVEL_ART}/{name}"
        # A helper module (common.py) is imported by the scripts, not run.
        if name.endswith(".py") and '__name__ == "__main__"' in open(os.path.join(root, path)).read():
            gens.append((path, [sys.executable, path], None, False))
    # A missing tool is a fault: scripts/deps.sh installs it, so CI never passes without the icons.
    rsvg = None if shutil.which("rsvg-convert") else "rsvg-convert: bash scripts/deps.sh test"
    gens.append(("dist/icons/make_pngs.sh", ["bash", "dist/icons/make_pngs.sh"], rsvg, False))
    game = None if build_dir else "--build-dir, the folder of the built game"
    gens.append(("dist/screenshots/take.sh", ["bash", "dist/screenshots/take.sh", build_dir or ""], game, True))
    return gens


def files_under(root):
    out = {}
    for folder in FOLDERS:
        for base, dirs, names in os.walk(os.path.join(root, folder)):
            dirs[:] = [d for d in dirs if d != "__pycache__"]
            for n in names:
                path = os.path.join(base, n)
                st = os.stat(path)
                out[os.path.relpath(path, root).replace(os.sep, "/")] = (st.st_mtime_ns, st.st_size)
    return out


def content(path):
    """What counts of a file: a picture's size, pixels and text chunks; anything else's bytes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != PNG_SIGNATURE:
        return data
    texts = [body for kind, body in png_chunks(data) if kind == b"tEXt"]
    return read_png(path), texts


def run(command, cwd):
    """Runs a generator; None, or what went wrong."""
    done = subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if done.returncode == 0:
        return None
    tail = (done.stderr or done.stdout).strip().splitlines()[-3:]
    return f"exit {done.returncode}: " + " / ".join(tail)


def check(root, build_dir):
    problems, left_out = [], []
    with tempfile.TemporaryDirectory(prefix="pp-generated-") as scratch:
        for folder in FOLDERS:
            shutil.copytree(os.path.join(root, folder), os.path.join(scratch, folder), symlinks=True,
                            ignore=shutil.ignore_patterns("__pycache__"))
        # Marked files go from the copy: one that its script no longer makes is then missing.
        marked = {}
        for rel in files_under(scratch):
            script = script_of(os.path.join(scratch, rel))
            if script:
                marked[rel] = script
                os.remove(os.path.join(scratch, rel))
        written, skipped, unstable = {}, set(), set()
        for script, command, missing, optional in generators(scratch, build_dir):
            if missing:
                (left_out if optional else problems).append(f"{script}: not run, needs {missing}")
                skipped.add(script)
                continue
            before = files_under(scratch)
            failed = run(command, scratch)
            if failed:
                problems.append(f"{script}: failed ({failed})")
                skipped.add(script)
                continue
            after = files_under(scratch)
            mine = sorted(rel for rel, st in after.items() if before.get(rel) != st)
            first = {rel: content(os.path.join(scratch, rel)) for rel in mine}
            failed = run(command, scratch)
            for rel in mine:
                written[rel] = script
                if not failed and content(os.path.join(scratch, rel)) != first[rel]:
                    problems.append(f"{rel}: {script} makes it differently each run")
                    unstable.add(rel)
            if failed:
                problems.append(f"{script}: failed on its second run ({failed})")
        for rel, script in sorted(written.items()):
            mine = os.path.join(scratch, rel)
            theirs = os.path.join(root, rel)
            if script_of(mine) != script:
                problems.append(f"{rel}: {script} makes it without naming itself in it")
            if not os.path.exists(theirs):
                problems.append(f"{rel}: {script} makes it, but the tree has no such file")
            elif rel not in unstable and content(mine) != content(theirs):
                problems.append(f"{rel}: differs from what {script} makes (run it)")
        for rel, script in sorted(marked.items()):
            if rel not in written and script not in skipped:
                problems.append(f"{rel}: names {script}, which does not make it")
    for p in problems:
        print(p)
    for l in left_out:
        print(f"left out: {l}")
    if problems:
        print(f"{len(problems)} fault{'' if len(problems) == 1 else 's'} in the generated files")
        return 1
    print(f"{len(written)} generated files match their scripts")
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=os.path.join(HERE, ".."), help="the tree to check (this one)")
    ap.add_argument("--build-dir", help="the folder of the built game, for the screenshots")
    a = ap.parse_args()
    build_dir = os.path.abspath(a.build_dir) if a.build_dir else None
    return check(os.path.abspath(a.root), build_dir)


if __name__ == "__main__":
    sys.exit(main())

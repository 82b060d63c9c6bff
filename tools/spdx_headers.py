#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts a one-line SPDX licence header at the top of every file of the tree whose format has a
comment, and checks that each has the right one; LICENSE says which licence is whose.

    python3 tools/spdx_headers.py              add the missing headers, mend wrong ones
    python3 tools/spdx_headers.py --check      change nothing; list the files that lack theirs
    python3 tools/spdx_headers.py --copyright  list the files debian/copyright licenses otherwise

The pictures, sounds and music are CC-BY-SA-4.0, the metainfo CC0-1.0, everything else
GPL-3.0-or-later. The header
goes on the first line (after a #! line or an HTML doctype); in XML and SVG right after the root
element's start tag, where the generated pictures carry their mark too: a picture's problems are
reported at the root's line, which stays where it was. Formats without comments (JSON, PNG, the
licence texts, debian/changelog) get none; debian/copyright covers them. Test data is left alone:
its tests read its bytes and line numbers. Files that write files (tools/make_scene.py,
tools/level_art/, tools/make_pot.py, tools/make_components.sh) write the header themselves, so
running this changes no generated file.

Needs only Python's standard library (and git, to list the files a work tree tracks)."""
import argparse
import fnmatch
import os
import re
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TAG = "SPDX-License-Identifier:"
GPL = "GPL-3.0-or-later"
CC = "CC-BY-SA-4.0"
CC0 = "CC0-1.0"
# What is art: pictures, and the recipes the synthesiser makes the sounds and music from.
ART = ("*.svg", "*.png", "assets/sounds/*.recipe", "assets/music/*.recipe")
# The software centres' metadata, which AppStream wants free of conditions.
METADATA = ("dist/*.metainfo.xml.in",)
# Files whose bytes are what a test reads (line numbers in messages, fuzz seeds, stored screens).
TEST_DATA = ("tests/data/*", "tests/e2e/scripts/*", "tests/fuzz/corpus/*", "tests/e2e/screens/*")
# What a build leaves in a tree that is no git work tree (a source package being built), as
# .gitignore has it.
BUILD_OUTPUT = (".git", "build*", "obj-*", "*/node_modules", "*__pycache__", "debian/.debhelper",
                "debian/tmp", "debian/pieceplay", "debian/pieceplay-dbgsym", "debian/files",
                "debian/*.substvars", "debian/debhelper-build-stamp", "debian/*.debhelper.log")
# The marker that turns the ctest check on; see tests/CMakeLists.txt.
ENFORCED = os.path.join("tools", ".spdx-enforced")
# How far down a header may stand and still count: an XML declaration, a description comment and
# a root tag may come before it.
HEAD_LINES = 6

HASH, SLASH, XML, MARKUP, ROFF, NONE = "#", "//", "xml", "markup", "roff", None
BY_SUFFIX = {
    ".c": SLASH, ".cpp": SLASH, ".cpp.in": SLASH, ".h": SLASH, ".js": SLASH, ".mjs": SLASH,
    ".py": HASH, ".sh": HASH, ".cmake": HASH, ".yaml": HASH, ".yml": HASH, ".anim": HASH,
    ".particles": HASH, ".recipe": HASH, ".pps": HASH, ".po": HASH, ".pot": HASH,
    ".desktop": HASH, ".gitignore": HASH, ".npmrc": HASH, ".clang-format": HASH,
    ".svg": XML, ".xml": XML, ".xml.in": XML,
    ".md": MARKUP, ".html": MARKUP,
    ".6": ROFF,
    ".png": NONE, ".json": NONE, ".webmanifest": NONE,
}
BY_NAME = {
    "debian/rules": HASH, "debian/control": HASH, "debian/watch": HASH,
    "LICENSE": NONE, "COPYING": NONE, "debian/changelog": NONE, "debian/copyright": NONE,
    "debian/source/format": NONE, ENFORCED.replace(os.sep, "/"): NONE,
    # The catalogues msgfmt --xml merges; gettext reads # lines in it as comments.
    "assets/locale/LINGUAS": HASH,
}
# DEP-5's short names of the two licences.
DEP5_NAMES = {"GPL-3+": GPL, "CC-BY-SA-4.0": CC, "CC0-1.0": CC0}


def licence_of(rel):
    if any(fnmatch.fnmatchcase(rel, p) for p in METADATA):
        return CC0
    return CC if any(fnmatch.fnmatchcase(rel, p) for p in ART) else GPL


def kind_of(rel, text):
    """The comment style of a file, NONE for a format without comments; KeyError when unknown."""
    if rel in BY_NAME:
        return BY_NAME[rel]
    name = os.path.basename(rel)
    if name == "CMakeLists.txt":
        return HASH
    for suffix in sorted(BY_SUFFIX, key=len, reverse=True):
        if name.endswith(suffix):
            return BY_SUFFIX[suffix]
    if text.startswith("#!"):
        return HASH
    raise KeyError(rel)


def header(kind, licence):
    return {HASH: f"# {TAG} {licence}", SLASH: f"// {TAG} {licence}", XML: f"<!-- {TAG} {licence} -->",
            MARKUP: f"<!-- {TAG} {licence} -->", ROFF: f'.\\" {TAG} {licence}'}[kind]


def line_for(rel):
    """The header line of the file at rel (from the top of the tree): what a generator writes."""
    return header(kind_of(rel, ""), licence_of(rel))


def found(text):
    """(offset, end, licence) of the header in a file's first lines, or None."""
    head = "".join(text.splitlines(keepends=True)[:HEAD_LINES])
    m = re.search(re.escape(TAG) + r"[ \t]*([^\s>*]+)", head)
    return (m.start(1), m.end(1), m.group(1)) if m else None


def root_tag_end(text):
    """Where the XML root element's start tag ends (just after its '>'), or None."""
    pos = 0
    while True:
        lt = text.find("<", pos)
        if lt < 0:
            return None
        if text.startswith("<?", lt):
            pos = text.find("?>", lt) + 2
        elif text.startswith("<!--", lt):
            pos = text.find("-->", lt) + 3
        elif text.startswith("<!", lt):
            pos = text.find(">", lt) + 1
        else:
            quote = None
            for i in range(lt + 1, len(text)):
                c = text[i]
                if quote:
                    quote = None if c == quote else quote
                elif c in "\"'":
                    quote = c
                elif c == ">":
                    return None if text[i - 1] == "/" else i + 1
            return None
        if pos <= 0:
            return None


def with_header(text, kind, line):
    """The text with the header line put in its place; None when the file has no such place."""
    if kind == XML:
        end = root_tag_end(text)
        if end is None:
            return None
        rest = text[end:]
        return text[:end] + "\n" + line + ("" if rest.startswith("\n") else "\n") + rest
    first_line_stays = text.startswith("#!") or (kind == MARKUP and text[:9].lower() == "<!doctype")
    if first_line_stays:
        nl = text.find("\n")
        if nl < 0:
            return text + "\n" + line + "\n"
        return text[:nl + 1] + line + "\n" + text[nl + 1:]
    return line + "\n" + text


def tracked_files(root):
    """The files of the tree, relative, in forward slashes: what git tracks (new files it has not
    been told of included), or, outside a work tree, what is there less build output."""
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                             capture_output=True, check=True).stdout.decode()
        return sorted({f for f in out.split("\0") if f and os.path.isfile(os.path.join(root, f))})
    except (OSError, subprocess.CalledProcessError):
        pass
    files = []
    for base, dirs, names in os.walk(root):
        rel_base = os.path.relpath(base, root).replace(os.sep, "/")
        rel = (lambda n: n) if rel_base == "." else (lambda n: f"{rel_base}/{n}")
        built = lambda n: any(fnmatch.fnmatchcase(rel(n), p) for p in BUILD_OUTPUT)  # noqa: E731
        dirs[:] = [d for d in dirs if not built(d)]
        files += [rel(n) for n in names if not built(n)]
    return sorted(files)


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return None  # binary: a picture, a font


def headers(root, fix):
    """Adds or mends headers (fix) or lists what is missing; returns the problems left."""
    problems, changed = [], 0
    for rel in tracked_files(root):
        if any(fnmatch.fnmatchcase(rel, p) for p in TEST_DATA):
            continue
        path = os.path.join(root, rel)
        text = read(path)
        try:
            kind = kind_of(rel, text or "")
        except KeyError:
            problems.append(f"{rel}: no comment style known for this kind of file (tools/spdx_headers.py)")
            continue
        if kind is NONE or text is None:
            continue
        licence = licence_of(rel)
        have = found(text)
        if have and have[2] == licence:
            continue
        if have:
            new = text[:have[0]] + licence + text[have[1]:]
            what = f"{rel}: says {have[2]}, but it is {licence}"
        else:
            new = with_header(text, kind, header(kind, licence))
            what = f"{rel}: no SPDX line (it is {licence})"
        if new is None:
            problems.append(f"{rel}: no place for an SPDX line (no root element)")
        elif fix:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(new)
            changed += 1
        else:
            problems.append(what)
    if fix:
        print(f"spdx_headers: {changed} file{'' if changed == 1 else 's'} given a header")
    return problems


def dep5_paragraphs(text):
    """(globs, licence short name) of each Files paragraph of a machine-readable copyright file."""
    out = []
    for para in re.split(r"\n\s*\n", text):
        fields, key = {}, None
        for line in para.splitlines():
            if line.startswith((" ", "\t")) and key:
                fields[key] += "\n" + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = value.strip()
        if "Files" in fields and "License" in fields:
            out.append((fields["Files"].split(), fields["License"].splitlines()[0].strip()))
    return out


def dep5_match(glob, rel):
    # In debian/copyright '*' crosses folders and '?' is one character; nothing else is special.
    pattern = "".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in glob)
    return re.fullmatch(pattern, rel) is not None


def copyright_problems(root):
    path = os.path.join(root, "debian", "copyright")
    if not os.path.exists(path):
        return ["debian/copyright: missing"]
    paragraphs = dep5_paragraphs(read(path) or "")
    problems = []
    for rel in tracked_files(root):
        name = None
        for globs, short in paragraphs:
            if any(dep5_match(g, rel) for g in globs):
                name = short  # the last paragraph that matches holds
        if name is None:
            problems.append(f"{rel}: debian/copyright names no licence for it")
        elif DEP5_NAMES.get(name) != licence_of(rel):
            problems.append(f"{rel}: debian/copyright says {name}, but it is {licence_of(rel)}")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=REPO, help="the tree (this one)")
    ap.add_argument("--check", action="store_true", help="change nothing; fail on a missing or wrong header")
    ap.add_argument("--copyright", action="store_true", help="check debian/copyright against the licences")
    ap.add_argument("--line", metavar="FILE", help="print the header line FILE (from the top of the tree) gets")
    ap.add_argument("--if-enforced", action="store_true",
                    help=f"with --check: skip (exit 77) while {ENFORCED} does not exist")
    a = ap.parse_args()
    root = os.path.abspath(a.root)
    if a.line:
        print(line_for(a.line))
        return 0
    if a.copyright:
        problems = copyright_problems(root)
    else:
        if a.if_enforced and not os.path.exists(os.path.join(root, ENFORCED)):
            print(f"skipped: the headers are checked once {ENFORCED} exists")
            return 77
        problems = headers(root, fix=not a.check)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} file{'' if len(problems) == 1 else 's'} to see to")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every level's own things are its own: no two levels share a drawing, a gesture or a sound.

    tools/check_level_assets.py [ASSETS]

ASSETS defaults to the assets folder beside this script. A level's assets are what its level
file names (pictures, sounds, particle settings and the pictures those throw, animation files)
and the states its ActionPlayAnims play. Two levels share one when both name the same file, or
files whose content is the same once comments and spacing are left out (a copy of a drawing
under another level's folder is still the same drawing), or states with the same tracks under
any name. Each shared asset is printed with both levels, one line a pair; the exit status is 1
when there is any.

What the game shares on purpose is in SHARED below, each with its reason: a kind of asset, not a
pair of levels, so that a new level sharing it is covered by the same reason. The finale's
guests (the object its LevelFinale names in `guests`, with all it holds) are friends from the
earlier levels coming to the party: they are those levels' own drawings on purpose, and are
not counted as the last level's own.
"""

import fnmatch
import hashlib
import itertools
import re
import sys
from pathlib import Path

import yaml

# (pattern over the asset's path under assets/, why every level may use it)
SHARED = [
    ("levels/templates/*", "the block every tappable thing repeats, written once"),
    ("art/fx/*", "plain shapes that particle bursts throw, tinted by each burst's own settings"),
    ("art/levels/*/drop.svg", "a plain white drop for splashes, tinted by each burst's settings"),
    ("art/levels/*/bubble.svg", "a plain see-through bubble for bubble bursts"),
    ("art/levels/*/puff.svg", "a plain puff that smoke and dust bursts throw, tinted by each"),
    ("art/levels/*/leaf.svg", "a plain leaf that falling-leaves bursts throw, tinted by each"),
    ("art/levels/*/cloud.svg", "the far clouds: the one sky every place lies under, no thing of its own"),
]

REF = re.compile(r"\b((?:art|sounds|anim|particles|levels/templates)/[\w./-]+\.(?:svg|png|recipe|anim|particles|yaml))")
STATE = re.compile(r"\bstateName: (\w+)")
SPRITE = re.compile(r"^sprite: (\S+)", re.M)
XML_COMMENT = re.compile(r"<!--.*?-->", re.S)
HASH_COMMENT = re.compile(r"(?:^|(?<=\s))#.*$", re.M)


def shared(path):
    return any(fnmatch.fnmatch(path, pattern) for (pattern, _) in SHARED)


def content_key(assets, path):
    """The file's content without comments and spacing; None when it cannot be read."""
    try:
        text = (assets / path).read_text()
    except OSError:
        return None
    if path.endswith(".svg"):
        text = XML_COMMENT.sub("", text)
    else:
        text = HASH_COMMENT.sub("", text)
    return hashlib.sha1("".join(text.split()).encode()).hexdigest()


def anim_states(assets, path):
    """Every state of an animation file: name -> its tracks, as a comparable text."""
    try:
        data = yaml.safe_load((assets / path).read_text()) or {}
    except (OSError, yaml.YAMLError):
        return {}
    states = {}
    for layer in data.get("layers") or []:
        for (name, state) in (layer.get("states") or {}).items():
            states[name] = yaml.safe_dump(state, sort_keys=True)
    return states


GUESTS = re.compile(r"\bguests:\s*(?:\./)?(?:[\w-]+/)*([\w-]+)")


def without_guests(text):
    """The level file without the object its finale names as the guests, and what that holds."""
    names = GUESTS.findall(text)
    if not names:
        return text
    kept, inside = [], None
    for line in text.splitlines(keepends=True):
        indent = len(line) - len(line.lstrip())
        if inside is not None:
            if not line.strip() or indent > inside:
                continue
            inside = None
        m = re.match(r"\s*- name: (\S+)\s*$", line)
        if m and m.group(1) in names:
            inside = indent
            continue
        kept.append(line)
    return "".join(kept)


def level_assets(assets, level_file):
    """What one level names: its files and the gestures it plays (name, animation file)."""
    text = without_guests(level_file.read_text())
    files = set(REF.findall(text))
    for particles in [f for f in files if f.endswith(".particles")]:
        try:
            files.update(SPRITE.findall((assets / particles).read_text()))
        except OSError:
            pass
    anims = sorted(f for f in files if f.endswith(".anim"))
    gestures = set()
    for name in STATE.findall(text):
        for anim in anims:
            if name in anim_states(assets, anim):
                gestures.add((name, anim))
                break
    return files, gestures


def level_number(path):
    m = re.fullmatch(r"level(\d+)\.yaml", path.name)
    return int(m.group(1)) if m else None


def shared_pairs(assets):
    """(what is shared, level a, level b) for every pair of levels that share an asset."""
    levels = sorted((n, p) for p in (assets / "levels").glob("level*.yaml")
                    if (n := level_number(p)) is not None)
    # what -> {level: the level's own name for it}
    users = {}

    def use(key, level, name):
        users.setdefault(key, {}).setdefault(level, name)

    for (n, path) in levels:
        files, gestures = level_assets(assets, path)
        for f in sorted(files):
            if shared(f):
                continue
            use(("file", f), n, f)
            key = content_key(assets, f)
            if key:
                use(("content", key), n, f)
        for (name, anim) in sorted(gestures):
            if shared(anim):
                continue
            use(("state", anim_states(assets, anim)[name]), n, f"{anim} state {name}")
    pairs = set()
    for (key, by_level) in users.items():
        for (a, b) in itertools.combinations(sorted(by_level), 2):
            if key[0] == "file":
                what = key[1]
            elif by_level[a] == by_level[b]:
                continue  # the same file, said once already
            else:
                kind = "the same gesture" if key[0] == "state" else "the same content"
                what = f"{by_level[a]} and {by_level[b]} ({kind})"
            pairs.add((what, a, b))
    return sorted(pairs, key=lambda p: (p[1], p[2], p[0]))


def main(argv):
    assets = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "assets"
    pairs = shared_pairs(assets)
    for (what, a, b) in pairs:
        print(f"levels {a} and {b} share {what}")
    if pairs:
        print(f"{len(pairs)} assets shared between two levels; give each level its own, "
              "or add the kind to SHARED in tools/check_level_assets.py with the reason")
        return 1
    print("every level's own assets are its own")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists the includes between the folders of src/ and fails when one points up the layers.

    python3 tools/check_layers.py [SRC_DIR]

The layers, from the bottom: the platform; then the game's own folders, each standing only on
the ones below it (common and debug at the bottom, then tween, shell, input, levels, puzzle);
the backends stand on the platform alone; the drivers (the automatic and free-play players, the
soak, the content check) on the game, the backends and the platform; app, at the top, may use
everything. A folder may always use itself.

SDL belongs to the backends. The platform may use SDL's picture and font libraries only inside
the .cpp files that decode pictures and fonts, never in a header, so no SDL type reaches the
game; no other folder, app and the game's included, names an SDL header at all, however the
include is written (<SDL.h>, <SDL_mixer.h>, "SDL.h", <SDL2/SDL.h>)."""
import os, re, sys

# Each folder's rank among the game's folders; a folder may include any of rank at most its own.
GAME = {"common": 1, "debug": 1, "tween": 2, "shell": 3, "input": 4, "levels": 5, "puzzle": 6}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')
# SDL's own headers however they are named: in their folder (<SDL2/SDL.h>), or bare from SDL's
# include folder on the path (<SDL.h>, <SDL_mixer.h>, "SDL_image.h").
SDL = re.compile(r'^\s*#\s*include\s*[<"]\s*(SDL\d*/|SDL(_\w+)?\.h\b)')
# The platform's only doors to SDL: decoding pictures, and drawing text with a font.
SDL_IN_PLATFORM = {"platform/render/texture_loader.cpp", "platform/ui/ui_fonts.cpp"}

def allowed(src, dst):
    if src == dst or src == "app":
        return True
    if src == "platform":
        return False
    if src == "backend":
        return dst == "platform"
    if src == "drivers":
        return dst in ("platform", "backend") or dst in GAME
    if src in GAME:
        return dst == "platform" or (dst in GAME and GAME[dst] <= GAME[src])
    return False

def sdl_allowed(rel):
    return rel.split("/", 1)[0] == "backend" or rel in SDL_IN_PLATFORM

def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src")
    counts, wrong = {}, []
    for folder in sorted(os.listdir(root)):
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()  # the same order of lines on every file system
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".c")):
                    continue
                path = os.path.join(base, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                for n, line in enumerate(open(path, encoding="utf-8"), 1):
                    if SDL.match(line) and not sdl_allowed(rel):
                        wrong.append("src/%s:%d: %s includes SDL, which belongs to the backends"
                                     % (rel, n, folder))
                    m = INCLUDE.match(line)
                    if not m or not os.path.isdir(os.path.join(root, m.group(1))):
                        continue
                    dst = m.group(1)
                    counts[(folder, dst)] = counts.get((folder, dst), 0) + 1
                    if not allowed(folder, dst):
                        wrong.append("src/%s:%d: %s includes %s, which stands above it"
                                     % (rel, n, folder, dst))
    for (src, dst), n in sorted(counts.items()):
        if src != dst:
            print("%-9s -> %-9s %4d%s" % (src, dst, n, "" if allowed(src, dst) else "  UP"))
    for w in wrong:
        print(w, file=sys.stderr)
    if wrong:
        print("%d includes point up the layers" % len(wrong), file=sys.stderr)
        return 1
    print("no include points up the layers")
    return 0

if __name__ == "__main__":
    sys.exit(main())

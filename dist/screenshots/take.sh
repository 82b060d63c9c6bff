#!/usr/bin/env bash
# Takes the software centres' screenshots with the game itself, in English at 1280x720:
# the first puzzle at its start, its picture come alive, the level selection.
# Usage: dist/screenshots/take.sh [BUILD_DIR]   (default: build)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
game="$(cd "${1:-build}" && pwd)/pieceplay"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$game" --headless --lang en --data-dir "$work/a" --autoplay-level 1 --shots "$work/shots" >/dev/null
cp shots/l1_01_puzzle_start.png "$here/puzzle.png"
cp shots/l1_07_stage1.png "$here/play.png"
"$game" --headless --lang en --data-dir "$work/b" --script "$root/tools/sheets/words.pps" >/dev/null
cp words_levels.png "$here/levels.png"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the screens with words (the parents' area, the level selection) in English and in
# every language of assets/locale/, on a wide and a narrow screen, to look at after a
# translation changed: no text cut off, no empty boxes for letters the font lacks.
# Usage: tools/lang_shots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, lang_shots)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-build}" && pwd)"
mkdir -p "${2:-lang_shots}"
out="$(cd "${2:-lang_shots}" && pwd)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
langs=(en)
for po in "$root"/assets/locale/*.po; do langs+=("$(basename "$po" .po)"); done
for lang in "${langs[@]}"; do
  for size in 1280x720 1024x768; do
    dir="$out/$lang-$size"
    mkdir -p "$dir"
    (cd "$dir" && "$build/pieceplay" --headless --lang "$lang" --size "$size" --data-dir "$data/$lang-$size" \
      --script "$root/tools/sheets/words.pps" >/dev/null)
  done
done
echo "pictures in $out"

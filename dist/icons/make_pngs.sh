#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the menu icon's PNG sizes from its SVG (run after changing the drawing; needs librsvg2-bin,
# which scripts/deps.sh test installs).
set -euo pipefail
cd "$(dirname "$0")"
for s in 16 24 32 48 64 128 256 512; do
  mkdir -p "$s"
  rsvg-convert -w "$s" -h "$s" org.pieceplay.game.svg -o "$s/org.pieceplay.game.png"
  python3 ../../tools/made_by.py "$s/org.pieceplay.game.png" make_pngs.sh \
    "from org.pieceplay.game.svg; edit that and run the script, not this file"
done

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the game into a throw-away prefix, checks what the desktop and the software centres
# read (desktop entry, AppStream metainfo, icons, manual page), and runs the installed game's
# content check from a folder far from the sources, as a user's game would run.
# Usage: scripts/install_check.sh [BUILD_DIR]   (default: build, already built)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
prefix="$(mktemp -d)"
away="$(mktemp -d)"
trap 'rm -rf "$prefix" "$away"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
share="$prefix/share"
desktop-file-validate "$share/applications/org.pieceplay.game.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/org.pieceplay.game.metainfo.xml"
for f in icons/hicolor/scalable/apps/org.pieceplay.game.svg icons/hicolor/48x48/apps/org.pieceplay.game.png \
         icons/hicolor/256x256/apps/org.pieceplay.game.png man/man6/pieceplay.6 pieceplay/scenes/game.yaml \
         pieceplay/locale/de.po; do
  [ -s "$share/$f" ] || { echo "install_check: $f is not installed" >&2; exit 1; }
done
# The menu describes the game in every language the game speaks.
for po in assets/locale/*.po; do
  lang="$(basename "$po" .po)"
  for key in GenericName Comment; do
    grep -q "^$key\[$lang\]=" "$share/applications/org.pieceplay.game.desktop" || {
      echo "install_check: the desktop entry has no $key[$lang]" >&2; exit 1; }
  done
done
man --warnings -l "$share/man/man6/pieceplay.6" >/dev/null 2>"$away/man.log" || true
if [ -s "$away/man.log" ]; then cat "$away/man.log" >&2; exit 1; fi

# Nothing of the source tree may be needed: the sources' data folder is hidden from the game by
# running it from elsewhere, with preferences in a fresh folder and the system's locale.
cd "$away"
XDG_DATA_HOME="$away/data" "$prefix/bin/pieceplay" --validate | tee "$away/validate.log"
grep -q "in $prefix/share/pieceplay: no problems found" "$away/validate.log" || {
  echo "install_check: the installed game did not read its installed data" >&2; exit 1; }
echo "install_check: the installed game in $prefix is complete"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a clean clone of the committed tree (what is not committed is
# not in it), with the tests, checks it with lintian, and plays the game installed from it into
# a scratch root: its content check and one level won by the automatic player.
# Usage: scripts/deb.sh [OUT_DIR]   (default: build-deb; the .deb, its -dbgsym and the logs go there)
# About 2 minutes on 15 cores, the build and the whole test suite; DEB_BUILD_OPTIONS=nocheck
# leaves the tests out (1 minute), as CI does, whose first pass ran them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test deb
out="$(mkdir -p "${1:-build-deb}" && cd "${1:-build-deb}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

git clone -q --no-hardlinks "$(pwd)" "$work/pieceplay"
(cd "$work/pieceplay" && dpkg-checkbuilddeps && dpkg-buildpackage -us -uc -b -j"$(nproc)") \
  >"$out/build.log" 2>&1 || { tail -n 40 "$out/build.log" >&2; echo "deb: the build failed; $out/build.log" >&2; exit 1; }
rm -f "$out"/*.deb "$out"/*.changes "$out"/*.buildinfo
cp "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$out/"
changes="$(ls "$out"/*.changes)"
deb="$(ls "$out"/pieceplay_*.deb)"

# Every error and warning fails; the informational tags are shown, each explained in
# debian/pieceplay.lintian-overrides or in the README.
lintian --fail-on error,warning --info --display-info "$changes" | tee "$out/lintian.log"

# Installed into a scratch root, run from a folder far from the sources with a fresh home.
root="$work/root"
away="$work/away"
mkdir -p "$root" "$away"
dpkg -x "$deb" "$root"
game="$root/usr/games/pieceplay"
desktop-file-validate "$root/usr/share/applications/org.pieceplay.game.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.pieceplay.game.metainfo.xml"
cd "$away"
HOME="$away" XDG_DATA_HOME="$away/data" "$game" --validate | tee "$out/validate.log"
grep -q "in $root/usr/share/games/pieceplay: no problems found" "$out/validate.log" || {
  echo "deb: the installed game did not read its installed data" >&2; exit 1; }
HOME="$away" XDG_DATA_HOME="$away/data" "$game" --headless --autoplay-level 1 >"$out/autoplay.log" 2>&1 || {
  tail -n 20 "$out/autoplay.log" >&2; echo "deb: the installed game could not win level 1" >&2; exit 1; }
dpkg-deb -I "$deb" | grep -E "Installed-Size|Depends"
ls -l "$out"/*.deb
echo "deb: $deb is built, lintian-clean, and plays"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages a build needs, only those that are missing.
# Usage: scripts/deps.sh [SET...]   with no set: the native build's packages; the sets:
#   test     what the test suite adds: Xvfb, clang's sanitizer runtime, the desktop entry's and
#            the metainfo's validators for the install check, the icon maker that the check of
#            the generated files runs (rsvg-convert), and the window manager and X tools the
#            window's desktop test uses (openbox, xprop, xset, xdotool)
#   web      what the web page's build needs instead (scripts/web.sh)
#   browser  what its browser test needs (scripts/web-test.sh)
#   deb      what building and checking the Debian package adds (scripts/deb.sh)
set -euo pipefail

native=(build-essential cmake pkg-config python3 libglm-dev libbox2d-dev libyaml-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libpng-dev
  fontconfig libfontconfig-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
  gettext)
packages=()
[ $# -eq 0 ] && packages=("${native[@]}")
for set in "$@"; do
  case "$set" in
    test) packages+=("${native[@]}" xvfb xauth clang libclang-rt-14-dev desktop-file-utils appstream man-db
      librsvg2-bin openbox x11-utils x11-xserver-utils xdotool) ;;
    web) packages+=(emscripten dpkg-dev cmake make python3 gzip brotli fonttools fontconfig fonts-dejavu-core) ;;
    browser) packages+=(chromium nodejs npm) ;;
    deb) packages+=(debhelper dpkg-dev lintian git) ;;
    *) echo "deps.sh: unknown set '$set' (test, web, browser, deb)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  # A command of the package's name counts too: a node installed from elsewhere brings its own npm.
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" &&
    ! command -v "$p" >/dev/null 2>&1; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"

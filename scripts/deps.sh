#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: scripts/deps.sh [test]   ("test" adds what the test suite needs: Xvfb, clang's sanitizer runtime,
# the desktop entry's and the metainfo's validators for the install check)
set -euo pipefail

packages=(build-essential cmake pkg-config python3 libglm-dev libbox2d-dev libyaml-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libpng-dev
  fontconfig libfontconfig-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev)
if [ "${1:-}" = "test" ]; then
  packages+=(xvfb xauth clang libclang-rt-14-dev desktop-file-utils appstream man-db)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"

#!/usr/bin/env bash
# Builds the web page and plays it in a real Chromium (Debian's, headless) through puppeteer-core
# from npm, at the version the lock file pins: loading, real touches, sound, preferences.
# Needs the native build too (its automatic player says where level 1's pieces lie).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh
if [ ! -x build/pieceplay ]; then
  bash scripts/deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target pieceplay
fi
need=(chromium nodejs npm)
missing=()
for p in "${need[@]}"; do
  command -v "$p" >/dev/null 2>&1 || dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
cd tests/web
npm ci --no-audit --no-fund
npm test

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web page and plays it in a real Chromium (Debian's, headless) through puppeteer-core
# from npm, at the version the lock file pins: loading, real touches at two pixel densities and
# through a rotation, sound, preferences, starting offline, installing, and the picture a browser
# below the floor sees. scripts/test.sh runs it after the native tests.
# Needs the native build too (its automatic player says where level 1's pieces lie): the one
# PIECEPLAY_BINARY names, or build/pieceplay, built here when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh
export PIECEPLAY_BINARY="${PIECEPLAY_BINARY:-$(pwd)/build/pieceplay}"
if [ ! -x "$PIECEPLAY_BINARY" ]; then
  bash scripts/deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target pieceplay
  PIECEPLAY_BINARY="$(pwd)/build/pieceplay"
fi
bash scripts/deps.sh browser
cd tests/web
# Exactly what the lock file pins, from the npm registry (or npm's own cache of it); puppeteer-core
# downloads no browser. A stalled download is given up after a minute and tried again, instead of
# npm's five minutes. Installed once per package and lock file: a second run goes straight to the test.
stamp=node_modules/.installed-from-lock
if ! cat package.json package-lock.json | cmp -s - "$stamp"; then
  npm ci --no-audit --no-fund --prefer-offline --fetch-timeout=60000 --fetch-retries=4
  cat package.json package-lock.json >"$stamp"
fi
npm test

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test: the unit tests and whole-game runs with CTest, then the
# web page built and played in headless Chromium (scripts/web-test.sh).
# Set PIECEPLAY_BUILD_DIR and PIECEPLAY_CMAKE_ARGS to test another configuration (CI uses them for the sanitizer build).
# PIECEPLAY_SKIP_WEB=1 leaves the web page out (the sanitizer pass does: the page is not built
# with the native compiler's sanitizers, so it would be the same run twice).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
dir="${PIECEPLAY_BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${PIECEPLAY_CMAKE_ARGS:-} >/dev/null
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" --timeout 600
if [ "${PIECEPLAY_SKIP_WEB:-0}" != "1" ]; then
  # The browser test asks this build's automatic player where level 1's pieces lie.
  case "$dir" in
    /*) native="$dir/pieceplay" ;;
    *) native="$(pwd)/$dir/pieceplay" ;;
  esac
  PIECEPLAY_BINARY="$native" bash scripts/web-test.sh
fi

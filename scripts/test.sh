#!/usr/bin/env bash
# Builds everything and runs every test (unit tests and whole-game runs) with CTest.
# Set PIECEPLAY_BUILD_DIR and PIECEPLAY_CMAKE_ARGS to test another configuration (CI uses them for the sanitizer build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
dir="${PIECEPLAY_BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${PIECEPLAY_CMAKE_ARGS:-} >/dev/null
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" --timeout 600

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The build itself keeps the layers: on a copy of the tree, a file in src/shell/ that includes a
# header of a folder above it, or SDL, must fail to compile, and the same file without them must
# compile. Only the probe's own object is built, so the run takes seconds.
#   tests/layers/probe_build.sh SOURCE_DIR
set -euo pipefail
src="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$src/CMakeLists.txt" "$work/"
cp -r "$src/src" "$src/dist" "$src/web" "$work/"
mkdir -p "$work/assets"

probe() {  # name, body: prints whether the probe compiled
  cat > "$work/src/shell/layer_probe.cpp" <<PROBE
$2
int layerProbe() { return probeValue(); }
PROBE
  rm -rf "$work/build"
  cmake -S "$work" -B "$work/build" -DPIECEPLAY_TESTS=OFF -DPIECEPLAY_BENCH=OFF >/dev/null
  if make -C "$work/build" src/shell/layer_probe.o >"$work/$1.log" 2>&1; then
    echo "$1: compiled"
  else
    echo "$1: refused"
    grep -m1 -E 'error|fatal' "$work/$1.log" || true
  fi
}

probe below '#include "tween/tween.h"
#include "shell/game.h"
static int probeValue() { return 0; }'
probe up '#include "levels/logic_state.h"
static int probeValue() { return static_cast<int>(LogicState::EIngameState::Win); }'
probe sdl '#include <SDL.h>
static int probeValue() { return static_cast<int>(SDL_GetTicks()); }'

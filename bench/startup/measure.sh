#!/usr/bin/env bash
# Start-up time and peak memory: a bare SDL window (the floor) against the game's window and its
# headless run. Each case runs RUNS times; the table shows medians of
#   first  - milliseconds from process start to the first presented frame (as the program logs it)
#   wall   - seconds from launch to exit (includes loading and shutting down)
#   peak   - peak resident memory in MiB (/usr/bin/time, package "time")
# The bare window runs twice more: with the GPU renderer, and linked with the libraries the game
# is built on (SDL_mixer, SDL_ttf, SDL_image, fontconfig, Box2D, libpng, C++) but calling none:
# the floor that merely loading them sets.
# Without a display it re-runs itself under xvfb-run.
#
# usage: bench/startup/measure.sh [BUILD_DIR] [RUNS]
#   BUILD_DIR   the build folder holding pieceplay and bare_window (default: build)
#   PIECEPLAY=path        another game binary
#   PIECEPLAY_ARGS="..."  extra arguments for every game run (e.g. --assets DIR)
set -euo pipefail

build=${1:-build}
runs=${2:-10}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "measure.sh: no display and no xvfb-run" >&2; exit 2; }
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
[[ -x /usr/bin/time ]] || { echo "measure.sh: needs /usr/bin/time (Debian package 'time')" >&2; exit 2; }

game=${PIECEPLAY:-$build/pieceplay}
bare=$build/bare_window
[[ -x $bare ]] || bare=$build/bench/bare_window
linked=$build/bench/bare_window_linked
extra=(${PIECEPLAY_ARGS:-})
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data  # the game's preferences stay out of the user's folder

median() { sort -n | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# measure NAME COMMAND...: runs it $runs times and prints one row of the table.
measure() {
  local name=$1
  shift
  : >"$work/first" && : >"$work/wall" && : >"$work/peak"
  for ((i = 0; i < runs; i++)); do
    if ! /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>&1; then
      echo "$name: failed:" >&2
      tail -5 "$work/out" >&2
      return
    fi
    grep -o 'first frame presented after [0-9.]* ms' "$work/out" | awk '{print $5}' >>"$work/first" || true
    awk 'END {print $1}' "$work/time" >>"$work/wall"
    awk 'END {printf "%.1f\n", $2 / 1024}' "$work/time" >>"$work/peak"
  done
  printf "%-34s %10s %10s %10s\n" "$name" "$(median <"$work/first")" "$(median <"$work/wall")" \
    "$(median <"$work/peak")"
}

printf "%-34s %10s %10s %10s\n" "case ($runs runs, medians)" "first ms" "wall s" "peak MiB"
if [[ -x $bare ]]; then
  measure "bare window, software" "$bare" software
  measure "bare window, gpu" "$bare" gpu
  [[ -x $linked ]] && measure "bare window + game's libraries" "$linked" software
else
  echo "(no bare_window in $build: build the bare_window target)"
fi
for renderer in auto software gpu; do
  measure "game window, --renderer $renderer" "$game" --renderer "$renderer" --quit-after-first-frame \
    --data-dir "$data" "${extra[@]}"
done
measure "game headless, --frames 1" "$game" --headless --frames 1 --data-dir "$data" "${extra[@]}"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time and peak memory of the game's window against its floors, interleaved: every
# round runs each case once (game, floors, game, floors, ...), so a busy machine weighs on all
# alike, and the table gives the median and the range (min..max) of ROUNDS rounds of
#   first  - milliseconds from process start to the first presented frame (as the program prints it)
#   peak   - peak resident memory in MiB over the whole run (/usr/bin/time, package "time"); every
#            case quits right after its first frame, so this is the peak up to it
# and the game's medians over each floor's. The floors, both with the software renderer:
#   bare window        - SDL alone: one window of the game's size, one cleared frame presented
#   linked bare window - the same program linked with the game's libraries (SDL_mixer, SDL_ttf,
#                        SDL_image, fontconfig, Box2D, libpng, C++) but calling none: the floor
#                        that merely loading them sets, the one the game's goals are held against
# Neither floor makes a picture or a buffer before its first frame: nothing the game could skip.
# Without a display it re-runs itself under xvfb-run.
#
# usage: bench/startup/measure.sh [BUILD_DIR] [ROUNDS]
#   BUILD_DIR   the build folder holding pieceplay and bench/bare_window* (default: build)
#   ROUNDS      rounds of every case (default: 21)
#   PIECEPLAY=path         another game binary
#   PIECEPLAY_BEFORE=path  a second game binary (an earlier build) measured in the same rounds
#   PIECEPLAY_ARGS="..."   extra arguments for every game run (e.g. --assets DIR)
#   RENDERERS="software"   the game's renderers measured (auto, software, gpu)
set -euo pipefail

build=${1:-build}
rounds=${2:-21}
renderers=${RENDERERS:-software}

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "measure.sh: no display and no xvfb-run" >&2; exit 2; }
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
[[ -x /usr/bin/time ]] || { echo "measure.sh: needs /usr/bin/time (Debian package 'time')" >&2; exit 2; }

game=${PIECEPLAY:-$build/pieceplay}
bare=$build/bench/bare_window
linked=$build/bench/bare_window_linked
for f in "$game" "$bare" "$linked"; do
  [[ -x $f ]] || { echo "measure.sh: no $f (build the pieceplay and bare_window* targets)" >&2; exit 2; }
done
extra=(${PIECEPLAY_ARGS:-})
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data  # the game's preferences stay out of the user's folder

# run CASE COMMAND...: runs it once and appends its first-frame time and peak to CASE's files.
run() {
  local name=$1
  shift
  if ! /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>&1; then
    echo "measure.sh: $name failed:" >&2
    tail -5 "$work/out" >&2
    exit 1
  fi
  grep -o 'first frame presented after [0-9.]* ms' "$work/out" | awk '{print $5}' >>"$work/$name.first"
  awk 'END {printf "%.1f\n", $2 / 1024}' "$work/time" >>"$work/$name.peak"
}

median() { sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
range() { sort -n "$1" | awk '{v[NR] = $1} END {printf "%s..%s", v[1], v[NR]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2fx", (b > 0) ? a / b : 0}'; }

cases=(bare linked)
for renderer in $renderers; do
  cases+=("game-$renderer")
  [[ -n ${PIECEPLAY_BEFORE:-} ]] && cases+=("before-$renderer")
done
for ((i = 0; i < rounds; i++)); do
  for c in "${cases[@]}"; do
    case $c in
      bare) run "$c" "$bare" software ;;
      linked) run "$c" "$linked" software ;;
      game-*) run "$c" "$game" --renderer "${c#game-}" --quit-after-first-frame --data-dir "$data" \
        "${extra[@]}" ;;
      before-*) run "$c" "$PIECEPLAY_BEFORE" --renderer "${c#before-}" --quit-after-first-frame \
        --data-dir "$data" "${extra[@]}" ;;
    esac
  done
done

label() {
  case $1 in
    bare) echo "floor: bare window (SDL only)" ;;
    linked) echo "floor: bare window + game's libraries" ;;
    game-*) echo "game, --renderer ${1#game-}" ;;
    before-*) echo "earlier game, --renderer ${1#before-}" ;;
  esac
}
printf "%-38s %8s %13s %8s %13s %9s %9s\n" "case ($rounds rounds, interleaved)" "first ms" "range" \
  "peak MiB" "range" "first/fl" "peak/fl"
for c in "${cases[@]}"; do
  f=$(median "$work/$c.first") p=$(median "$work/$c.peak")
  rf="-" rp="-"
  if [[ $c != bare && $c != linked ]]; then
    rf=$(ratio "$f" "$(median "$work/linked.first")")
    rp=$(ratio "$p" "$(median "$work/linked.peak")")
  fi
  printf "%-38s %8s %13s %8s %13s %9s %9s\n" "$(label "$c")" "$f" "$(range "$work/$c.first")" "$p" \
    "$(range "$work/$c.peak")" "$rf" "$rp"
done
echo "(ratios: the game's median over the linked bare window's, the floor the goals are held against)"

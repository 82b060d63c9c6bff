#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU while the screen stands still: the game's window against bare SDL windows with the same
# renderer. Each case starts, is left WARM seconds (the game's logo goes by), then its CPU time
# over the next SECONDS seconds is read from /proc and it is stopped. Cases run interleaved
# (game, floors, game, floors, ...) so a busy machine weighs on all alike; the table gives the
# median and the range of RUNS runs in percent of one core, and the median and range of the peak
# resident memory at the end of the measurement (the logo and SECONDS seconds of menu, sound on
# where there is a device). The floors:
#   textured quad        - a bare window presenting a full-screen textured quad every frame at
#                          the display's pace: the CPU floor of a full redraw (its memory holds
#                          that picture and a buffer it filled it from: not a memory floor)
#   linked textured quad - the same linked with the game's libraries
#   linked, waiting      - the linked window sleeping in SDL_WaitEvent after its first frame:
#                          the CPU floor of a window with nothing to redraw
#   memory floor         - the linked window's own peak at its first frame, as it reports it:
#                          what the game's memory is held against (ratio in the last column)
# Without a display it re-runs itself under xvfb-run.
#
# usage: bench/startup/idle_cpu.sh [BUILD_DIR] [RUNS] [SECONDS]
#   RENDERERS="software gpu"  the renderers to measure
#   WARM=5                    seconds before measuring
#   PIECEPLAY=path            another game binary
#   PIECEPLAY_BEFORE=path     a second game binary (an earlier build) measured in the same rounds
#   PIECEPLAY_ARGS="..."      extra arguments for every game run
#   TAP_LEVEL="1 6 11"        the levels whose tap-action halves are measured untouched (0: none)
set -euo pipefail

build=${1:-build}
runs=${2:-3}
seconds=${3:-10}
warm=${WARM:-5}
renderers=${RENDERERS:-software gpu}
tap_levels=()
for level in ${TAP_LEVEL:-1}; do ((level > 0)) && tap_levels+=("$level"); done

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "idle_cpu.sh: no display and no xvfb-run" >&2; exit 2; }
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

game=${PIECEPLAY:-$build/pieceplay}
bare=$build/bare_window
[[ -x $bare ]] || bare=$build/bench/bare_window
[[ -x $bare ]] || { echo "idle_cpu.sh: no bare_window in $build" >&2; exit 2; }
linked=$build/bench/bare_window_linked
[[ -x $linked ]] || linked=$build/bare_window_linked
[[ -x $linked ]] || linked=""
extra=(${PIECEPLAY_ARGS:-})
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tick=$(getconf CLK_TCK)

# cpu_ticks PID: user + system clock ticks the process has used so far.
cpu_ticks() { awk '{sub(/.*\) /, ""); print $12 + $13}' "/proc/$1/stat"; }

# sample FILE COMMAND...: starts it, measures, stops it, appends the percentage to FILE.
sample() {
  local file=$1
  shift
  "$@" >"$work/out" 2>&1 &
  local pid=$!
  sleep "$warm"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "idle_cpu.sh: $1 ended early:" >&2
    tail -5 "$work/out" >&2
    return 1
  fi
  local t0 c0 t1 c1
  t0=$(date +%s.%N) && c0=$(cpu_ticks "$pid")
  sleep "$seconds"
  t1=$(date +%s.%N) && c1=$(cpu_ticks "$pid")
  awk '/^VmHWM:/ {printf "%.1f\n", $2 / 1024}' "/proc/$pid/status" >>"$file.peak"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # A bare window reports its peak at its first frame: the memory floor.
  grep -o 'peak memory [0-9]* KiB' "$work/out" | awk '{printf "%.1f\n", $3 / 1024}' \
    >>"$file.first" || true
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v tick="$tick" \
    'BEGIN {printf "%.1f\n", 100 * (c1 - c0) / tick / (t1 - t0)}' >>"$file"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
range() { sort -n "$1" | awk '{v[NR] = $1} END {printf "%.1f..%.1f", v[1], v[NR]}'; }
# summary FILE: CPU median and range, peak median and range, and the peak over the memory floor.
summary() {
  local peak
  peak=$(median <"$1.peak")
  printf "%8.1f %11s %9.1f %11s %7s" "$(median <"$1")" "$(range "$1")" "$peak" "$(range "$1.peak")" \
    "$(awk -v a="$peak" -v b="${floor:-0}" 'BEGIN {if (b > 0) printf "%.2fx", a / b; else print "-"}')"
}

printf "%-46s %8s %11s %9s %11s %7s\n" "case ($runs runs of $seconds s, interleaved)" "% core" \
  range "peak MiB" range "/floor"
for renderer in $renderers; do
  rm -f "$work"/menu* "$work"/bare* "$work"/linked* "$work"/before* "$work"/tap* "$work"/wait*
  for ((i = 0; i < runs; i++)); do
    sample "$work/menu" "$game" --renderer "$renderer" --data-dir "$work/data" "${extra[@]}"
    if [[ -n ${PIECEPLAY_BEFORE:-} ]]; then
      sample "$work/before" "$PIECEPLAY_BEFORE" --renderer "$renderer" --data-dir "$work/data" \
        "${extra[@]}"
    fi
    for level in "${tap_levels[@]}"; do
      # Straight into the level's tap-action half, where nothing is touched: what stands
      # still there and what the level keeps moving by itself.
      sample "$work/tap$level" "$game" --renderer "$renderer" --data-dir "$work/data" \
        --skip-puzzle --start-level "$level" "${extra[@]}"
      if [[ -n ${PIECEPLAY_BEFORE:-} ]]; then
        sample "$work/beforetap$level" "$PIECEPLAY_BEFORE" --renderer "$renderer" \
          --data-dir "$work/data" --skip-puzzle --start-level "$level" "${extra[@]}"
      fi
    done
    sample "$work/bare" "$bare" "$renderer" $((warm + seconds + 5))
    if [[ -n $linked ]]; then
      sample "$work/linked" "$linked" "$renderer" $((warm + seconds + 5))
      sample "$work/wait" "$linked" "$renderer" $((warm + seconds + 5)) wait
    fi
  done
  floor=""
  [[ -n $linked ]] && floor=$(cat "$work/linked.first" "$work/wait.first" | median)
  printf "%-46s %s\n" "game, main menu, $renderer" "$(summary "$work/menu")"
  [[ -n ${PIECEPLAY_BEFORE:-} ]] &&
    printf "%-46s %s\n" "earlier game, main menu, $renderer" "$(summary "$work/before")"
  for level in "${tap_levels[@]}"; do
    printf "%-46s %s\n" "game, level $level tap-action, $renderer" "$(summary "$work/tap$level")"
    [[ -n ${PIECEPLAY_BEFORE:-} ]] &&
      printf "%-46s %s\n" "earlier game, level $level tap-action, $renderer" \
        "$(summary "$work/beforetap$level")"
  done
  printf "%-46s %s\n" "floor: textured quad, $renderer" "$(summary "$work/bare")"
  if [[ -n $linked ]]; then
    printf "%-46s %s\n" "floor: linked textured quad, $renderer" "$(summary "$work/linked")"
    printf "%-46s %s\n" "floor: linked, waiting, $renderer" "$(summary "$work/wait")"
    cat "$work/linked.first" "$work/wait.first" >"$work/firstpeak"
    printf "%-46s %8s %11s %9.1f %11s\n" "memory floor: linked, first frame" - - "$floor" \
      "$(range "$work/firstpeak")"
  else
    echo "(no bare_window_linked: no memory floor, no ratios)"
  fi
done

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the game against careless and hostile files, one case a line: what it answered (exit
# code and the line that matters), the seconds and the peak memory it took. For comparing two
# builds on the same cases:
#   scripts/hostile_content.sh BINARY [CASE...]      e.g. scripts/hostile_content.sh build/pieceplay
# Every run is held to 20 s and 6 GB of address space, so a build that would take the machine
# is stopped and its line says so. The cases work in a scratch folder under $TMPDIR.
set -uo pipefail
bin="$(realpath "$1")"
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/pp-hostile-XXXXXX")"
trap 'rm -rf "$work"' EXIT
wanted=("$@")

# A copy of the game's content in which every file is a link to the game's own.
mirror() {
  local to="$1"
  rm -rf "$to"
  (cd "$root/assets" && find . -type d -exec mkdir -p "$to/{}" \; &&
    find . ! -type d -exec ln -s "$root/assets/{}" "$to/{}" \;)
}

# run NAME COMMAND...: one line of results for one case.
ran=0
run() {
  local name="$1"
  shift
  ran=0
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " == *" $name "* ]]; then return; fi
  ran=1
  local out="$work/$name.out" t="$work/$name.time"
  # The run's own seconds and peak memory, also when it is killed at the limits.
  python3 - "$t" "$@" >"$out" 2>&1 <<'PY'
import os, resource, subprocess, sys, time
def limit():
    resource.setrlimit(resource.RLIMIT_AS, (6 << 30, 6 << 30))
start = time.monotonic()
p = subprocess.Popen(sys.argv[2:], preexec_fn=limit, stdin=subprocess.DEVNULL)
pid = 0
while pid == 0 and time.monotonic() - start < 20:
    time.sleep(0.01)
    pid, status, usage = os.wait4(p.pid, os.WNOHANG)
if pid == 0:
    p.kill()
    pid, status, usage = os.wait4(p.pid, 0)
code = os.waitstatus_to_exitcode(status)
open(sys.argv[1], "w").write("%.2f %d %d\n" % (time.monotonic() - start, usage.ru_maxrss, code))
PY
  local secs mem code
  read -r secs mem code <"$t"
  [ "$code" -lt 0 ] && code=$((128 - code))
  local said
  said="$(grep -E 'pieceplay:|problems found|:[0-9]+: |warning\]|bad_alloc|error' "$out" |
    grep -v 'Start game\|Singleton' | head -1 | cut -c1-150)"
  [ $code -eq 137 ] && said="killed (timed out or out of memory) ${said}"
  printf '%-28s exit %-3s %6ss %8s KB  %s\n' "$name" "$code" "$secs" "$mem" "$said"
}

headless=(--headless --frames 60)

# A detail of the case just run, if it ran.
note() { if [ $ran = 1 ]; then echo "  $*"; fi; }

# Files of the data folder.
d="$work/links-stats" && mkdir -p "$d/data" && echo "victim" >"$d/victim" && ln -s ../victim "$d/data/stats.jsonl"
run stats-link "$bin" "${headless[@]}" --data-dir "$d/data"
note "victim now $(wc -c <"$d/victim") bytes (7 before)"
d="$work/links-dangling" && mkdir -p "$d/data" && ln -s ../made-outside "$d/data/stats.jsonl"
run stats-dangling-link "$bin" "${headless[@]}" --data-dir "$d/data"
note "a file made outside the folder: $([ -e "$d/made-outside" ] && echo yes || echo no)"
for kind in link-to-nowhere folder hard-link; do
  d="$work/tmp-$kind" && mkdir -p "$d/data" && echo "victim" >"$d/victim"
  case $kind in
    link-to-nowhere) ln -s ../nowhere "$d/data/preferences.txt.tmp" ;;
    folder) mkdir "$d/data/preferences.txt.tmp" ;;
    hard-link) ln "$d/victim" "$d/data/preferences.txt.tmp" ;;
  esac
  run "stale-tmp-$kind" "$bin" "${headless[@]}" --data-dir "$d/data"
  note "saved: $(grep -c playCount "$d/data/preferences.txt" 2>/dev/null || echo 0), victim: $(cat "$d/victim")"
done
for lock in folder none; do
  d="$work/lock-$lock" && mkdir -p "$d/data"
  [ $lock = folder ] && mkdir "$d/data/pieceplay.lock"
  if [ ${#wanted[@]} -eq 0 ] || [[ " ${wanted[*]} " == *" lock-$lock "* ]]; then
    start=$(date +%s.%N)
    for i in $(seq 60); do
      "$bin" --headless --frames 30 --data-dir "$d/data" >/dev/null 2>&1 &
      "$bin" --headless --frames 30 --data-dir "$d/data" >/dev/null 2>&1 &
      wait
    done
    printf '%-28s 60 paired launches in %.1fs: playCount %s\n' "lock-$lock" \
      "$(echo "$(date +%s.%N) - $start" | bc)" \
      "$(grep -o 'playCount=[0-9]*' "$d/data/preferences.txt" 2>/dev/null || echo 'not saved')"
  fi
done
d="$work/count" && mkdir -p "$d/data"
printf 'playCount=2147483647\n' >"$d/body"
printf 'pieceplay-preferences 1 crc32=%s bytes=%s\n' \
  "$(python3 -c "import zlib,sys; print('%08x' % zlib.crc32(open(sys.argv[1],'rb').read()))" "$d/body")" \
  "$(wc -c <"$d/body")" >"$d/data/preferences.txt"
cat "$d/body" >>"$d/data/preferences.txt"
run play-count-at-the-top "$bin" "${headless[@]}" --data-dir "$d/data"
note "stored now: $(grep -o 'playCount=.*' "$d/data/preferences.txt")"

# Content that passes or takes the machine.
assets="$work/assets"
vargs=(--assets "$assets" --data-dir "$work/vdata" --validate)
includer() { # NAME NEXT TIMES
  printf 'version: 1\nobjects:\n  - name: %s\n    children:\n' "$1"
  for _ in $(seq "$3"); do printf '      - include: levels/%s\n' "$2"; done
}
for deep in 8 14; do
  mirror "$assets" && rm "$assets/levels/level1.yaml"
  includer Level1 w1.yaml 6 >"$assets/levels/level1.yaml"
  for i in $(seq $((deep - 1))); do includer W "w$((i + 1)).yaml" 6 >"$assets/levels/w$i.yaml"; done
  printf 'version: 1\nobjects:\n  - name: Leaf\n' >"$assets/levels/w$deep.yaml"
  run "includes-6-wide-$deep-deep" "$bin" "${vargs[@]}"
done
particles() { # NAME TEXT
  mirror "$assets" && rm "$assets/particles/level1_sunshine.particles"
  printf '%b' "$2" >"$assets/particles/level1_sunshine.particles"
  run "$1-validate" "$bin" "${vargs[@]}"
  # The sun of level 1 touched once its tap-action half is on.
  printf 'wait 1\ntap-object Sun\nwait 2\n' >"$work/sun.pps"
  run "$1-sun-touched" "$bin" --headless --assets "$assets" --data-dir "$work/sdata" \
    --skip-puzzle --start-level 1 --script "$work/sun.pps"
}
particles particles-10M "emissionRate: 0\nmaxParticles: 10000000\nbursts: [[0, 10000000]]\nplayOnAwake: false\nduration: 0.5\nlooping: false\n"
particles rate-1e8 "emissionRate: 1e8\nplayOnAwake: false\nduration: 0.5\nlooping: false\n"
particles burst-1e30 "emissionRate: 0\nbursts: [[0, 1e30]]\nplayOnAwake: false\nduration: 0.5\nlooping: false\n"
particles max-minus-5 "emissionRate: 0\nmaxParticles: -5\nbursts: [[0, 22]]\nplayOnAwake: false\n"
mirror "$assets" && rm "$assets/levels/level1.yaml" && mkfifo "$assets/levels/level1.yaml"
run fifo-behind-include "$bin" "${vargs[@]}"
mirror "$assets" && rm "$assets/levels/level1.yaml" && ln -s /dev/zero "$assets/levels/level1.yaml"
run dev-zero-behind-include "$bin" "${vargs[@]}"
mirror "$assets" && rm "$assets/art/bg/menu.svg" && mkfifo "$assets/art/bg/menu.svg"
run fifo-as-svg "$bin" "${vargs[@]}"
mirror "$assets" && mkfifo "$assets/locale/zz.po"
run fifo-as-po-validate "$bin" "${vargs[@]}"
run fifo-as-po-played "$bin" "${headless[@]}" --assets "$assets" --data-dir "$work/pdata" --lang zz
mirror "$assets" && mkdir "$assets/locale/x.po"
run folder-named-x.po "$bin" "${vargs[@]}"
mirror "$assets" && rm "$assets/art/bg/menu.svg" && head -c 700 "$root/assets/art/bg/menu.svg" >"$assets/art/bg/menu.svg"
run truncated-svg "$bin" "${vargs[@]}"
mirror "$assets" && rm "$assets/art/bg/menu.svg" &&
  printf '<svg xmlns="http://www.w3.org/2000/svg" width="nan" height="100"><rect width="9" height="9"/></svg>\n' >"$assets/art/bg/menu.svg"
run svg-width-nan "$bin" "${vargs[@]}"
mirror "$assets" && rm "$assets/levels/level1.yaml" &&
  sed 's/back.svg, ppu: 72}/back.svg, ppu: 0.5}/' "$root/assets/levels/level1.yaml" >"$assets/levels/level1.yaml"
run ppu-0.5 "$bin" "${vargs[@]}"
mirror "$assets" && rm "$assets/locale/de.po" &&
  python3 -c "import sys; t=open(sys.argv[1]).read(); sys.stdout.write(t.replace('msgstr \"Für Erwachsene\"', 'msgstr \"' + 'E'*20000000 + '\"'))" \
    "$root/assets/locale/de.po" >"$assets/locale/de.po"
run po-20MB-validate "$bin" "${vargs[@]}"
run po-20MB-played "$bin" --headless --seconds 6 --assets "$assets" --data-dir "$work/pdata" --lang de
mirror "$assets" && rm "$assets/locale/de.po" &&
  sed 's/msgstr "Leichter Modus"/msgstr "Leichter\x07\x01Modus"/' "$root/assets/locale/de.po" >"$assets/locale/de.po"
run po-control-chars "$bin" "${vargs[@]}"

# The command line.
run start-level-99 "$bin" "${headless[@]}" --data-dir "$work/cdata" --start-level 99
run level-file-dev-zero "$bin" "${headless[@]}" --data-dir "$work/cdata" --level-file /dev/zero
free=90
while [ -e "/tmp/.X11-unix/X$free" ]; do free=$((free + 1)); done
if [ ${#wanted[@]} -eq 0 ] || [[ " ${wanted[*]} " == *" display "* ]]; then
  printf '%-28s %s lines: %s\n' "display-:$free-unanswered" \
    "$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:$free "$bin" --data-dir "$work/cdata" 2>&1 | wc -l)" \
    "$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:$free "$bin" --data-dir "$work/cdata" 2>&1 | tail -1 | cut -c1-110)"
fi

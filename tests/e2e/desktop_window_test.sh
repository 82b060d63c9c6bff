#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's window on a desktop, as a window manager and its docks see it: on a 1024x768 X
# screen (xvfb-run) with openbox managing it, the window has the game's icon and the desktop
# entry's class, opens wholly on the screen, says nothing on the terminal, lets the screen saver
# start after five untouched minutes in the menu but never while a level is played, opens full
# screen when a parent chose so, and goes full screen and back at F11 and Alt+Enter, saving each. The game's own clock is sped up (--fast-forward), so five
# minutes take seconds.
#
# usage: desktop_window_test.sh PIECEPLAY DESKTOP_ENTRY WORK_DIR   (run under xvfb-run -a -s
# '-screen 0 1024x768x24'); exits 77 (skipped) where openbox, xprop, xwininfo or xdotool is missing.
set -euo pipefail
game=$1
entry=$2
work=$3
for tool in openbox xprop xwininfo xset xdotool python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: no $tool here (scripts/deps.sh test installs it)"
    exit 77
  fi
done
rm -rf "$work"
mkdir -p "$work"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

# The X screen saver extension's state: "on" once the screen is blanked, else "off".
saver() {
  python3 - <<'PY'
import ctypes, ctypes.util
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
xss = ctypes.CDLL(ctypes.util.find_library("Xss") or "libXss.so.1")
class Info(ctypes.Structure):
    _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong),
                ("event_mask", ctypes.c_ulong)]
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Info)]
display = x11.XOpenDisplay(None)
info = Info()
xss.XScreenSaverQueryInfo(display, x11.XDefaultRootWindow(display), ctypes.byref(info))
print("on" if info.state == 1 else "off")
PY
}

# The game clock of a trace's last line, whole seconds.
clock() { tail -n 1 "$1" 2>/dev/null | sed -n 's/^{"t":\([0-9]*\).*/\1/p'; }

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || fail "openbox did not start"
# The screen saver starts after one second without input, unless something holds it off.
xset s 1 0

# start NAME ARGS...: the game in the background, its terminal output and trace in the work folder.
start() {
  local name=$1
  shift
  "$game" --data-dir "$work/data-$name" --trace "$work/$name.jsonl" --fast-forward 100 "$@" \
    >"$work/$name.out" 2>&1 &
  pids+=($!)
  game_pid=$!
}
# stop: ends the game as a desktop would (SIGTERM), which it takes as its window closing.
stop() {
  kill -TERM "$game_pid"
  wait "$game_pid" || fail "the game exited with $? on SIGTERM"
}

# find_window: waits for the game's window, framed by the window manager, into $window.
find_window() {
  window=""
  for _ in $(seq 200); do
    window=$(xwininfo -root -tree | awk '/"org.pieceplay.game"/ && !w {w = $1} END {print w}')
    [ -n "$window" ] && xprop -id "$window" _NET_FRAME_EXTENTS | grep -q "=" && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window of class org.pieceplay.game appeared"
}

start menu
find_window

# The class matches the desktop entry, by its name and by its StartupWMClass.
class=$(xprop -id "$window" WM_CLASS)
echo "$class"
[ "$class" = 'WM_CLASS(STRING) = "org.pieceplay.game", "org.pieceplay.game"' ] ||
  fail "the window's class is not the desktop entry's"
[ "$(basename "$entry" .desktop)" = org.pieceplay.game ] || fail "the desktop entry is $entry"
grep -qx 'StartupWMClass=org.pieceplay.game' "$entry" || fail "$entry names no StartupWMClass"

# The icon is there, at the size it is drawn at: width, height, then a picture with opaque texels
# (0xffRRGGBB) in it.
icon() {
  xprop -len 1000000 -id "$window" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ' |
    tr ',' '\n' >"$work/icon"
  sed -n '1p;2p' "$work/icon" | tr '\n' ' '
}
for _ in $(seq 100); do
  [ "$(icon)" = "256 256 " ] && break
  sleep 0.1
done
[ "$(icon)" = "256 256 " ] || fail "no 256x256 _NET_WM_ICON: $(icon)"
[ "$(wc -l <"$work/icon")" -eq $((2 + 256 * 256)) ] || fail "the icon holds $(wc -l <"$work/icon") numbers"
opaque=$(awk 'NR > 2 && $1 >= 4278190080 {n++} END {print n + 0}' "$work/icon")
echo "_NET_WM_ICON: 256x256, $opaque opaque texels"
((opaque > 256 * 256 / 2)) || fail "the icon is mostly transparent"

# The whole window, frame and title bar included, is on the screen.
read -r x y w h < <(xwininfo -id "$window" |
  awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2}
       /Height:/ {h=$2} END {print x, y, w, h}')
read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
  sed 's/.*= //; s/,//g')
echo "window ${w}x${h} at ${x},${y}; frame left $left right $right top $top bottom $bottom"
if ((x - left < 0 || y - top < 0 || x + w + right > 1024 || y + h + bottom > 768)); then
  fail "the first window is not wholly on the 1024x768 screen"
fi
# Of the game's shape, and as large as nine tenths of the screen allow.
((w * 9 / 16 - h <= 1 && h - w * 9 / 16 <= 1)) || fail "the window is not 16:9"
((w >= 900)) || fail "the window is smaller than it need be"

# Five minutes of game clock untouched in the menu: the screen saver may start, and does.
state=off
for _ in $(seq 600); do
  state=$(saver)
  [ "$state" = on ] && break
  sleep 0.1
done
[ "$state" = on ] || fail "the screen saver never started over the untouched menu"
stop
# The trace is whole once the game has ended.
allowed=$(sed -n 's/^{"t":\([0-9]*\).*"text":"screen saver: allowed".*/\1/p' "$work/menu.jsonl")
echo "screen saver on; the game allowed it at ${allowed:-no} s of its clock"
[ -n "$allowed" ] && [ "$allowed" -ge 300 ] || fail "the screen saver was allowed before five minutes"
[ -s "$work/menu.out" ] && fail "the game said on the terminal: $(head -5 "$work/menu.out")"

# A level left untouched for longer: the screen saver is held off all through it. The state is
# read every fifth of a second for fifteen seconds, which the sped-up clock makes more than five
# minutes of the level (the trace says how many once the game has ended).
start level --start-level 1
sleep 2 # past the second after which the screen saver would start
on=0
for _ in $(seq 75); do
  [ "$(saver)" = on ] && on=$((on + 1))
  sleep 0.2
done
stop
reached=$(clock "$work/level.jsonl")
echo "screen saver on in $on of 75 looks over $reached s of a level's clock"
[ "$on" -eq 0 ] || fail "the screen saver started while a level was played"
[ "${reached:-0}" -ge 330 ] ||
  fail "the level reached only ${reached:-0} s of its clock in 17 s (a very busy machine?)"
[ -s "$work/level.out" ] && fail "the game said on the terminal: $(head -5 "$work/level.out")"
# A parent's saved choice of full screen opens the first window so, over the whole screen.
mkdir -p "$work/data-full"
python3 - "$work/data-full/preferences.txt" <<'PY'
import sys, zlib
body = b"fullScreen=1\n"
open(sys.argv[1], "wb").write(b"pieceplay-preferences 1 crc32=%08x bytes=%d\n" % (zlib.crc32(body), len(body)) + body)
PY
start full
full=""
for _ in $(seq 200); do
  window=$(xwininfo -root -tree | awk '/"org.pieceplay.game"/ && !w {w = $1} END {print w}')
  if [ -n "$window" ] && xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; then
    full=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    [ "$full" = 1024x768 ] && break
  fi
  sleep 0.1
done
echo "saved full screen: ${full:-not full screen}"
[ "$full" = 1024x768 ] || fail "the saved full-screen choice did not open the window full screen"
stop

# The keys a parent reaches for: F11 fills the screen and Alt+Enter gives the window back, each
# saved at once (the preference file says so after the game has ended).
fullscreen() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
press() {
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  xdotool key --clearmodifiers "$1"
}
start keys
find_window
fullscreen && fail "the window opened full screen with nothing saved"
press F11
for _ in $(seq 100); do fullscreen && break; sleep 0.1; done
fullscreen || fail "F11 did not make the window full screen"
saved() { grep -q "fullScreen=$1" "$work/data-keys/preferences.txt" 2>/dev/null; }
for _ in $(seq 100); do saved 1 && break; sleep 0.1; done
saved 1 || fail "F11's full screen was not saved"
press alt+Return
for _ in $(seq 100); do fullscreen || break; sleep 0.1; done
fullscreen && fail "Alt+Enter did not give the window back"
stop
saved 0 || fail "Alt+Enter's window was not saved"
echo "F11: full screen and saved; Alt+Enter: a window again and saved"
echo "PASSED"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs the real game as a native Wayland client of a headless Weston: the
# window must appear and show a picture, and the game must still be running.
# (Weston's headless output takes no input, so the test ends the game itself.)
set -u
binary=$1
for tool in weston weston-screenshooter convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is needed for this test"; exit 1; }
done
work=$(mktemp -d)
weston_pid='' game_pid=''
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" HOME="$work"
unset DISPLAY QT_QPA_PLATFORM
socket=curlywink-smoke
# A plain dark desktop, so the game's window is all that has colours.
cat > "$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff101820
panel-position=none
locking=false
INI
# --debug offers the screenshot protocol the check below uses.
weston --config="$work/weston.ini" --backend=headless-backend.so --use-pixman --socket=$socket \
  --width=1600 --height=900 --debug > "$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 1 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$work/weston.log"; echo "FAIL: weston did not start"; exit 1; }
export WAYLAND_DISPLAY=$socket

QT_QPA_PLATFORM=wayland "$binary" > "$work/game.log" 2>&1 &
game_pid=$!
shown=0
for _ in $(seq 1 40); do
  sleep 0.5
  kill -0 "$game_pid" 2>/dev/null || break
  rm -f "$work"/shots/*.png; mkdir -p "$work/shots"
  (cd "$work/shots" && timeout 10 weston-screenshooter >/dev/null 2>&1)
  shots=("$work"/shots/*.png)
  shot=${shots[0]}
  [ -f "$shot" ] || continue
  sd=$(convert "$shot" -gravity center -crop 800x450+0+0 -colorspace Gray -format '%[fx:standard_deviation]' info:)
  if awk -v sd="$sd" 'BEGIN { exit !(sd > 0.02) }'; then shown=1; break; fi
done
cat "$work/game.log"
kill -0 "$game_pid" 2>/dev/null || { echo "FAIL: the game ended under Wayland"; exit 1; }
[ $shown -eq 1 ] || { echo "FAIL: no window with a picture appeared under Wayland"; exit 1; }
[ -n "${CURLYWINK_SMOKE_SHOT:-}" ] && cp "$shot" "$CURLYWINK_SMOKE_SHOT"
echo "smoke: window shown under Wayland (headless Weston)"

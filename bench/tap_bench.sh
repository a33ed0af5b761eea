#!/bin/bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A tap to the frame that answers it, as the child sees it: the real game at
# 1920 x 1080 on a private Xvfb, tapped through the X server (XTest), each
# tap timed to the server's damage event for the window's answer
# (curlywink_tap_bench), beside a minimal Qt program repainting a rectangle of
# the same size at each tap (curlywink_idle_probe tap). Each on all cores and
# pinned to two (taskset -c 0,1). Run by hand from the source folder:
#   bench/tap_bench.sh [BUILD_FOLDER]          (default build-test)
# TAPS sets the taps of each kind (default 30); CORES the core sets
# (default "all 0,1"); GAME_ENV="NAME=VALUE ..." is given to the game alone. Needs Xvfb and xdotool; with PulseAudio the game plays
# its sounds into a private null sink, as on a child's machine.
set -u
BUILD=${1:-build-test}
GAME=$(readlink -f "$BUILD/bin/curlywink")
TARGETS_TOOL=$(readlink -f "$BUILD/bin/curlywink_window_targets")
TAPPER=$(readlink -f "$BUILD/bin/curlywink_tap_bench")
PROBE=$(readlink -f "$BUILD/bin/curlywink_idle_probe")
TAPS=${TAPS:-30}
CORES=${CORES:-all 0,1}

# shellcheck source=bench/bench_set_up.sh
. "$(dirname "$0")/bench_set_up.sh"
need_built "$GAME" "$TARGETS_TOOL" "$TAPPER" "$PROBE"
need_tools Xvfb xdotool taskset

private_home
export QT_LOGGING_RULES="qt.multimedia*=false"

start_display GAME_DISPLAY
start_display TARGETS_DISPLAY
export DISPLAY=$GAME_DISPLAY

null_sound_sink plays

TARGETS=$WORK/targets
DISPLAY=$TARGETS_DISPLAY PULSE_SERVER=unix:/nonexistent QT_LOGGING_RULES="*=false" \
    "$TARGETS_TOOL" 1920x1080 >"$TARGETS" 2>"$WORK/targets.log" ||
    { echo "the targets helper failed:"; cat "$WORK/targets.log"; exit 1; }
read -r _ _ _ START_X START_Y _ <<<"$(grep -m1 '^1920x1080 start StartImage ' "$TARGETS")"

pin() {  # $1: all or a core list; the rest: the command, run in place of this (sub)shell
    local cores=$1
    shift
    if [ "$cores" = all ]; then exec "$@"; else exec taskset -c "$cores" "$@"; fi
}
window_of() { timeout 30 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -1; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
area_of() {  # $1: the kind's line in the game's output; prints "X Y W H" of a rectangle that size in the doll
    local w h
    w=$(sed -n "s/^$1 .* area \([0-9]*\)x\([0-9]*\)$/\1/p" "$WORK/game")
    h=$(sed -n "s/^$1 .* area \([0-9]*\)x\([0-9]*\)$/\2/p" "$WORK/game")
    if [ -z "$w" ] || [ "$w" -le 0 ]; then w=400; h=400; fi
    echo "$(((1920 - w) / 2)) $(((1080 - h) / 2)) $w $h"
}

echo "== tap to its frame, 1920 x 1080, $TAPS taps of each kind (nproc $(nproc))"
for cores in $CORES; do
    echo "-- cores: $cores (load $(load))"
    # shellcheck disable=SC2086 # GAME_ENV is a list of words
    pin "$cores" env ${GAME_ENV:-} "$GAME" -qwindowgeometry 1920x1080+0+0 >"$WORK/game.log" 2>&1 &
    GAME_PID=$!
    PIDS+=("$GAME_PID")
    WIN=$(window_of "$GAME_PID")
    [ -n "$WIN" ] || { echo "the game shows no window"; cat "$WORK/game.log"; exit 1; }
    sleep 1
    xdotool mousemove "$START_X" "$START_Y" click 1
    # The hand's hint plays, then the strip rests.
    sleep "${HINT_WAIT:-12}"
    "$TAPPER" game "$WIN" "$TARGETS" "$TAPS" >"$WORK/game" || { echo "the tapper failed"; exit 1; }
    sed 's/^/  the game: /' "$WORK/game"
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null
    for kind in "accessory tap" "hairstyle tap"; do
        read -r AX AY AW AH <<<"$(area_of "$kind")"
        pin "$cores" "$PROBE" tap "$AX" "$AY" "$AW" "$AH" >/dev/null 2>&1 &
        REF_PID=$!
        PIDS+=("$REF_PID")
        REF_WIN=$(window_of "$REF_PID")
        [ -n "$REF_WIN" ] || { echo "the reference shows no window"; exit 1; }
        "$TAPPER" reference "$REF_WIN" "$AX" "$AY" "$AW" "$AH" "$TAPS" |
            sed "s/^reference repaint/minimal Qt, ${AW}x$AH ($kind)/; s/^/  /"
        kill "$REF_PID"
        wait "$REF_PID" 2>/dev/null
    done
done
echo "(load at the end $(load))"

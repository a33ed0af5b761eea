#!/bin/bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the game keeps in memory as a child plays: the real game at 1920 x 1080
# on a private Xvfb, tapped from outside (xdotool), its peak resident memory
# (VmHWM) and its anonymous memory now (RssAnon) read from /proc at three
# moments: the start screen drawn, 30 s of play (a card and an arrow in turn),
# and every one of the 144 cards tapped, page by page. Run by hand from the
# source folder:
#   bench/memory_bench.sh [BUILD_FOLDER]          (default build-test)
# Needs Xvfb and xdotool. Then, in the same run, KTuberling when it is
# installed (apt-get install ktuberling): the same figures once its window is
# drawn and after a few of its toys are dragged onto the potato, and the
# game's peaks over KTuberling's.
# SHOTS a folder for a screenshot of KTuberling after its toys (ImageMagick's import).
set -u
BUILD=${1:-build-test}
GAME=$(readlink -f "$BUILD/bin/curlywink")
TARGETS_TOOL=$(readlink -f "$BUILD/bin/curlywink_window_targets")

# shellcheck source=bench/bench_set_up.sh
. "$(dirname "$0")/bench_set_up.sh"
need_built "$GAME" "$TARGETS_TOOL"
need_tools Xvfb xdotool
private_home
export QT_LOGGING_RULES="*=false" PULSE_SERVER=unix:/nonexistent

start_display GAME_DISPLAY
start_display TARGETS_DISPLAY
export DISPLAY=$GAME_DISPLAY
TARGETS=$WORK/targets
DISPLAY=$TARGETS_DISPLAY "$TARGETS_TOOL" 1920x1080 >"$TARGETS" 2>"$WORK/targets.log" ||
    { echo "the targets helper failed:"; cat "$WORK/targets.log"; exit 1; }
at() {  # $1 screen, $2 control: prints "X Y" of its centre
    awk -v s="$1" -v n="$2" '$2 == s && $3 == n { print $4, $5; exit }' "$TARGETS"
}
tap() {  # $1 screen, $2 control, $3 seconds to leave it
    local x y
    read -r x y <<<"$(at "$1" "$2")"
    xdotool mousemove "$x" "$y" click 1
    sleep "$3"
}
peak_of() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }  # kB
memory() {  # "peak MB, anonymous now MB" of the game
    awk '/^VmHWM/ { h = $2 } /^RssAnon/ { a = $2 } END { printf "peak %6.1f MB   anonymous now %6.1f MB", h / 1024, a / 1024 }' \
        "/proc/$GAME_PID/status"
}

"$GAME" -qwindowgeometry 1920x1080+0+0 >"$WORK/game.log" 2>&1 &
GAME_PID=$!
PIDS+=("$GAME_PID")
timeout 30 xdotool search --sync --onlyvisible --pid "$GAME_PID" >/dev/null 2>&1 || { echo "no window"; exit 1; }
sleep 3
echo "== the game's memory, 1920 x 1080 (load $(cut -d' ' -f1-3 /proc/loadavg))"
printf "  %-34s %s\n" "start screen drawn" "$(memory)"
START_PEAK=$(peak_of "$GAME_PID")

tap start StartImage 12  # the hand's hint plays
END=$((SECONDS + 30))
slot=1
while [ "$SECONDS" -lt "$END" ]; do
    tap play "CardFace$slot" 0.6
    tap play CardFace9 1.2
    slot=$((slot % 8 + 1))
done
printf "  %-34s %s\n" "30 s of play" "$(memory)"

# From wherever the strip is, 18 pages round: every card of each.
for _ in $(seq 18); do
    for s in 1 2 3 4 5 6 7 8; do tap play "CardFace$s" 0.5; done
    tap play CardFace9 1.2
done
sleep 2
printf "  %-34s %s\n" "all 144 cards tapped" "$(memory)"
ALL_PEAK=$(peak_of "$GAME_PID")

# ---- KTuberling beside it
have_ktuberling || exit 0
kill "$GAME_PID"
private_session_bus
start_display ANCHOR_DISPLAY
"${ANCHOR_ENV[@]}" DISPLAY="$ANCHOR_DISPLAY" "$KTUBERLING" -qwindowgeometry 1920x1080+0+0 >"$WORK/anchor.log" 2>&1 &
ANCHOR_PID=$!
PIDS+=("$ANCHOR_PID")
DISPLAY=$ANCHOR_DISPLAY timeout 30 xdotool search --sync --onlyvisible --pid "$ANCHOR_PID" >/dev/null 2>&1 ||
    { echo "KTuberling shows no window"; exit 1; }
sleep 3
GAME_PID=$ANCHOR_PID
echo "== KTuberling's memory, 1920 x 1080 (load $(cut -d' ' -f1-3 /proc/loadavg))"
printf "  %-34s %s\n" "main window drawn" "$(memory)"
ANCHOR_START=$(peak_of "$ANCHOR_PID")
# Toys from its boxes onto the potato, where its default playground lays
# them out at 1920 x 1080: hat, eyes, lips, nose, glasses, bow tie.
for drag in "96 175 982 250" "1602 253 949 316" "1615 508 982 435" \
    "1602 917 982 382" "112 976 982 343" "171 851 982 527"; do
    read -r fx fy tx ty <<<"$drag"
    DISPLAY=$ANCHOR_DISPLAY xdotool mousemove "$fx" "$fy" mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        DISPLAY=$ANCHOR_DISPLAY xdotool mousemove $((fx + (tx - fx) * step / 8)) $((fy + (ty - fy) * step / 8))
        sleep 0.05
    done
    DISPLAY=$ANCHOR_DISPLAY xdotool mouseup 1
    sleep 1
done
sleep 2
[ -n "${SHOTS:-}" ] && command -v import >/dev/null && DISPLAY=$ANCHOR_DISPLAY import -window root "$SHOTS/ktuberling_played.png"
printf "  %-34s %s\n" "six toys placed" "$(memory)"
ANCHOR_PLAYED=$(peak_of "$ANCHOR_PID")
awk -v s="$START_PEAK" -v a="$ALL_PEAK" -v ks="$ANCHOR_START" -v kp="$ANCHOR_PLAYED" 'BEGIN {
    printf "== the game'"'"'s peak over KTuberling'"'"'s\n"
    printf "  %-34s %.2f x (goal 0.7)\n", "start", s / ks
    printf "  %-34s %.2f x its start, %.2f x after its toys (goal 1.2)\n", "all 144 cards", a / ks, a / kp }'

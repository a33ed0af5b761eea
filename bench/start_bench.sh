#!/bin/bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Exec to the start screen drawn at 1280 x 720, part by part: the real game on
# a private Xvfb, started by curlywink_idle_probe full-frame, which times exec
# to the first grab of the screen that differs from before near all four
# corners (the window drawn over the whole screen) and hands the game its
# clock (CURLYWINK_START_CLOCK), so the game marks where its start's time goes
# (core/start_marks). On all cores and with the game pinned to two (taskset
# -c 0,1); medians over the rounds. Beside it, in the same rounds, KTuberling
# when it is installed (apt-get install ktuberling): exec to its main window's
# first frame at 1280 x 720 on the same display (it shows itself smaller
# first, then grows), timed by the same probe, on a private session bus,
# pinned the same way; and the game's time over KTuberling's round by round.
# Run by hand from the source folder:
#   bench/start_bench.sh [BUILD_FOLDER]        (default build-test)
# ROUNDS sets the rounds (default 25); CORES the core sets (default "all 0,1");
# SHOTS a folder for each program's first counted grab of the first round.
# Needs Xvfb; with PulseAudio the sound goes to a private null sink.
set -u
BUILD=${1:-build-test}
GAME=$(readlink -f "$BUILD/bin/curlywink")
PROBE=$(readlink -f "$BUILD/bin/curlywink_idle_probe")
ROUNDS=${ROUNDS:-25}
CORES=${CORES:-all 0,1}

# shellcheck source=bench/bench_set_up.sh
. "$(dirname "$0")/bench_set_up.sh"
need_built "$GAME" "$PROBE"
need_tools Xvfb taskset

private_home
export QT_LOGGING_RULES="*=false"
start_display START_DISPLAY 1280x720
export DISPLAY=$START_DISPLAY

null_sound_sink starts
ANCHOR=
have_ktuberling && ANCHOR=1 && private_session_bus

median() { sort -n | awk '{a[NR] = $1} END {if (NR) print a[int((NR + 1) / 2)]; else print "-"}'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

# The dynamic loader's own count (cycles of the time-stamp counter) and, at
# the machine's nominal rate, milliseconds.
MHZ=$(awk -F: '/^cpu MHz/ {print $2; exit}' /proc/cpuinfo)
# The game, with no display, stops at once after the loader's count.
ulimit -c 0
STATS=$(LD_DEBUG=statistics DISPLAY='' "$GAME" 2>&1 >/dev/null)
LOADER=$(sed -n 's/.*total startup time in dynamic loader: *\([0-9]*\).*/\1/p' <<<"$STATS" | head -1)
RELOC=$(sed -n 's/.*number of relocations: *\([0-9]*\).*/\1/p' <<<"$STATS" | head -1)
LIBS=$(ldd "$GAME" | grep -c '=>')
echo "== the program: $LIBS shared libraries, $RELOC relocations; the loader's own count" \
    "$LOADER cycles ($(awk -v c="${LOADER:-0}" -v m="${MHZ:-0}" 'BEGIN { if (m > 0) printf "%.1f", c / m / 1000; else print "?" }') ms at $MHZ MHz)"

echo "== exec to the start screen drawn, 1280 x 720, $ROUNDS rounds (nproc $(nproc)), ms from exec, medians"
for cores in $CORES; do
    : >"$WORK/marks.$cores"
    : >"$WORK/total.$cores"
    : >"$WORK/anchor.$cores"
    : >"$WORK/anchor_first.$cores"
done
# $1 the core set, $2 game or anchor, $3 where the time goes, $4 the grab's file
start_once() {
    local pin=() run
    [ "$1" = all ] || pin=(taskset -c "$1")
    if [ "$2" = game ]; then
        run=("$GAME")
    else
        run=("${ANCHOR_ENV[@]}" "$KTUBERLING")
    fi
    CURLYWINK_PROBE_SHOT=${4:-} "$PROBE" full-frame "${pin[@]}" "${run[@]}" -qwindowgeometry 1280x720+0+0 \
        >>"$3" 2>"$WORK/round" </dev/null
    sleep 0.5
}
# One start of each, not counted: KTuberling's first start in a new home
# writes its settings and icon cache.
start_once all game /dev/null
[ -n "$ANCHOR" ] && start_once all anchor /dev/null
echo "load before: $(load)"
# The core sets and the two programs interleaved round by round, so a change
# of load falls on all of them.
for round in $(seq "$ROUNDS"); do
    for cores in $CORES; do
        shot=
        [ -n "${SHOTS:-}" ] && [ "$round" = 1 ] && shot=$SHOTS/game.$cores.png
        start_once "$cores" game "$WORK/total.$cores" "$shot"
        sed -n "s/^start-mark \([0-9.]*\) \(.*\)$/$round\t\1\t\2/p" "$WORK/round" >>"$WORK/marks.$cores"
        if [ -n "$ANCHOR" ]; then
            [ -n "$shot" ] && shot=$SHOTS/ktuberling.$cores.png
            start_once "$cores" anchor "$WORK/anchor.$cores" "$shot"
            sed -n 's/^first change //p' "$WORK/round" >>"$WORK/anchor_first.$cores"
        fi
    done
done
echo "load after: $(load)"

# Each mark's median over the rounds, in the order of the first round's
# marks, each mark's first in a round (the pack's index is read twice); for
# pictures decoded ahead, only those done before the first paint.
for cores in $CORES; do
    awk -F'\t' '
        ($1 SUBSEP $3) in seen { next }
        { seen[$1, $3] = 1 }
        $3 == "first paint flushed" { done_round[$1] = 1; print; next }
        !($1 in done_round) { print }
    ' "$WORK/marks.$cores" >"$WORK/kept.$cores"
done
first=${CORES%% *}
printf "%-40s" "mark"
for cores in $CORES; do printf " %12s" "cores $cores"; done
echo
cut -f3 "$WORK/kept.$first" | awk '!seen[$0]++' | while IFS= read -r what; do
    printf "%-40s" "$what"
    for cores in $CORES; do
        printf " %12s" "$(awk -F'\t' -v w="$what" '$3 == w {print $2}' "$WORK/kept.$cores" | median)"
    done
    echo
done
printf "%-40s" "on screen (the probe's grab)"
for cores in $CORES; do printf " %12s" "$(median <"$WORK/total.$cores")"; done
echo
for cores in $CORES; do
    echo "  cores $cores, each round: $(tr '\n' ' ' <"$WORK/total.$cores")"
done

[ -n "$ANCHOR" ] || exit 0
echo "== beside KTuberling, the same rounds: ms, median [min-max]; the game's over KTuberling's, round by round"
spread() { sort -n | awk '{a[NR] = $1} END {if (NR) printf "%s [%s-%s]", a[int((NR + 1) / 2)], a[1], a[NR]; else print "-"}'; }
for cores in $CORES; do
    printf "  cores %-4s the game %s   KTuberling %s   ratio %s x (goal 0.12)\n" "$cores" \
        "$(spread <"$WORK/total.$cores")" "$(spread <"$WORK/anchor.$cores")" \
        "$(paste "$WORK/total.$cores" "$WORK/anchor.$cores" |
            awk '$1 > 0 && $2 > 0 { printf "%.3f\n", $1 / $2 }' | spread)"
    echo "  cores $cores, KTuberling each round: $(tr '\n' ' ' <"$WORK/anchor.$cores")"
    echo "  cores $cores, KTuberling's first change of all: $(spread <"$WORK/anchor_first.$cores")"
done

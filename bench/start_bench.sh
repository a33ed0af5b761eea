#!/bin/bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Exec to the start screen drawn at 1280 x 720, part by part: the real game on
# a private Xvfb, started by curlywink_idle_probe first-frame, which times
# exec to the first grab of the screen that differs from before and hands the
# game its clock (CURLYWINK_START_CLOCK), so the game marks where its start's
# time goes (core/start_marks). On all cores and with the game pinned to two
# (taskset -c 0,1); medians over the rounds. Run by hand from the source folder:
#   bench/start_bench.sh [BUILD_FOLDER]        (default build-test)
# ROUNDS sets the rounds (default 9); CORES the core sets (default "all 0,1").
# Needs Xvfb; with PulseAudio the game's sound goes to a private null sink.
set -u
BUILD=${1:-build-test}
GAME=$(readlink -f "$BUILD/bin/curlywink")
PROBE=$(readlink -f "$BUILD/bin/curlywink_idle_probe")
ROUNDS=${ROUNDS:-9}
CORES=${CORES:-all 0,1}
for f in "$GAME" "$PROBE"; do
    [ -x "$f" ] || { echo "missing $f: build first"; exit 1; }
done
for tool in Xvfb taskset; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
done

# shellcheck source=bench/bench_set_up.sh
. "$(dirname "$0")/bench_set_up.sh"

private_home
export QT_LOGGING_RULES="*=false"
start_display START_DISPLAY 1280x720
export DISPLAY=$START_DISPLAY

null_sound_sink starts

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
done
# The core sets interleaved round by round, so a change of load falls on both.
for round in $(seq "$ROUNDS"); do
    for cores in $CORES; do
        if [ "$cores" = all ]; then
            run=("$GAME")
        else
            run=(taskset -c "$cores" "$GAME")
        fi
        "$PROBE" first-frame "${run[@]}" -qwindowgeometry 1280x720+0+0 \
            >>"$WORK/total.$cores" 2>"$WORK/round" </dev/null
        sed -n "s/^start-mark \([0-9.]*\) \(.*\)$/$round\t\1\t\2/p" "$WORK/round" >>"$WORK/marks.$cores"
        sleep 0.5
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

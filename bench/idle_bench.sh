#!/bin/bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the game costs while nobody touches it, beside what the same thing
# costs elsewhere. Run by hand from the source folder, after a build:
#   bench/idle_bench.sh [BUILD_FOLDER]        (default build-test)
# Needs Xvfb, xdotool, PulseAudio (pulseaudio, pactl, paplay), and for the
# reference game Debian's ktuberling (apt-get install ktuberling; without it
# its rows say so and the rest runs), on a private session bus and a display
# of its own. The frames a window shows come from its X damage events
# (curlywink_tap_bench frames). WINDOW=seconds
# sets each measuring window (default 10), SETTLE the wait before it (5).
# MUSIC_SETTLE the wait after the tap that starts the music (15); the music
# rows run over MUSIC_RUNS whole runs of paplay (2) and as long for the game.
# THREADS=1 adds each thread's row under the music's.
# SECTIONS picks what runs (default all): idle music latency taps startup,
# e.g. SECTIONS="music latency" for the sound rows alone.
set -u
BUILD=${1:-build-test}
GAME=$(readlink -f "$BUILD/bin/curlywink")
PROBE=$(readlink -f "${PROBE:-$BUILD/bin/curlywink_idle_probe}")  # PROBE= another build's, for an old build
PLAY_BENCH=$(readlink -f "$BUILD/bin/curlywink_play_bench")
SOUND_BENCH=$(readlink -f "$BUILD/bin/curlywink_sound_bench")
TAP_BENCH=$(readlink -f "$BUILD/bin/curlywink_tap_bench")
SHARE=$(readlink -f "$BUILD/share/curlywink")
WINDOW=${WINDOW:-10}
SETTLE=${SETTLE:-5}
SECTIONS=${SECTIONS:-idle music latency taps startup}
wanted() { [[ " $SECTIONS " == *" $1 "* ]]; }

# shellcheck source=bench/bench_set_up.sh
. "$(dirname "$0")/bench_set_up.sh"
need_built "$GAME" "$PROBE" "$PLAY_BENCH" "$SOUND_BENCH" "$TAP_BENCH"

# the pid of the named program among the children of $1 (never another user's)
child_named() { pgrep -P "$1" -x "$2" | head -1; }
private_home
unset PULSE_SERVER PULSE_SINK
pulseaudio -D -n --exit-idle-time=-1 --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=bench_null rate=44100" || { echo "no PulseAudio"; exit 1; }
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink bench_null
PULSE_PID=$(cat "$XDG_RUNTIME_DIR/pulse/pid")

start_display PLAY_DISPLAY 1920x1080
start_display START_DISPLAY 1280x720
export DISPLAY=$PLAY_DISPLAY QT_LOGGING_RULES="qt.multimedia*=false"

# ---- CPU time (ns, from each thread's schedstat) and wake-ups of some processes
# "tid ns switches" for every thread of the given processes: its CPU time
# and its wake-ups (context switches)
thread_stats() {
    local p f
    for p in "$@"; do
        for f in "/proc/$p/task/"*; do
            local ns sw
            ns=$(cut -d' ' -f1 "$f/schedstat" 2>/dev/null) || continue
            sw=$(awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ {n += $2} END {print n + 0}' "$f/status" 2>/dev/null)
            echo "${f##*/} ${ns:-0} ${sw:-0} $(tr ' ' _ < "$f/comm" 2>/dev/null)"
        done
    done
}
# what column $3 (2: ns, 3: switches) grew by between two snapshots: a thread
# that ended in between counts nothing (Qt's idle pool threads end after
# 30 s), one that began counts all of it
between() {
    awk -v c="$3" 'NR == FNR { a[$1] = $c; next } { s += $c - (($1 in a) ? a[$1] : 0) } END { printf "%d\n", s }' "$1" "$2"
}
# THREADS=1: the same per thread name, under a pair's rows
by_thread() {
    [ -n "${THREADS:-}" ] || return 0
    awk -v s="$WINDOW" 'NR == FNR { n[$1] = $2; w[$1] = $3; next }
        { k = $4; t[k] += $2 - n[$1]; c[k] += $3 - w[$1] }
        END { for (k in c) if (c[k] > 0) printf "      %-48s %6.2f %% of a core %8.2f wake-ups/s\n", k, 100 * t[k] / 1e9 / s, c[k] / s }' "$1" "$2" | sort
}
# prints "CPU% wakeups/s" over WINDOW seconds for the given pids
measure() {
    local t w
    thread_stats "$@" > "$WORK/t0"
    sleep "$WINDOW"
    thread_stats "$@" > "$WORK/t1"
    t=$(between "$WORK/t0" "$WORK/t1" 2); w=$(between "$WORK/t0" "$WORK/t1" 3)
    awk -v t="$t" -v w="$w" -v s="$WINDOW" \
        'BEGIN { printf "%6.2f %% of a core %8.1f wake-ups/s", 100 * t / 1e9 / s, w / s }'
    # the CPU figure alone, for the goals below
    awk -v t="$t" -v s="$WINDOW" 'BEGIN { printf "%.4f\n", 100 * t / 1e9 / s }' > "$WORK/last"
}
last() { cat "$WORK/last"; }
# two processes in the same window: prints three rows (first, second, both)
# and leaves the sum's CPU in last
measure_pair() {  # $1 label of the first, $2 its pid, $3 label of the second, $4 its pid, $5 label of both
    local a b wa wb
    thread_stats "$2" > "$WORK/a0"; thread_stats "$4" > "$WORK/b0"
    sleep "$WINDOW"
    thread_stats "$2" > "$WORK/a1"; thread_stats "$4" > "$WORK/b1"
    a=$(between "$WORK/a0" "$WORK/a1" 2); b=$(between "$WORK/b0" "$WORK/b1" 2)
    wa=$(between "$WORK/a0" "$WORK/a1" 3); wb=$(between "$WORK/b0" "$WORK/b1" 3)
    local f='BEGIN { printf "%6.2f %% of a core %8.1f wake-ups/s", 100 * t / 1e9 / s, w / s }'
    row "$5" "$(awk -v t=$((a + b)) -v w=$((wa + wb)) -v s="$WINDOW" "$f")"
    row "  $1" "$(awk -v t="$a" -v w="$wa" -v s="$WINDOW" "$f")"
    by_thread "$WORK/a0" "$WORK/a1"
    row "  $3" "$(awk -v t="$b" -v w="$wb" -v s="$WINDOW" "$f")"
    by_thread "$WORK/b0" "$WORK/b1"
    awk -v t=$((a + b)) -v s="$WINDOW" 'BEGIN { printf "%.4f\n", 100 * t / 1e9 / s }' > "$WORK/last"
    awk -v w="$wa" -v s="$WINDOW" 'BEGIN { printf "%.3f\n", w / s }' > "$WORK/last_wakeups"
}
# The frames the largest shown window of process $1 draws over the next
# WINDOW seconds, counted in the background into $WORK/frames; frames_end
# waits for the count and prints it.
frames_start() {
    local w best=
    local -i area most=0
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        area=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null |
            awk -F= '/^WIDTH=/ {w = $2} /^HEIGHT=/ {h = $2} END {print w * h}')
        [ "$area" -gt "$most" ] && most=$area && best=$w
    done
    FRAMES_PID=
    if [ -n "$best" ]; then
        "$TAP_BENCH" frames "$best" "$WINDOW" >"$WORK/frames" 2>&1 &
        FRAMES_PID=$!
    else
        echo "no window found" >"$WORK/frames"
    fi
}
frames_end() {
    [ -n "$FRAMES_PID" ] && wait "$FRAMES_PID"
    row "  its window's frames meanwhile" "$(cat "$WORK/frames")"
}
# the game's streams on the server: how many play (not corked)
streams_playing() { pactl list sink-inputs 2>/dev/null | grep -c "Corked: no"; }
row() { printf "  %-52s %s\n" "$1" "$2"; }

"$GAME" >/dev/null 2>&1 &
GAME_PID=$!; PIDS+=("$GAME_PID")
sleep "$SETTLE"

if wanted idle; then
echo "== idle, the start screen (1920 x 1080, ${WINDOW} s after ${SETTLE} s; load $(cut -d" " -f1-3 /proc/loadavg))"
frames_start "$GAME_PID"
row "the game, start screen" "$(measure $GAME_PID)"
frames_end
row "  its sound server meanwhile" "$(measure "$PULSE_PID")"

# The start picture's size and bounds, as the game has them on this screen.
PW=; # the start picture at the default window: 160 x 160, turning at 59 and 146
if [ -z "${PW:-}" ]; then PW=160; PH=160; PMIN=59; PMAX=146; fi
"$PROBE" pulse "$PW" "$PH" "$PMIN" "$PMAX" >/dev/null 2>&1 &
FLOOR_PID=$!; PIDS+=("$FLOOR_PID")
sleep "$SETTLE"
row "minimal Qt program pulsing ${PW%.*}x${PH%.*} every 30 ms" "$(measure $FLOOR_PID)"
kill $FLOOR_PID

if have_ktuberling; then
    private_session_bus
    start_display ANCHOR_DISPLAY 1920x1080
    export DISPLAY=$ANCHOR_DISPLAY
    "${ANCHOR_ENV[@]}" "$KTUBERLING" -qwindowgeometry 1920x1080+0+0 >/dev/null 2>&1 &
    KT=$!
    PIDS+=("$KT")
    sleep "$SETTLE"
    frames_start "$KT"
    row "KTuberling, idle window (1920 x 1080)" "$(measure "$KT")"
    frames_end
    kill "$KT"
    export DISPLAY=$PLAY_DISPLAY
fi
fi

if wanted music; then
MUSIC_FILE=$SHARE/sounds/background_music_001.caf
# paplay of the same music, MUSIC_RUNS whole runs one after another (default
# 2), as the game loops it: each run's wake-ups and CPU read from /proc every
# 50 ms until it ends (what it does after the last read is left out, in
# paplay's favour), the sound server's over the same time; and paplay's steady
# part alone, WINDOW seconds from SETTLE into its first run. The game is then
# measured over as long as the runs took.
echo "== playing music, no input (load $(cut -d" " -f1-3 /proc/loadavg))"
sum_stats() { thread_stats "$1" | awk '{n += $2; w += $3} END {if (NR) print n, w}'; }
thread_stats "$PULSE_PID" >"$WORK/p0"
RUNS_FROM=$(date +%s%N)
PAPLAY_NS=0; PAPLAY_W=0; STEADY=
for ((run = 0; run < ${MUSIC_RUNS:-2}; run++)); do
    paplay "$MUSIC_FILE" >/dev/null 2>&1 &
    PA=$!; PIDS+=("$PA")
    BEGAN=$(date +%s%N); LAST="0 0"; S0=; S1=
    while kill -0 "$PA" 2>/dev/null; do
        NOW=$(sum_stats "$PA") && [ -n "$NOW" ] && LAST=$NOW
        if [ "$run" -eq 0 ]; then
            IN=$((($(date +%s%N) - BEGAN) / 1000000))
            [ -z "$S0" ] && [ "$IN" -ge $((SETTLE * 1000)) ] && S0="$LAST $IN"
            [ -z "$S1" ] && [ "$IN" -ge $(((SETTLE + WINDOW) * 1000)) ] && S1="$LAST $IN"
        fi
        sleep 0.05
    done
    wait "$PA" 2>/dev/null
    read -r n w <<<"$LAST"
    PAPLAY_NS=$((PAPLAY_NS + n)); PAPLAY_W=$((PAPLAY_W + w))
    [ "$run" -eq 0 ] && [ -n "$S1" ] && STEADY=$(echo "$S0 $S1" |
        awk '{ printf "%6.2f %% of a core %8.1f wake-ups/s", 100 * ($4 - $1) / 1e9 / (($6 - $3) / 1000), ($5 - $2) / (($6 - $3) / 1000) }')
done
RUNS_S=$(awk -v a="$RUNS_FROM" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
thread_stats "$PULSE_PID" >"$WORK/p1"
SERVER_NS=$(between "$WORK/p0" "$WORK/p1" 2); SERVER_W=$(between "$WORK/p0" "$WORK/p1" 3)
rate() { awk -v t="$1" -v w="$2" -v s="$RUNS_S" 'BEGIN { printf "%6.2f %% of a core %8.2f wake-ups/s", 100 * t / 1e9 / s, w / s }'; }
row "paplay of the same music, ${MUSIC_RUNS:-2} whole runs ($RUNS_S s)" "$(rate $((PAPLAY_NS + SERVER_NS)) $((PAPLAY_W + SERVER_W))) with its server"
row "  paplay" "$(rate "$PAPLAY_NS" "$PAPLAY_W")"
row "  its sound server" "$(rate "$SERVER_NS" "$SERVER_W")"
[ -n "$STEADY" ] && row "  paplay alone, ${WINDOW} s from ${SETTLE} s into a run" "$STEADY"
PAPLAY_MUSIC=$(awk -v t=$((PAPLAY_NS + SERVER_NS)) -v s="$RUNS_S" 'BEGIN { printf "%.4f", 100 * t / 1e9 / s }')
PAPLAY_WAKEUPS=$(awk -v w="$PAPLAY_W" -v s="$RUNS_S" 'BEGIN { printf "%.3f", w / s }')
PAPLAY_STEADY=$(awk '{print $6}' <<<"${STEADY:-0 0 0 0 0 0}")
sleep 1

# The first tap on the start picture starts the music.
# (Debian's xdotool chains no commands after a search: two calls.)
WIN=$(xdotool search --sync --onlyvisible --pid $GAME_PID 2>/dev/null | head -1)
read -r TX TY < <(xdotool getwindowgeometry --shell "$WIN" 2>/dev/null |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END {print x + w / 2, y + h / 2}')
xdotool mousemove "$TX" "$TY" click 1
# The game decodes its first pages for ten seconds or so after the tap.
sleep "${MUSIC_SETTLE:-15}"
# The tap must have started the music, or the row measures the game screen alone.
[ "$(streams_playing)" -gt 0 ] || echo "  (no stream of the game plays: the tap missed the start picture)"
SHORT_WINDOW=$WINDOW
WINDOW=$(printf "%.0f" "$RUNS_S")
frames_start "$GAME_PID"
measure_pair "the game" $GAME_PID "its sound server" "$PULSE_PID" "the game + its sound server, the play screen ($WINDOW s)"
frames_end
WINDOW=$SHORT_WINDOW
GAME_MUSIC=$(last)
GAME_WAKEUPS=$(cat "$WORK/last_wakeups")
kill $GAME_PID
sleep 1
# The music tick's own floor: a still window woken every 10 ms, nothing else.
"$PROBE" tick 10 >/dev/null 2>&1 &
TICK_PID=$!; PIDS+=("$TICK_PID")
sleep "$SETTLE"
row "minimal Qt program ticking every 10 ms" "$(measure $TICK_PID)"
TICK=$(last)
kill $TICK_PID
awk -v g="$GAME_MUSIC" -v p="$PAPLAY_MUSIC" -v t="$TICK" 'BEGIN {
    if (p > 0) printf "  %-52s %.1f x paplay + server (goal 2)\n", "game + server", g / p
    if (p + t > 0) printf "  %-52s %.1f x (paplay + server + the 10 ms tick floor)\n", "game + server", g / (p + t) }'
awk -v g="$GAME_WAKEUPS" -v p="$PAPLAY_WAKEUPS" -v q="$PAPLAY_STEADY" 'BEGIN {
    if (p > 0) printf "  %-52s %.2f x paplay'"'"'s whole runs (goal 1)\n", "the game'"'"'s wake-ups", g / p
    if (q > 0) printf "  %-52s %.2f x paplay'"'"'s steady stretch\n", "", g / q }'
else
    kill $GAME_PID
fi

if wanted latency; then
echo "== sound request to the sink (tools/sound_bench, its own null sink)"
"$SOUND_BENCH" --sounds "$SHARE/sounds" 2>/dev/null | grep -E "over [0-9]+ (requests|changes)" | sed 's/^/  /'
# and with nothing else playing into the sink, which then mixes the music ahead
"$SOUND_BENCH" --sounds "$SHARE/sounds" --alone 2>/dev/null | grep -E "over [0-9]+ (requests|changes)" | sed 's/^/  /'
fi

if wanted taps; then
echo "== tap to next frame, 1920 x 1080 (bench/play_bench)"
for cores in 0-1 0-$(($(nproc) - 1)); do
    for pool in "" 1; do
        label="cores $cores${pool:+, pool $pool}"
        BENCH_POOL_ARG=()
        [ -n "$pool" ] && BENCH_POOL_ARG=(env "BENCH_POOL=$pool")
        "${BENCH_POOL_ARG[@]}" taskset -c "$cores" "$PLAY_BENCH" 2>/dev/null |
            grep -E "tap to next frame|page-turn tick|transition tick" | sed "s/^/  [$label] /"
    done
done
fi

if wanted startup; then
echo "== start to the start screen drawn, 1280 x 720, median of 5 (bench/start_bench.sh for more; load $(cut -d" " -f1-3 /proc/loadavg))"
export DISPLAY=$START_DISPLAY
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
ANCHOR=
[ -n "$KTUBERLING" ] && ANCHOR=1 && [ ${#ANCHOR_ENV[@]} -eq 1 ] && private_session_bus
: >"$WORK/start.game"; : >"$WORK/start.anchor"
# The two in turn, so both see the same load.
for _ in 1 2 3 4 5; do
    "$PROBE" full-frame "$GAME" -qwindowgeometry 1280x720+0+0 2>/dev/null >>"$WORK/start.game"
    sleep 0.5
    [ -n "$ANCHOR" ] || continue
    "$PROBE" full-frame "${ANCHOR_ENV[@]}" "$KTUBERLING" -qwindowgeometry 1280x720+0+0 2>/dev/null >>"$WORK/start.anchor"
    sleep 0.5
done
G=$(median <"$WORK/start.game")
row "the game" "$G ms"
if [ -n "$ANCHOR" ]; then
    K=$(median <"$WORK/start.anchor")
    row "KTuberling" "$K ms"
    awk -v g="$G" -v k="$K" 'BEGIN { if (k > 0) printf "  %-52s %.2f x KTuberling (goal 0.12)\n", "", g / k }'
else
    have_ktuberling
fi
fi

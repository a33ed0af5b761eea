#!/bin/bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Long play with real devices coming and going, against the real game from
# outside: Xvfb, a private session bus, the game's music into a private
# PulseAudio null sink, taps and keys by xdotool. Run by hand from the source
# folder after a build with tests, for as long as you like:
#   bench/soak.sh [BUILD_FOLDER]               (default build-test)
#   MINUTES=30 bench/soak.sh build-asan        the sanitizer build
# In order: STARTS starts and stops (a tap, music, then Yes, SIGTERM or Escape
# on the start screen); IDLE_STARTS starts with one tap and nothing after,
# each watched for IDLE_SECONDS; MINUTES of long play (a tap every second
# across the cards and their pages, the tools, the colour controls, the
# settings screen and back; a resize every 30 s through SIZES; Ctrl+S every
# minute; the sound server killed and started again every RESTART_EVERY
# seconds; every STORM_EVERY minutes a storm, the server killed and started
# every 3 s for 30 s while the taps go on; once, the server stopped by SIGSTOP
# for 20 s); then the hung-server cases (the server stopped during play or
# before the start, PULSE_SERVER at a socket that never answers: SIGTERM
# must still be obeyed at once, the outfit saved) and two games at once.
# It counts unexpected exits, wrong or missing exit lines, sanitizer reports,
# the game's RSS at the start and the end of the long play, and the times the
# game's thread was held over 50 ms (the window is pinged every 20 ms as a
# window manager does: a long frame, or anything else holding the thread).
# Exits non-zero when a game ended unasked, hung, said the wrong thing as it
# ended, or a sanitizer spoke. .ci/run runs a two-minute version.
# With the tests' PipeWire cameras built (curlywink_camera_plug), CAMERA_MINUTES
# of camera mode on and off, a photo, the camera pulled out and put back,
# every minute.
# Defaults: MINUTES=30 STARTS=12 IDLE_STARTS=6 IDLE_SECONDS=30 CAMERA_MINUTES=5
# RESTART_EVERY=120 STORM_EVERY=10 SIZES="1280x720 1600x900 1024x768 1920x1080 800x600"
# SECTIONS picks what runs (default all): starts idle play hung two camera,
# e.g. SECTIONS=idle IDLE_STARTS=50 for half an hour of starts alone.
set -u
BUILD=${1:-build-test}
MINUTES=${MINUTES:-30}
STARTS=${STARTS:-12}
IDLE_STARTS=${IDLE_STARTS:-6}
IDLE_SECONDS=${IDLE_SECONDS:-30}
RESTART_EVERY=${RESTART_EVERY:-120}
STORM_EVERY=${STORM_EVERY:-10}
CAMERA_MINUTES=${CAMERA_MINUTES:-5}
SIZES=${SIZES:-1280x720 1600x900 1024x768 1920x1080 800x600}
SECTIONS=${SECTIONS:-starts idle play hung two camera}
wanted() { [[ " $SECTIONS " == *" $1 "* ]]; }
GAME=$(readlink -f "$BUILD/bin/curlywink")
TARGETS_TOOL=$(readlink -f "$BUILD/bin/curlywink_window_targets")
PROBE=$(readlink -f "$BUILD/bin/curlywink_x11_probe")
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
for f in "$GAME" "$TARGETS_TOOL" "$PROBE"; do
    [ -x "$f" ] || { echo "missing $f: build with tests first"; exit 1; }
done
for tool in Xvfb xdotool pulseaudio pactl dbus-daemon python3; do
    command -v "$tool" >/dev/null || { echo "$tool is needed"; exit 1; }
done
VERSION=$(sed -n 's/^project(curlywink VERSION \([0-9.]*\).*/\1/p' "$SOURCE/CMakeLists.txt")
SAID="Curlywink $VERSION:"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/curlywink-soak.XXXXXX")
PIDS=()
GAME_PID= WATCH_PID= PULSE_PID= BUS_PID=
cleanup() {
    for p in $GAME_PID $WATCH_PID "${PIDS[@]}"; do kill -KILL "$p" 2>/dev/null; done
    [ -n "$PULSE_PID" ] && kill -CONT "$PULSE_PID" 2>/dev/null && kill -KILL "$PULSE_PID" 2>/dev/null
    [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null
    wait 2>/dev/null
    [ -n "${KEEP:-}" ] && echo "logs kept in $WORK" || rm -rf "$WORK"
}
trap cleanup EXIT
note() { echo "  $*"; echo "$*" >> "$WORK/notes"; }
row() { printf "  %-44s %s\n" "$1" "$2"; }

# ---- a home of its own: settings, pictures, runtime folder, session bus
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER PULSE_SINK WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="qt.multimedia*=false"
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$WORK/bus.address" 4>"$WORK/bus.pid"
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$WORK/bus.address")
BUS_PID=$(cat "$WORK/bus.pid")

# Sanitizer reports go to files, so none passes unseen; the leak check
# leaves the system libraries' own leaks aside, as the tests do.
SANITIZED=0
if ldd "$GAME" | grep -q libasan; then
    SANITIZED=1
    mkdir -p "$WORK/sanitizers"
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:log_path=$WORK/sanitizers/asan"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$WORK/sanitizers/ubsan"
    export LSAN_OPTIONS="suppressions=$SOURCE/tests/lsan.supp:print_suppressions=0"
fi

# ---- displays: the game's, and one of the same size for the targets helper
start_display() {  # $1: the variable that gets the display's name
    local f=$WORK/display.$1
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$f" >/dev/null 2>&1 &
    PIDS+=($!)
    for _ in $(seq 100); do [ -s "$f" ] && break; sleep 0.05; done
    [ -s "$f" ] || { echo "Xvfb does not start"; exit 1; }
    printf -v "$1" ':%s' "$(head -1 "$f")"
}
start_display GAME_DISPLAY
start_display TARGETS_DISPLAY
export DISPLAY=$GAME_DISPLAY
# Where every control lies at every size, found by the game's own window on
# the other display while the first games run here.
# The game opens at 1280 x 720: that size comes first, and the first starts
# need only its start screen and exit question.
SIZES="1280x720 ${SIZES//1280x720/}"
TARGETS=$WORK/targets
DISPLAY=$TARGETS_DISPLAY PULSE_SERVER=unix:/nonexistent QT_LOGGING_RULES="*=false" \
    "$TARGETS_TOOL" $SIZES > "$TARGETS" 2>"$WORK/targets.log" &
TARGETS_PID=$!
PIDS+=($TARGETS_PID)
for _ in $(seq 600); do grep -q '^1280x720 tools ' "$TARGETS" && break; sleep 0.1; done
grep -q '^1280x720 exit_question YesIconRectangle .* shown$' "$TARGETS" \
    || { echo "the targets helper found no exit question:"; cat "$WORK/targets.log"; exit 1; }

# ---- the private sound server
start_pulse() {
    pulseaudio -D -n --exit-idle-time=-1 --load=module-native-protocol-unix \
        --load="module-null-sink sink_name=soak rate=44100" >/dev/null 2>&1
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl set-default-sink soak >/dev/null 2>&1
    PULSE_PID=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null)
    [ -n "$PULSE_PID" ] && kill -0 "$PULSE_PID" 2>/dev/null
}
kill_pulse() {  # $1: the signal
    [ -n "$PULSE_PID" ] || return 0
    kill -CONT "$PULSE_PID" 2>/dev/null
    kill -"$1" "$PULSE_PID" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$PULSE_PID" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$PULSE_PID" 2>/dev/null
    PULSE_PID=
}
start_pulse || { echo "no PulseAudio"; exit 1; }
SERVER_RESTARTS=0
restart_pulse() {  # $1: the signal that ends it
    kill_pulse "$1"
    start_pulse || note "the sound server did not come back"
    SERVER_RESTARTS=$((SERVER_RESTARTS + 1))
}

# ---- one game at a time: GAME_PID, its window WIN at X, Y, its log
GAMES=0 UNEXPECTED=0 WRONG_LINES=0 HUNG=0 MISSED_TAPS=0 TAPS=0
GAME_ENV=()
CURRENT_SIZE=1280x720
TARGET_FILE=$TARGETS
start_game() {  # $1: a label for the log
    GAMES=$((GAMES + 1))
    GAME_LOG=$WORK/game-$GAMES-$1.log
    env "${GAME_ENV[@]}" "$GAME" >"$GAME_LOG" 2>&1 &
    GAME_PID=$!
    GAME_STARTED=$(date +%s.%N)
    WIN=$(timeout 90 xdotool search --sync --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -1)
    if [ -z "$WIN" ]; then
        note "game $GAMES ($1): no window within 90 s"
        HUNG=$((HUNG + 1))
        kill -KILL "$GAME_PID" 2>/dev/null; wait "$GAME_PID" 2>/dev/null; GAME_PID=
        return 1
    fi
    WINDOW_AFTER=$(awk -v s="$GAME_STARTED" -v n="$(date +%s.%N)" 'BEGIN { printf "%.1f", n - s }')
    CURRENT_SIZE=1280x720
    origin
    "$PROBE" watch "$WIN" > "$WORK/watch-$GAMES.log" 2>&1 &
    WATCH_PID=$!
    WATCH_STARTED=$(date +%s.%N)
}
origin() { eval "$(xdotool getwindowgeometry --shell "$WIN" 2>/dev/null | grep -E '^(X|Y)=')"; }
alive() { [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; }
# tap SCREEN NAME [FRACTION]: at the control's centre, or FRACTION across it,
# if it shows on that screen (TAP_HIDDEN=1: where it is laid out all the same)
tap() {
    local line x shown=' shown$'
    [ -n "${TAP_HIDDEN:-}" ] && shown=
    line=$(grep -m1 "^$CURRENT_SIZE $1 $2 .*$shown" "$TARGET_FILE") || {
        MISSED_TAPS=$((MISSED_TAPS + 1))
        echo "$CURRENT_SIZE $1 $2" >> "$WORK/missed"
        return
    }
    read -r _ _ _ x cy w _ <<<"$line"
    [ -n "${3:-}" ] && x=$(awk -v c="$x" -v w="$w" -v f="$3" 'BEGIN { printf "%d", c - w / 2 + f * w }')
    xdotool mousemove $((X + x)) $((Y + cy)) click 1 2>/dev/null
    TAPS=$((TAPS + 1))
}
key() { xdotool windowfocus "$WIN" 2>/dev/null; xdotool key "$1" 2>/dev/null; }
# Where the game's thread is held: its innermost frames of Qt's and the game's own code.
where_held() {
    command -v gdb >/dev/null || { echo "(no gdb)"; return; }
    timeout 30 gdb -p "$GAME_PID" -batch -ex 'thread 1' -ex 'bt 30' 2>/dev/null |
        grep -oE ' in [A-Za-z_][A-Za-z0-9_]*::[A-Za-z0-9_:~]+' | sed 's/^ in //' | grep -v '^std::' |
        head -4 | paste -sd '<' | sed 's/</ < /g'
}
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null; }
stop_watch() {
    [ -n "$WATCH_PID" ] || return 0
    kill -TERM "$WATCH_PID" 2>/dev/null
    wait "$WATCH_PID" 2>/dev/null
    WATCH_PID=
}
# A game past its start screen.
play_game() {
    start_game "$1" || return 1
    sleep 1.5
    tap start StartImage
    sleep 2
}
# Waits up to $1 seconds for the game to end; GAME_STATUS is its status.
wait_end() {
    for _ in $(seq $(($1 * 10))); do alive || break; sleep 0.1; done
    alive && return 1
    wait "$GAME_PID" 2>/dev/null
    GAME_STATUS=$?
    return 0
}
# The game ended without being asked: say how, and count it.
unexpected_end() {
    wait "$GAME_PID" 2>/dev/null
    local status=$?
    UNEXPECTED=$((UNEXPECTED + 1))
    note "game $GAMES ended unasked ($1), status $status: $(grep -a -m1 "^$SAID \(ended\|crashed\)" "$GAME_LOG" || echo 'no exit line')"
    GAME_PID=
    stop_watch
}
# end_game HOW: yes, term or escape (on the start screen); checks its line and the outfit.
end_game() {
    local how=$1 want took started
    started=$(date +%s.%N)
    case $how in
    yes)
        want="ended: the window was closed (Yes on the exit question)"
        key Escape; sleep 0.8; tap exit_question YesIconRectangle
        if ! wait_end 8; then
            # A Yes that missed (a dialog in the way) is the soak's, not the game's: end it by SIGTERM.
            note "game $GAMES: Yes did not end it; SIGTERM instead"
            how=term
        fi ;;
    escape)
        want="ended: the window was closed on the start screen (Escape)"
        key Escape ;;
    esac
    if [ "$how" = term ]; then
        want="ended: signal SIGTERM"
        started=$(date +%s.%N)
        kill -TERM "$GAME_PID" 2>/dev/null
    fi
    local hung=0
    if ! wait_end 20; then
        hung=1
        HUNG=$((HUNG + 1))
        note "game $GAMES did not end within 20 s of $how; its thread was in $(where_held)"
        kill -KILL "$GAME_PID" 2>/dev/null; wait "$GAME_PID" 2>/dev/null
    fi
    took=$(awk -v s="$started" -v n="$(date +%s.%N)" 'BEGIN { printf "%.1f", n - s }')
    ENDED_AFTER="after $took s"
    [ $hung = 1 ] && ENDED_AFTER="never (killed after $took s)"
    if [ $hung = 0 ] && ! grep -aqF "$SAID $want" "$GAME_LOG"; then
        WRONG_LINES=$((WRONG_LINES + 1))
        note "game $GAMES ($how): wanted \"$want\", got: $(grep -a -m1 "^$SAID" "$GAME_LOG" || echo 'no exit line')"
    fi
    local ini=$XDG_CONFIG_HOME/Tavenkor/Curlywink.ini
    grep -q '^selected_hairstyle=[0-9]' "$ini" 2>/dev/null && grep -q '^selected_dress=[0-9]' "$ini" \
        || { WRONG_LINES=$((WRONG_LINES + 1)); note "game $GAMES ($how): no outfit in the settings file"; }
    GAME_PID=
    stop_watch
}
# "pings stalls longest" of a watch log, and the stall lines' count after second $2
stalls() {
    awk -v after="${2:-0}" '/^stall/ && $4 >= after { n++; if ($2 > l) l = $2 } /^pings/ { p = $2; if (!n) l = $6 }
        END { printf "%d %d %d\n", p, n, l }' "$1"
}
sanitizer_reports() {
    local n=0
    [ "$SANITIZED" = 1 ] && n=$(find "$WORK/sanitizers" -type f | wc -l)
    echo $((n + $(grep -al 'runtime error:\|ERROR: AddressSanitizer\|ERROR: LeakSanitizer' "$WORK"/game-*.log 2>/dev/null | wc -l)))
}

echo "== soak of $GAME ($([ $SANITIZED = 1 ] && echo sanitizer build || echo normal build)), $(date '+%F %T')"

# ---- starts and stops
if wanted starts; then
echo "== $STARTS starts and stops"
START_STALLS=0 START_LONGEST=0 WINDOWS=()
ways=(yes term escape)
for i in $(seq "$STARTS"); do
    how=${ways[$(((i - 1) % 3))]}
    start_game "start$i" || continue
    WINDOWS+=("$WINDOW_AFTER")
    if [ "$how" != escape ]; then
        sleep 1.5
        tap start StartImage
        sleep $((2 + RANDOM % 4))
    else
        sleep 1
    fi
    if ! alive; then unexpected_end "after its first tap"; continue; fi
    end_game "$how"
    read -r _ n l < <(stalls "$WORK/watch-$GAMES.log")
    START_STALLS=$((START_STALLS + n)); [ "$l" -gt "$START_LONGEST" ] && START_LONGEST=$l
done
row "window shown after (s)" "$(printf '%s ' "${WINDOWS[@]}")"
row "game thread held > 50 ms while starting" "$START_STALLS times, longest $START_LONGEST ms"
fi

# ---- the early exits: one tap, then nothing
if wanted idle; then
echo "== $IDLE_STARTS starts with one tap, then no input for $IDLE_SECONDS s"
EARLY=0
for i in $(seq "$IDLE_STARTS"); do
    start_game "idle$i" || continue
    sleep 1.5
    tap start StartImage
    for _ in $(seq $((IDLE_SECONDS * 2))); do alive || break; sleep 0.5; done
    if ! alive; then EARLY=$((EARLY + 1)); unexpected_end "idle after the first tap"; continue; fi
    end_game term
done
row "ended by themselves" "$EARLY of $IDLE_STARTS"
fi

# ---- long play
wait "$TARGETS_PID" 2>/dev/null
if ! grep -q ' settings ' "$TARGETS"; then
    echo "the targets helper found no settings screen:"; cat "$WORK/targets.log"; exit 1
fi
read -r -a SIZE_LIST <<<"$SIZES"
TOUR=(
    "play CardFace1" "play CardFace2" "play CardFace3" "play CardFace4"
    "play CardFace5" "play CardFace6" "play CardFace7" "play CardFace8"
    "play CardFace9" "play CardFace9"
    "play ToolsIconRectangle"
    "tools ColoredHairIconRectangle" "hair_colour ColorPanel 0.3" "hair_colour ColorPanel 0.7"
    "hair_colour HueTrackBar 0.25" "hair_colour HueTrackBar 0.8" "tools ColoredHairIconRectangle"
    "tools ColoredEyeIconRectangle" "eye_colour ColorPanel 0.5" "tools ColoredEyeIconRectangle"
    "tools BlackSkinIconRectangle" "skin_colour BlackSkinTrackBar 0.6" "skin_colour BlackSkinTrackBar 0.2"
    "tools BlackSkinIconRectangle"
    "tools SettingsIconRectangle" "settings BackgroundMusicVolumeTrackBar 0.7"
    "settings SoundMuteIconRectangle" "settings SoundMuteIconRectangle"
    "settings SoundEffectsVolumeTrackBar 0.6" "settings CameraResolutionsTrackBar 0.3" "settings NoIconRectangle"
    "tools SettingsIconRectangle" "settings BackgroundMusicVolumeTrackBar 0.9" "settings YesIconRectangle"
    "tools ToolsIconRectangle"
    "play CardFace0"
)
if wanted play; then
echo "== long play, $MINUTES min"
play_game play1 || exit 1
PLAY_GAMES=1
SECONDS_TOTAL=$((MINUTES * 60))
HUNG_AT=$((SECONDS_TOTAL / 2))
RESIZES=0 SAVES=0 STORMS=0 STEP=0 SIZE_INDEX=0
RSS_START= RSS_END= RSS_MAX=0
STORM_UNTIL=-1 HUNG_UNTIL=-1 HUNG_STALLS=
play_started=$(date +%s)
for ((t = 1; t <= SECONDS_TOTAL; t++)); do
    tick_due=$((play_started + t))
    if ! alive; then
        unexpected_end "in long play at $t s"
        PLAY_GAMES=$((PLAY_GAMES + 1))
        play_game "play$PLAY_GAMES" || break
        SIZE_INDEX=0
    fi
    tap ${TOUR[$((STEP % ${#TOUR[@]}))]}
    STEP=$((STEP + 1))
    if ((t % 30 == 0)); then
        SIZE_INDEX=$(((SIZE_INDEX + 1) % ${#SIZE_LIST[@]}))
        CURRENT_SIZE=${SIZE_LIST[$SIZE_INDEX]}
        xdotool windowsize "$WIN" "${CURRENT_SIZE%x*}" "${CURRENT_SIZE#*x}" 2>/dev/null
        sleep 0.3
        origin
        RESIZES=$((RESIZES + 1))
    fi
    if ((t % 60 == 0)); then key ctrl+s; SAVES=$((SAVES + 1)); fi
    if ((t % RESTART_EVERY == 0)); then
        restart_pulse "$( ((t / RESTART_EVERY % 2)) && echo KILL || echo TERM)"
    fi
    if ((STORM_EVERY > 0 && t % (STORM_EVERY * 60) == 0)); then STORM_UNTIL=$((t + 30)); STORMS=$((STORMS + 1)); fi
    if ((t <= STORM_UNTIL && t % 3 == 0)); then restart_pulse KILL; fi
    if ((t == HUNG_AT)) && [ -n "$PULSE_PID" ]; then
        kill -STOP "$PULSE_PID"
        HUNG_UNTIL=$((t + 20))
        HUNG_WATCH_FROM=$(awk -v s="$WATCH_STARTED" -v n="$(date +%s.%N)" 'BEGIN { printf "%.1f", n - s }')
    fi
    if ((t == HUNG_UNTIL)); then
        kill -CONT "$PULSE_PID"
        HUNG_STALLS=$(awk -v from="$HUNG_WATCH_FROM" '/^stall/ && $4 >= from { n++; if ($2 > l) l = $2 } END { printf "%d times, longest %d ms", n, l }' "$WORK/watch-$GAMES.log")
    fi
    rss=$(rss_kb)
    if [ -n "$rss" ]; then
        ((t == 60 || (SECONDS_TOTAL < 60 && t == 10))) && RSS_START=$rss
        ((rss > RSS_MAX)) && RSS_MAX=$rss
        RSS_END=$rss
    fi
    now=$(date +%s)
    ((now < tick_due)) && sleep $((tick_due - now))
done
if alive; then
    PLAY_WATCH=$WORK/watch-$GAMES.log
    end_game yes
    read -r PINGS PLAY_STALLS PLAY_LONGEST < <(stalls "$PLAY_WATCH" 10)
fi
row "taps" "$TAPS (with no target where the helper saw none: $MISSED_TAPS)"
[ -s "$WORK/missed" ] && sort "$WORK/missed" | uniq -c | sed 's/^/    no target: /' 
row "resizes, Ctrl+S, server restarts, storms" "$RESIZES, $SAVES ($(find "$HOME/Pictures" -name '*.png' 2>/dev/null | wc -l) pictures), $SERVER_RESTARTS, $STORMS"
row "RSS at 1 min, at the end, highest" "$((${RSS_START:-0} / 1024)) MB, $((${RSS_END:-0} / 1024)) MB, $((RSS_MAX / 1024)) MB"
row "game thread held > 50 ms in long play" "${PLAY_STALLS:-?} times, longest ${PLAY_LONGEST:-?} ms, over ${PINGS:-?} pings"
row "  while the server was stopped 20 s" "${HUNG_STALLS:-not reached}"
fi

# ---- a hung sound server: SIGTERM must still be obeyed at once and the outfit saved
if wanted hung; then
echo "== hung sound server"
hung_case() {  # $1: label; the server is made to hang by the caller
    if ! start_game "$1"; then row "$1" "no window"; return; fi
    local window=$WINDOW_AFTER
    sleep 1.5
    tap start StartImage
    sleep 4
    tap play CardFace3
    sleep 1
    if ! alive; then unexpected_end "$1"; return; fi
    local watch=$WORK/watch-$GAMES.log
    end_game term
    read -r _ n l < <(stalls "$watch")
    row "$1" "window after ${window} s, SIGTERM obeyed ${ENDED_AFTER}, thread held > 50 ms $n times (longest $l ms)"
}
CURRENT_SIZE=1280x720
start_pulse >/dev/null 2>&1 || true
kill -STOP "$PULSE_PID"
hung_case "server stopped before the start"
kill -CONT "$PULSE_PID"
sleep 1
if start_game "stopped-in-play"; then
    sleep 1.5; tap start StartImage; sleep 3
    kill -STOP "$PULSE_PID"
    for s in 3 4 5; do tap play CardFace$s; sleep 1; done
    if alive; then
        end_game term
        read -r _ n l < <(stalls "$WORK/watch-$GAMES.log")
        row "server stopped during play" "SIGTERM obeyed ${ENDED_AFTER}, thread held > 50 ms $n times (longest $l ms)"
    else
        unexpected_end "server stopped during play"
    fi
    kill -CONT "$PULSE_PID"
fi
python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(64); time.sleep(10**6)' "$WORK/silent" &
SILENT_PID=$!; PIDS+=($SILENT_PID)
sleep 0.5
GAME_ENV=(PULSE_SERVER="unix:$WORK/silent")
hung_case "PULSE_SERVER at a socket that never answers"
GAME_ENV=()
kill "$SILENT_PID" 2>/dev/null
fi

# ---- two games at once: the second must bring the first to the front and go
if wanted two; then
echo "== two games at once"
if start_game "first-of-two"; then
    FIRST_PID=$GAME_PID FIRST_WIN=$WIN FIRST_LOG=$GAME_LOG FIRST_WATCH=$WATCH_PID
    sleep 1.5; tap start StartImage; sleep 2
    "$GAME" > "$WORK/game-second-of-two.log" 2>&1 &
    SECOND_PID=$!
    for _ in $(seq 100); do kill -0 "$SECOND_PID" 2>/dev/null || break; sleep 0.1; done
    windows=$(xdotool search --onlyvisible --name '^Curlywink$' 2>/dev/null | wc -l)
    if kill -0 "$SECOND_PID" 2>/dev/null; then
        row "second start" "still running after 10 s, $windows windows: one game per session is not in this build"
        kill -TERM "$SECOND_PID"; wait "$SECOND_PID" 2>/dev/null
    else
        wait "$SECOND_PID"; status=$?
        row "second start" "ended after $(grep -a -m1 "^$SAID" "$WORK/game-second-of-two.log" | cut -c1-80) (status $status), $windows window(s)"
    fi
    GAME_PID=$FIRST_PID WIN=$FIRST_WIN GAME_LOG=$FIRST_LOG WATCH_PID=$FIRST_WATCH
    if alive; then end_game term; else unexpected_end "while a second game started"; fi
fi
fi

# ---- the camera: a virtual one on private PipeWire cameras, pulled out and
# put back every minute while camera mode goes on and off and photos are taken
if wanted camera; then
echo "== camera, $CAMERA_MINUTES min"
PLUG=$(readlink -f "$BUILD/bin/curlywink_camera_plug")
if [ ! -x "$PLUG" ]; then
    row "camera on and off, photo, unplugged and back" "not run: no PipeWire camera harness in this build"
else
    coproc CAMERAS { "$PLUG" 2>"$WORK/cameras.log"; }
    PIDS+=($CAMERAS_PID)
    read -r -t 60 word folder <&"${CAMERAS[0]}"
    if [ "${word:-}" != runtime ]; then
        row "camera" "not run: the cameras did not start (${word:-nothing} ${folder:-})"
    else
        plug() { echo "$1" >&"${CAMERAS[1]}"; read -r -t 30 answer <&"${CAMERAS[0]}"; [ "$answer" = ok ] || note "camera $1: ${answer:-no answer}"; }
        GAME_ENV=(PIPEWIRE_RUNTIME_DIR="$folder")
        CAMERA_TOGGLES=0 PHOTOS=0 UNPLUGS=0
        if play_game camera; then
            for ((m = 1; m <= CAMERA_MINUTES; m++)); do
                minute_due=$(($(date +%s) + 60))
                for step in "play ToolsIconRectangle" "tools SettingsIconRectangle" "settings CameraIconRectangle" \
                            "settings YesIconRectangle"; do
                    tap $step; sleep 1.5
                done
                CAMERA_TOGGLES=$((CAMERA_TOGGLES + 1))
                sleep 3
                TAP_HIDDEN=1 tap tools TakePhotoIconRectangle; PHOTOS=$((PHOTOS + 1)); sleep 4
                plug unplug; UNPLUGS=$((UNPLUGS + 1)); sleep 8
                plug plug; sleep 8
                for step in "tools SettingsIconRectangle" "settings CameraIconRectangle" "settings YesIconRectangle" \
                            "tools ToolsIconRectangle"; do
                    tap $step; sleep 1.5
                done
                CAMERA_TOGGLES=$((CAMERA_TOGGLES + 1))
                if ! alive; then unexpected_end "with the camera at minute $m"; play_game camera || break; fi
                now=$(date +%s); ((now < minute_due)) && sleep $((minute_due - now))
            done
            if alive; then
                camera_watch=$WORK/watch-$GAMES.log
                end_game yes
                read -r _ n l < <(stalls "$camera_watch" 10)
            fi
        fi
        GAME_ENV=()
        echo quit >&"${CAMERAS[1]}"
        row "camera mode on/off, photos, unplugs" "$CAMERA_TOGGLES, $PHOTOS, $UNPLUGS"
        row "game thread held > 50 ms meanwhile" "${n:-?} times, longest ${l:-?} ms"
    fi
fi
fi

# ---- the count
REPORTS=$(sanitizer_reports)
echo "== counts"
row "games started" "$GAMES"
row "unexpected exits" "$UNEXPECTED"
row "hung (no window, or no end within 20 s)" "$HUNG"
row "wrong or missing exit lines or outfit" "$WRONG_LINES"
row "sanitizer reports" "$REPORTS"
if [ -s "$WORK/notes" ]; then echo "== notes"; sed 's/^/  /' "$WORK/notes"; fi
if [ "$REPORTS" -gt 0 ] && [ "$SANITIZED" = 1 ]; then
    for r in "$WORK"/sanitizers/*; do [ -f "$r" ] && { echo "---- $(basename "$r")"; head -60 "$r"; }; done
fi
[ $((UNEXPECTED + HUNG + WRONG_LINES + REPORTS)) -eq 0 ]

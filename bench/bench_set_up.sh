# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the benches that run the real game share, sourced by them: a work
# folder that goes at the end with every process started into PIDS (and the
# private sound server in PULSE_PID, if one was started), and private
# displays numbered by the X server itself.

WORK=$(mktemp -d)
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    [ -n "${PULSE_PID:-}" ] && kill "$PULSE_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# A home, a settings folder and a runtime folder of the bench's own.
private_home() {
    export XDG_RUNTIME_DIR=$WORK/run XDG_CONFIG_HOME=$WORK/config HOME=$WORK/home
    mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$HOME"
    chmod 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$HOME"
}

# $1: the variable that gets the display's name; $2: its size (1920x1080).
start_display() {
    local f=$WORK/display.$1
    Xvfb -displayfd 3 -screen 0 "${2:-1920x1080}x24" -nolisten tcp 3>"$f" >/dev/null 2>&1 &
    PIDS+=("$!")
    for _ in $(seq 100); do [ -s "$f" ] && break; sleep 0.05; done
    [ -s "$f" ] || { echo "Xvfb does not start"; exit 1; }
    printf -v "$1" ':%s' "$(head -1 "$f")"
}

# A private PulseAudio with one null sink, when there is PulseAudio; else the
# game starts without a sound server. $1: what the game does then, for the line.
null_sound_sink() {
    unset PULSE_SERVER PULSE_SINK
    if command -v pulseaudio >/dev/null && command -v pactl >/dev/null &&
        pulseaudio -D -n --exit-idle-time=-1 --load=module-native-protocol-unix \
            --load="module-null-sink sink_name=bench_null rate=44100" 2>/dev/null; then
        for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
        pactl set-default-sink bench_null
        PULSE_PID=$(cat "$XDG_RUNTIME_DIR/pulse/pid")
    else
        echo "(no PulseAudio: the game $1 without a sound server)"
        export PULSE_SERVER=unix:/nonexistent
    fi
}

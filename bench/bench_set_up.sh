# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the benches that run the real game share, sourced by them: a work
# folder that goes at the end with every process started into PIDS (and the
# private sound server in PULSE_PID, if one was started), and private
# displays numbered by the X server itself.

# The bench stops at once, saying what is missing, without the build's
# programs it runs or the system's tools it needs:
# need_built FILE..., need_tools COMMAND...
need_built() {
    local f
    for f; do [ -x "$f" ] || { echo "missing $f: build first"; exit 1; }; done
}
need_tools() {
    local tool
    for tool; do command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }; done
}

WORK=$(mktemp -d)
PIDS=()
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
    [ -n "${PULSE_PID:-}" ] && kill "$PULSE_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

# A home, a settings folder, a runtime folder and the other XDG folders of
# the bench's own (KTuberling writes its settings and an icon cache).
private_home() {
    export XDG_RUNTIME_DIR=$WORK/run XDG_CONFIG_HOME=$WORK/config HOME=$WORK/home \
        XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache XDG_STATE_HOME=$WORK/state
    local d
    for d in "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"; do
        mkdir -p "$d"
        chmod 700 "$d"
    done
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

# KTuberling, the comparable game some benches measure beside this one, when
# it is installed (apt-get install ktuberling; Debian puts it in /usr/games).
# Prints why not when it is not there; the bench then goes on without it.
# KTUBERLING= (set, empty) leaves it out; KTUBERLING=PROGRAM takes another.
KTUBERLING=${KTUBERLING-$(PATH=$PATH:/usr/games command -v ktuberling || true)}
have_ktuberling() {
    [ -n "$KTUBERLING" ] && return 0
    echo "(KTuberling is not installed: no anchor beside the game; apt-get install ktuberling)"
    return 1
}

# A private D-Bus session bus for KDE's programs, ended with the bench; its
# address only in ANCHOR_ENV, the command that runs KTuberling with it
# ("${ANCHOR_ENV[@]}" "$KTUBERLING" ...).
# shellcheck disable=SC2034 # read by the benches that source this
ANCHOR_ENV=(env)
# shellcheck disable=SC2034
private_session_bus() {
    local f=$WORK/bus
    mkdir -p "$WORK/bus.d"
    if ! command -v dbus-daemon >/dev/null ||
        ! dbus-daemon --session --address="unix:dir=$WORK/bus.d" --fork \
            --print-address=1 --print-pid=1 >"$f" 2>/dev/null; then
        echo "(no D-Bus session bus: KTuberling starts without one)"
        return 0
    fi
    PIDS+=("$(sed -n 2p "$f")")
    ANCHOR_ENV=(env "DBUS_SESSION_BUS_ADDRESS=$(head -1 "$f")")
}

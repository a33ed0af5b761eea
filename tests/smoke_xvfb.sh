#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real game in a real X window: it must open, show a picture,
# close on Escape with exit code 0 and save the default outfit.
# The window carries the game's icon in all its sizes (set once the first
# frame is drawn). CURLYWINK_SMOKE_WM_CLASS=class: the window must have that
# WM_CLASS too.
set -u
binary=$1
if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null || ! command -v convert >/dev/null ||
  ! command -v xprop >/dev/null; then
  echo "xvfb-run, xdotool, xprop (x11-utils) and imagemagick are needed for this test"; exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -u
"$1" > "$2/game.log" 2>&1 &
pid=$!
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Curlywink$' | head -1)
[ -n "$id" ] || { echo "no window appeared"; kill $pid; exit 1; }
# The class a desktop matches the window to its menu entry by.
if [ -n "$3" ] && ! xdotool search --class "^$3\$" | grep -qx "$id"; then
  echo "the window's WM_CLASS is not $3"; kill $pid; exit 1
fi
sleep 1.5
import -window root "$2/shot.png"
sizes=$(xprop -len 1000000 -id "$id" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | tr '\n' ' ')
if [ "$sizes" != "16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 " ]; then
  echo "the window's icon sizes are: $sizes"; kill $pid; exit 1
fi
xdotool windowfocus --sync "$id"
xdotool key --window "$id" Escape
for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "Escape did not close the window"; kill $pid; exit 1; fi
wait $pid
DRIVE
chmod +x "$work/drive.sh"
xvfb-run -a -s "-screen 0 1600x900x24" "$work/drive.sh" "$binary" "$work" "${CURLYWINK_SMOKE_WM_CLASS:-}"
rc=$?
cat "$work/game.log"
[ $rc -eq 0 ] || { echo "FAIL: the game exited with $rc"; exit 1; }
sd=$(convert "$work/shot.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
awk -v sd="$sd" 'BEGIN { exit !(sd > 0.02) }' || { echo "FAIL: the screenshot is blank ($sd)"; exit 1; }
ini="$work/config/Tavenkor/Curlywink.ini"
if ! grep -qx 'selected_hairstyle=15' "$ini" || ! grep -qx 'selected_dress=2' "$ini"; then
  echo "FAIL: the settings file does not hold the default outfit"; cat "$ini" 2>/dev/null; exit 1
fi
[ -n "${CURLYWINK_SMOKE_SHOT:-}" ] && cp "$work/shot.png" "$CURLYWINK_SMOKE_SHOT"
echo "smoke: window shown, closed by Escape, outfit saved"

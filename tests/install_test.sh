#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the build into a temporary prefix and checks what a desktop finds
# there: a valid menu entry and AppStream metadata, every icon size, the man
# page naming the data folder, the copyright and changelog, and the installed
# program reaching its start screen on its own data (the build tree's moved
# out of its way) in a window of the class the menu entry names, and opening
# its own camera module.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
for tool in desktop-file-validate appstreamcli identify readelf; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is needed for this test"; exit 1; }
done
prefix=$(mktemp -d)
away="$build/share/curlywink.moved-away-by-install-test"
restore() {
  [ -d "$away" ] && mv "$away" "$build/share/curlywink"
  rm -rf "$prefix"
}
trap restore EXIT
trap 'exit 1' INT TERM
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 || { cat "$prefix.log"; rm -f "$prefix.log"; fail "cmake --install"; }
rm -f "$prefix.log"

desktop="$prefix/share/applications/com.tavenkor.Curlywink.desktop"
metainfo="$prefix/share/metainfo/com.tavenkor.Curlywink.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
if ! grep -qx 'Exec=curlywink' "$desktop" || ! grep -qx 'Icon=com.tavenkor.Curlywink' "$desktop"; then
  fail "the desktop entry does not start curlywink with its icon"
fi
[ -f "$metainfo" ] || fail "no AppStream metadata"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
# Every OARS attribute the validator knows is there, and each is none.
grep -q '<content_rating type="oars-1.1">' "$metainfo" || fail "no OARS 1.1 content rating"
if grep '<content_attribute' "$metainfo" | grep -qv '>none</content_attribute>'; then
  fail "a content attribute is not none"
fi

for size in 16 22 24 32 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/com.tavenkor.Curlywink.png"
  [ -f "$icon" ] || fail "no ${size} px icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "the ${size} px icon has the wrong size"
done
man=$(zcat "$prefix/share/man/man6/curlywink.6.gz") || fail "no man page curlywink.6"
grep -q '^\.TH CURLYWINK 6' <<<"$man" || fail "curlywink.6 is not the game's man page"
grep -qx "\.I $prefix/share/curlywink/" <<<"$man" || fail "the man page does not name the data folder $prefix/share/curlywink/"
if grep -q '@[A-Z_]*@' <<<"$man"; then fail "the man page has a placeholder left: $(grep -o '@[A-Z_]*@' <<<"$man" | head -1)"; fi

program="$prefix/bin/curlywink"
[ -x "$program" ] || fail "no program in bin/"
[ -f "$prefix/share/curlywink/main.0000001.com.tavenkor.Curlywink.obb" ] || fail "no pack in share/curlywink"
if readelf -d "$program" | grep -iE 'rpath|runpath' | grep -qF "$build"; then
  fail "the installed program still looks into the build tree for libraries"
fi

# The build tree's data out of the way: the installed program must find its own.
mv "$build/share/curlywink" "$away" || fail "cannot move the build tree's data away"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class" ] || fail "the desktop entry names no StartupWMClass"
CURLYWINK_SMOKE_WM_CLASS=$wm_class "$source/tests/smoke_xvfb.sh" "$program" \
  || fail "the installed program did not reach its start screen in a window of class $wm_class"
# The installed program opens its own camera module at its first look for a
# camera, and its blur module after its first frame.
module=$(find "$prefix" -name libcurlywink_camera.so)
[ -n "$module" ] || fail "no camera module installed"
blur=$(find "$prefix" -name libcurlywink_blur.so)
[ -n "$blur" ] || fail "no blur module installed"
output=$(mktemp)
mkdir -p "$prefix/home" "$prefix/run" && chmod 700 "$prefix/run"
HOME=$prefix/home XDG_CONFIG_HOME=$prefix/home/.config XDG_RUNTIME_DIR=$prefix/run QT_QPA_PLATFORM=offscreen \
  PULSE_SERVER=unix:/nonexistent "$program" >"$output" 2>&1 &
game=$!
opened=no
for _ in $(seq 200); do
  if grep -qF "$module" "/proc/$game/maps" 2>/dev/null && grep -qF "$blur" "/proc/$game/maps"; then
    opened=yes
    break
  fi
  sleep 0.05
done
kill "$game" 2>/dev/null
wait "$game" 2>/dev/null
if [ "$opened" != yes ] || grep -q 'camera module\|blur module' "$output"; then
  cat "$output"; rm -f "$output"
  fail "the installed program did not open its modules $module and $blur"
fi
rm -f "$output"
# The copyright and changelog Debian wants beside every package.
for doc in copyright changelog.gz; do
  [ -s "$prefix/share/doc/curlywink/$doc" ] || fail "no share/doc/curlywink/$doc"
done
gzip -t "$prefix/share/doc/curlywink/changelog.gz" || fail "the changelog is not gzip"

echo "install: entry, metadata, icons and man page valid; the installed program starts on its own data"

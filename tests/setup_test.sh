#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Guards the README's two commands on machines unlike the developers': a fresh
# one must get exactly the missing packages and go on building, one with
# everything must be asked nothing, and a failing apt-get must stop the script
# with a message. play.sh and test.sh run for real, from a copy of scripts/,
# against stand-ins for dpkg-query, dpkg, apt-get, sudo, id, cmake and ctest
# that only answer from a list and note what they were asked.
#   setup_test.sh SOURCE_DIR
# shellcheck disable=SC2016 # the stand-ins' bodies expand when they run
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The package lists the scripts declare, as the test expects them asked for.
# shellcheck source=SCRIPTDIR/../scripts/debian_packages.sh
. "$source/scripts/debian_packages.sh"
build_list=("${curlywink_build_packages[@]}")
test_list=("${curlywink_build_packages[@]}" "${curlywink_test_packages[@]}")
if [ ${#build_list[@]} -eq 0 ] || [ ${#test_list[@]} -le ${#build_list[@]} ]; then
  fail "no build and test package lists"
fi

fakes=$work/fakes
mkdir -p "$fakes"
fake() { printf '#!/usr/bin/env bash\n%s\n' "$2" > "$fakes/$1"; chmod +x "$fakes/$1"; }
# dpkg-query -W -f=FORMAT NAME...: "ii NAME" for what the list holds, and for
# anything else the real one's complaint and status 1.
fake dpkg-query '
echo "$*" >> "$FAKE_LOG/dpkg-query"
status=0
for name in "$@"; do
  case $name in -*) continue ;; esac
  if grep -qx -- "$name" "$FAKE_LOG/installed"; then
    echo "ii  $name"
  else
    echo "dpkg-query: no packages found matching $name" >&2; status=1
  fi
done
exit $status'
fake dpkg 'echo "$*" >> "$FAKE_LOG/dpkg"; echo "dpkg: package is not installed" >&2; exit 1'
fake apt-get '
echo "$*" >> "$FAKE_LOG/apt-get"
if [ "$1" = install ] && [ -n "${FAKE_APT_FAILS:-}" ]; then
  echo "E: Unable to locate package ${!#}" >&2; exit 100
fi'
fake sudo 'echo "$*" >> "$FAKE_LOG/sudo"; exec "$@"'
fake id '[ "$1" = -u ] && echo 1000 || exec /usr/bin/id "$@"'
fake cmake '
echo "$*" >> "$FAKE_LOG/cmake"
while [ $# -gt 0 ]; do [ "$1" = -B ] && mkdir -p "$2"; shift; done'
fake ctest 'echo "$*" >> "$FAKE_LOG/ctest"'

# The packages apt-get was asked to install, one a line, sorted.
asked_to_install() {
  [ -f "$1/apt-get" ] || return 0
  grep '^install ' "$1/apt-get" | tr ' ' '\n' | grep -v -e '^install$' -e '^-' | sort
}
lines() { printf '%s\n' "$@" | grep . | sort -u; }

#   run_case NAME SCRIPT APT_FAILS INSTALLED... -- EXPECTED_INSTALL...
# Runs scripts/SCRIPT in a copy of the tree and leaves its output in $log.
run_case() {
  name=$1 script=$2 apt_fails=$3
  shift 3
  local installed=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do installed+=("$1"); shift; done
  shift
  expected=$(lines "$@")
  state=$work/$name
  tree=$state/tree
  mkdir -p "$state/tmp" "$tree/build/bin"
  cp -r "$source/scripts" "$tree/"
  lines "${installed[@]}" > "$state/installed"
  fake_game='echo started >> "$FAKE_LOG/game"'
  printf '#!/usr/bin/env bash\n%s\n' "$fake_game" > "$tree/build/bin/curlywink"
  chmod +x "$tree/build/bin/curlywink"
  log=$state/output
  env -u CURLYWINK_BUILD_DIR -u WAYLAND_DISPLAY PATH="$fakes:$PATH" FAKE_LOG="$state" \
    FAKE_APT_FAILS="$apt_fails" TMPDIR="$state/tmp" DISPLAY=:99 \
    bash "$tree/scripts/$script" > "$log" 2>&1 < /dev/null
  status=$?
}
case_fail() { cat "$log"; fail "$name: $*"; }
check_installed_exactly() {
  local got
  got=$(asked_to_install "$state")
  [ "$got" = "$expected" ] || case_fail "apt-get was asked to install
$(diff <(echo "$expected") <(echo "$got") | grep '^[<>]')
(< wanted but not asked, > asked but not wanted)"
  grep -q '^env DEBIAN_FRONTEND=noninteractive apt-get install' "$state/sudo" 2>/dev/null \
    || case_fail "the install did not go through sudo for a user who is not root"
}

# A fresh machine: the build list only for playing, and the game started after.
run_case fresh_play play.sh "" -- "${build_list[@]}"
[ $status -eq 0 ] || case_fail "play.sh exited with $status"
check_installed_exactly
grep -q '^update' "$state/apt-get" || case_fail "apt-get update was not run first"
grep -q -- '--build build --target curlywink' "$state/cmake" 2>/dev/null || case_fail "play.sh did not go on to build"
[ -f "$state/game" ] || case_fail "play.sh did not start the game"
for tool in clang weston reuse pulseaudio; do
  grep -qx "$tool" <<<"$(asked_to_install "$state")" && case_fail "playing installed the test tool $tool"
done

# A fresh machine running the tests: both lists and the PulseAudio server.
run_case fresh_test test.sh "" -- "${test_list[@]}" pulseaudio
[ $status -eq 0 ] || case_fail "test.sh exited with $status"
check_installed_exactly
[ -f "$state/ctest" ] || case_fail "test.sh did not go on to run the tests"

# A PipeWire desktop with half the build list: the rest, and never the
# pulseaudio server over pipewire-pulse.
half=("${build_list[@]:0:${#build_list[@]}/2}")
rest=("${build_list[@]:${#build_list[@]}/2}" "${curlywink_test_packages[@]}")
run_case pipewire_desktop test.sh "" pipewire-pulse "${half[@]}" -- "${rest[@]}"
[ $status -eq 0 ] || case_fail "test.sh exited with $status"
check_installed_exactly

# Everything there: nothing asked of apt-get or sudo.
run_case all_there test.sh "" "${test_list[@]}" pulseaudio --
[ $status -eq 0 ] || case_fail "test.sh exited with $status"
if [ -f "$state/apt-get" ] || [ -f "$state/sudo" ]; then
  case_fail "apt-get or sudo was called: $(cat "$state/apt-get" "$state/sudo" 2>/dev/null)"
fi
[ -f "$state/ctest" ] || case_fail "test.sh did not go on to run the tests"

# apt-get cannot install: the script stops before building and says what
# failed and which packages are missing.
run_case apt_fails play.sh yes -- "${build_list[@]}"
[ $status -ne 0 ] || case_fail "play.sh exited with 0 although apt-get failed"
[ ! -f "$state/cmake" ] || case_fail "play.sh went on to build without its packages"
if ! grep -q 'apt-get install failed' "$log" || ! grep -q 'libdlib-dev' "$log"; then
  case_fail "no message saying that apt-get failed and what is missing"
fi

echo "set-up: fresh machines get exactly the missing packages and go on; nothing is asked when all is there; a failing apt-get stops with a message"

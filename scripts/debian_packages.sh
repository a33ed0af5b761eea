# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts in this folder: puts the Debian packages a task needs
# in place when some are missing (with sudo when not root), says what failed
# when a step fails, and gives Qt a private runtime folder.

# Building and playing.
curlywink_build_packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-wayland libxkbcommon-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libsndfile1-dev libpulse-dev libdeflate-dev zlib1g-dev libopencv-dev libgl-dev
  # dlib's CMake package links libblas.so and liblapack.so by name, but
  # libdlib-dev does not depend on the packages that hold them.
  libdlib-dev libdlib-data libblas-dev liblapack-dev
  # The camera's frame conversions.
  libyuv-dev
  # The tap bench taps through the X server and reads its damage events.
  libx11-dev libxtst-dev libxdamage-dev
  # The art generator draws with these.
  fonts-dejavu-core fonts-urw-base35
)

# The test suite, the fuzzers and the package check, on top of the build list.
# The sound tests start a private sound server of their own: PulseAudio's,
# or PipeWire's where the desktop already runs it (see sound_server_packages).
curlywink_test_packages=(
  xvfb xauth xdotool x11-utils imagemagick weston
  # The helper that closes and pings the real window as a window manager
  # does; the soak bench's silent socket (python3) and its look at a held
  # game's thread (gdb).
  libxcb1-dev python3 gdb
  pulseaudio-utils
  # The camera tests' private PipeWire cameras (and the sound tests' server
  # where the desktop runs PipeWire).
  pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools dbus
  # Their Motion-JPEG webcam publishes through libpipewire itself.
  libpipewire-0.3-dev
  # The preview bench's bare GStreamer pipeline shows its frames in ximagesink.
  gstreamer1.0-x
  reuse shellcheck desktop-file-utils appstream
  clang libclang-rt-dev
  file lintian
)

# Making the Debian package, on top of the build list: CPack reads the
# programs' libraries with dpkg-shlibdeps, which needs `file`.
curlywink_package_packages=(file)

# Installing the pulseaudio server where pipewire-pulse serves the desktop
# would replace the user's sound server, so there it is left out.
sound_server_packages() {
  local installed=$1
  grep -qx -- pipewire-pulse <<<"$installed" || echo pulseaudio
}

# Prints "what failed" and "what to do" on stderr.
setup_failed() {
  echo "$1" >&2
  echo "$2" >&2
}

# The names of the given packages that dpkg has installed, one a line.
installed_packages() {
  # dpkg-query exits 1 when it has never heard of one of them (any package on
  # a fresh machine); what it prints for the others still holds.
  { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "$@" 2>/dev/null || true; } | awk '$1 == "ii" { print $2 }'
}

#   install_missing_packages build|test|package
install_missing_packages() {
  local purpose=${1:-build}
  local wanted=("${curlywink_build_packages[@]}")
  case $purpose in
    build) ;;
    test) wanted+=("${curlywink_test_packages[@]}") ;;
    package) wanted+=("${curlywink_package_packages[@]}") ;;
    *)
      setup_failed "install_missing_packages: no package list called '$purpose'." "Use build, test or package."
      return 1
      ;;
  esac
  if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    setup_failed "dpkg-query or apt-get not found: these scripts set up Debian 12." \
      "On another system install the equivalents of: ${wanted[*]}"
    return 1
  fi
  local installed
  installed=$(installed_packages "${wanted[@]}" pipewire-pulse pulseaudio)
  if [ "$purpose" = test ]; then
    local server
    server=$(sound_server_packages "$installed")
    [ -z "$server" ] || wanted+=("$server")
  fi
  local missing=() package
  for package in "${wanted[@]}"; do
    grep -qx -- "$package" <<<"$installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing the Debian packages for the $purpose: ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      setup_failed "Some Debian packages are missing, and there is no sudo to install them with." \
        "As root, run: apt-get install ${missing[*]}"
      return 1
    fi
    as_root=(sudo)
  fi
  if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q; then
    # An old package index may still hold them all: the install says.
    echo "apt-get update failed (see above); trying the install with the package index as it is." >&2
  fi
  if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"; then
    setup_failed "apt-get install failed (see above): the packages listed under \"Installing\" are still missing." \
      "Mend what apt-get says (network, /etc/apt/sources.list, a held package) and run this again, or install them yourself: sudo apt-get install ${missing[*]}"
    return 1
  fi
}

# Under `set -E`, a command that fails names itself instead of ending the
# script silently.
report_failed_command() {
  curlywink_script=$1
  trap 'command_failed $? "$BASH_COMMAND"' ERR
}

command_failed() {
  # A step of ours that returns a failure has said why already.
  [[ $2 == return* ]] && return
  setup_failed "$curlywink_script: stopped because this failed (status $1): $2" \
    "Mend what the lines above say, then run $curlywink_script again."
}

private_runtime_folder() {
  if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR:-/nonexistent}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/curlywink-runtime.XXXXXX")
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
  fi
}

# Every core, or CURLYWINK_JOBS on a machine shared with other builds.
build_jobs() {
  echo "${CURLYWINK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
}

# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by play.sh and test.sh: puts the Debian packages the game needs in
# place when some are missing (with sudo when not root), and gives Qt a
# private runtime folder.

curlywink_packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-multimedia-dev qt6-wayland libxkbcommon-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libsimpleini-dev libsndfile1-dev libpulse-dev libdeflate-dev libopencv-dev opencv-data libgl-dev
  libdlib-dev libdlib-data
  xvfb xauth xdotool imagemagick
  pulseaudio pulseaudio-utils fonts-dejavu-core fonts-urw-base35
  reuse
  weston desktop-file-utils appstream dpkg-dev file
  clang libclang-rt-dev
  # Tests only: the private PipeWire cameras of tests/support/pipewire_cameras.
  pipewire wireplumber gstreamer1.0-pipewire gstreamer1.0-tools dbus-daemon
)

install_missing_packages() {
  local missing=() package
  # One question to dpkg for the whole list: play.sh asks it at every start.
  local installed
  installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${curlywink_packages[@]}" 2>/dev/null | awk '$1 == "ii" { print $2 }')
  for package in "${curlywink_packages[@]}"; do
    grep -qx -- "$package" <<<"$installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; return 1; }
    as_root=(sudo)
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

private_runtime_folder() {
  if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR:-/nonexistent}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/curlywink-runtime.XXXXXX")
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
  fi
}

build_jobs() {
  nproc 2>/dev/null || echo 2
}

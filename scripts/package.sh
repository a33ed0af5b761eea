#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages curlywink and curlywink-data in build-deb/: the
# game alone (no tests, no benchmarks) with all cores and Debian's build
# flags, the program in /usr/games, then `cpack -G DEB`, and lintian over
# them when it is installed.
#   ./scripts/package.sh     leaves build-deb/curlywink*_1.0.0_*.deb
# Its arguments go to CMake, e.g. -DCURLYWINK_MAINTAINER="Name <address>".
set -Eeuo pipefail
cd "$(dirname "$0")/.."
. scripts/debian_packages.sh
report_failed_command "$0"
install_missing_packages package

build_dir=${CURLYWINK_BUILD_DIR:-build-deb}
# Debian's hardening in full (fortify, stack protector, relro, bindnow).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF -DCURLYWINK_BENCHMARKS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@"
# Built here with every core: CPack's own build before it packs runs on one.
cmake --build "$build_dir" -j "$(build_jobs)"
rm -f "$build_dir"/curlywink*.deb
(cd "$build_dir" && cpack -G DEB)
if command -v lintian >/dev/null; then
  lintian -EvIL +pedantic --fail-on error,warning "$build_dir"/curlywink*.deb
else
  echo "lintian is not installed (the test set-up installs it): the packages are not checked." >&2
fi
ls "$build_dir"/curlywink*.deb

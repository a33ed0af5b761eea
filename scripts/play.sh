#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game in build/ and starts it.
set -Eeuo pipefail
cd "$(dirname "$0")/.."
. scripts/debian_packages.sh
report_failed_command "$0"

install_missing_packages build
# Configured once; after that the build itself notices a changed CMakeLists.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target curlywink -j "$(build_jobs)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built build/bin/curlywink, but there is no screen to show it on: run this from a desktop session." >&2
  exit 1
fi
private_runtime_folder
exec build/bin/curlywink

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game and its tests in build-test/ and runs every test.
#   ./scripts/test.sh                      the normal build
#   CURLYWINK_BUILD_DIR=build-asan ./scripts/test.sh -DCURLYWINK_SANITIZE=ON
# Any further arguments go to CMake. Exits non-zero when a test fails.
set -Eeuo pipefail
cd "$(dirname "$0")/.."
. scripts/debian_packages.sh
report_failed_command "$0"

build_dir=${CURLYWINK_BUILD_DIR:-build-test}
install_missing_packages test
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" -j "$(build_jobs)"
private_runtime_folder
# Only used by a sanitizer build: stop at the first report, and leave the
# system libraries' own leaks aside.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
cd "$build_dir"
ctest --output-on-failure -j "$(build_jobs)"

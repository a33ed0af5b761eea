#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Tavenkor
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer harnesses in build-fuzz/ (clang, ASan, UBSan) and runs
# each over its seed corpus in tests/fuzz/corpus/, then for a fixed number of
# runs from a fixed seed. Exits non-zero on any report.
#   ./scripts/fuzz.sh                 the fixed CI run (about a minute)
#   ./scripts/fuzz.sh random 600      each harness 600 s from a random seed;
#                                     what it finds is left in build-fuzz/found/
set -Eeuo pipefail
cd "$(dirname "$0")/.."
. scripts/debian_packages.sh
report_failed_command "$0"
install_missing_packages test

build_dir=build-fuzz
cmake -S . -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCURLYWINK_FUZZ=ON -DBUILD_TESTING=OFF -DCURLYWINK_BENCHMARKS=OFF >/dev/null
jobs=$(build_jobs); [ "$jobs" -le 8 ] || jobs=8
cmake --build "$build_dir" --target curlywink_fuzzers -j "$jobs"
private_runtime_folder

mode=${1:-fixed}
seconds=${2:-600}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
# What the game can need: a 64 MB picture decode, a five-minute sound (53 MB).
limits=(-rss_limit_mb=1536 -malloc_limit_mb=160 -timeout=30)

# harness:corpus:runs:longest input, the runs tuned so the fixed run takes
# about a minute in all. A picture may be as long as a pack entry can hold a
# few hundred text chunks in (a megabyte); the other files are short.
harnesses=(
  fuzz_pack_index:pack_index:6000:4096
  fuzz_picture:picture:40000:1048576
  fuzz_settings:settings:2000:4096
  fuzz_sound:sound:20000:4096
  fuzz_effect_list:effect_list:4000:4096
)
found="$build_dir/found"
mkdir -p "$found"
status=0
for entry in "${harnesses[@]}"; do
  IFS=: read -r harness corpus runs max_len <<<"$entry"
  fresh=$(mktemp -d "${TMPDIR:-/tmp}/curlywink-fuzz.XXXXXX")
  if [ "$mode" = random ]; then
    run=(-max_total_time="$seconds")
  else
    run=(-seed=1 -runs="$runs")
  fi
  echo "-- $harness"
  # New inputs go to a scratch folder first, so the seed corpus stays as it is.
  if ! "$build_dir/bin/$harness" "${limits[@]}" "${run[@]}" -max_len="$max_len" -print_final_stats=1 \
      -artifact_prefix="$found/$harness-" "$fresh" "tests/fuzz/corpus/$corpus" >"$found/$harness.log" 2>&1; then
    tail -n 60 "$found/$harness.log"
    echo "FAIL: $harness (its log and the input are in $found/)"
    status=1
  else
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$found/$harness.log" | tail -n 2
  fi
  rm -rf "$fresh"
done
exit $status

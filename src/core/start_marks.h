// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the start's time goes, for bench/start_bench.sh: when
// CURLYWINK_START_CLOCK holds the CLOCK_MONOTONIC nanoseconds at which the
// bench started the game, each mark prints "start-mark MS WHAT" to stderr,
// MS counted from then. Without it a mark costs one test of a flag.
namespace start_marks {

void Mark(const char* what);

}  // namespace start_marks

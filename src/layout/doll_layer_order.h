// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/doll_layer_id.h"

#include <vector>

// Drawing order of the doll's layers, back to front, after stacking them: a
// fixed run of sends to the back and brings to the front, so layers it does
// not move keep their order between the two groups. The eyes end up behind
// the body and show through its eye openings. Layers not among the given
// ones are skipped.
std::vector<DollLayerId> SetZorderOfLayers(std::vector<DollLayerId> back_to_front);

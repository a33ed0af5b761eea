#pragma once

#include "synth.h"

// The background music: a gentle, cheerful loop that joins its own start.
synth::StereoBuffer MakeMusic();

// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Synthesises the game's music and sound effects:
//   curlywink_sounds --sounds <folder>
// writes background_music_001.caf, sound_effects_001.caf and the effect list
// sound_effects_001.txt. The output is the same, byte for byte, on every run.
#include "effects.h"
#include "music.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool WriteCaf(const std::string& name, const synth::StereoBuffer& buffer)
{
    std::vector<short> pcm(buffer.Data().size());
    std::transform(buffer.Data().begin(), buffer.Data().end(), pcm.begin(), [](double v) {
        return short(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    });
    SF_INFO info{};
    info.samplerate = synth::kRate;
    info.channels = 2;
    info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(name.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "cannot create %s: %s\n", name.c_str(), sf_strerror(nullptr));
        return false;
    }
    // No date or software strings: they would change the bytes from run to run.
    const sf_count_t frames = sf_count_t(pcm.size() / 2);
    const bool written = sf_writef_short(file, pcm.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

bool WriteList(const std::string& name, const std::vector<int>& boundaries)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    for (int ms : boundaries)
        out << ms << '\n';
    out.close();
    return bool(out);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string folder;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--sounds") == 0)
            folder = argv[i + 1];
    if (folder.empty()) {
        std::fprintf(stderr, "usage: %s --sounds FOLDER\n", argv[0]);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }

    const EffectsTrack effects = MakeEffects();
    const bool ok = WriteCaf(folder + "/background_music_001.caf", MakeMusic())
        && WriteCaf(folder + "/sound_effects_001.caf", effects.sound)
        && WriteList(folder + "/sound_effects_001.txt", effects.boundaries_ms);
    if (!ok)
        std::fprintf(stderr, "cannot write the sounds into %s\n", folder.c_str());
    return ok ? 0 : 1;
}

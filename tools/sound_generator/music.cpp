// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "music.h"

#include <array>
#include <cmath>

namespace {

using namespace synth;

constexpr double kBeat = 0.5;  // 120 beats a minute
constexpr int kBars = 16;      // 16 bars of 4 beats: a 32 s loop

struct MelodyNote {
    int bar;
    double beat;
    double beats;
    int midi;
};

// A sing-along tune in C major: a calm first half, a brighter second half that
// leads back to the start on the dominant.
constexpr MelodyNote kMelody[] = {
    {0, 0, 1, 76}, {0, 1, 1, 79}, {0, 2, 2, 84},
    {1, 0, 1, 83}, {1, 1, .5, 81}, {1, 1.5, .5, 79}, {1, 2, 2, 74},
    {2, 0, 1, 72}, {2, 1, 1, 76}, {2, 2, 1, 81}, {2, 3, 1, 79},
    {3, 0, 3, 77}, {3, 3, 1, 76},
    {4, 0, .5, 76}, {4, .5, .5, 79}, {4, 1, 1, 84}, {4, 2, 1, 83}, {4, 3, 1, 79},
    {5, 0, 1, 81}, {5, 1, 1, 77}, {5, 2, 2, 84},
    {6, 0, .5, 83}, {6, .5, .5, 81}, {6, 1, 1, 79}, {6, 2, 1, 86}, {6, 3, 1, 83},
    {7, 0, 3, 84},
    {8, 0, 1, 81}, {8, 1, 1, 84}, {8, 2, 1, 89}, {8, 3, 1, 88},
    {9, 0, 1, 86}, {9, 1, 1, 83}, {9, 2, 2, 79},
    {10, 0, 1, 76}, {10, 1, 1, 79}, {10, 2, 1, 83}, {10, 3, 1, 79},
    {11, 0, 3, 81}, {11, 3, 1, 84},
    {12, 0, .5, 81}, {12, .5, .5, 79}, {12, 1, 1, 77}, {12, 2, 1, 81}, {12, 3, 1, 84},
    {13, 0, 1, 79}, {13, 1, 1, 76}, {13, 2, 2, 72},
    {14, 0, 1, 74}, {14, 1, 1, 79}, {14, 2, 1, 83}, {14, 3, 1, 86},
    {15, 0, 2, 83}, {15, 2, 1, 79}, {15, 3, 1, 74},
};

// One chord a bar: root (for the bass) and three chord tones (for pad and plucks).
struct Chord {
    int root;
    std::array<int, 3> tones;
};

constexpr Chord kC{48, {60, 64, 67}}, kG{43, {59, 62, 67}}, kAm{45, {60, 64, 69}},
    kF{41, {60, 65, 69}}, kEm{40, {59, 64, 67}}, kG7{43, {59, 62, 65}};
constexpr std::array<Chord, kBars> kChords{kC, kG, kAm, kF, kC, kF, kG, kC,
                                          kF, kG, kEm, kAm, kF, kC, kG, kG7};

}  // namespace

synth::StereoBuffer MakeMusic()
{
    const long frames = long(kBars * 4 * kBeat * kRate);
    StereoBuffer music(frames, /*wrap=*/true);
    Noise noise(20240611);

    for (const MelodyNote& m : kMelody) {
        const double start = (m.bar * 4 + m.beat) * kBeat;
        const double length = m.beats * kBeat * 0.9;
        MusicBox(music, {start, length, MidiToHz(m.midi), 0.30, -0.15});
        // In the second half a glockenspiel sparkles an octave above.
        if (m.bar >= 8)
            Bell(music, {start, length, MidiToHz(m.midi + 12), 0.045, 0.35}, 0.35);
    }

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[size_t(bar)];
        const double bar_start = bar * 4 * kBeat;
        // Bass on beats 1 and 3, the second time on the fifth.
        Bass(music, {bar_start, 1.8 * kBeat, MidiToHz(chord.root), 0.30, 0.0});
        Bass(music, {bar_start + 2 * kBeat, 1.8 * kBeat, MidiToHz(chord.root + 7), 0.24, 0.0});
        for (int tone : chord.tones)
            Pad(music, {bar_start, 4 * kBeat * 0.95, MidiToHz(tone), 0.022, 0.0});
        // Plucked off-beat chord tones walk up and down.
        static constexpr std::array<int, 4> walk{0, 1, 2, 1};
        for (int beat = 0; beat < 4; ++beat) {
            const int tone = chord.tones[size_t(walk[size_t(beat)])];
            Pluck(music, {bar_start + (beat + 0.5) * kBeat, 0.35 * kBeat, MidiToHz(tone), 0.09,
                          beat % 2 ? 0.45 : -0.45});
        }
        // A soft shaker on the eighths, a little louder off the beat.
        for (int eighth = 0; eighth < 8; ++eighth)
            Shaker(music, bar_start + eighth * kBeat / 2, eighth % 2 ? 0.035 : 0.018, 0.25, noise);
    }

    Room(0.22).Process(music, /*loop=*/true);
    // Well below the effects, so that an effect stands out over the music.
    music.NormalisePeak(std::pow(10.0, -10.0 / 20.0));
    return music;
}

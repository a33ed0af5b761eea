// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

using namespace synth;

// Each effect's segment in the file. The game plays a segment for its length
// less 100 ms, so every sound is over (faded to silence) by then; the rest of
// the segment is the short silence before the next effect.
constexpr std::array<int, 6> kSegmentMs{220, 820, 1150, 700, 700, 650};
constexpr int kCutMs = 100;

double Db(double db)
{
    return std::pow(10.0, db / 20.0);
}

// A bubbly "bloop": a rounded tone whose pitch rises quickly.
void IconClick(StereoBuffer& out)
{
    double phase = 0;
    for (long i = 0; i < out.Frames(); ++i) {
        const double t = double(i) / kRate;
        const double hz = 520 + 880 * std::min(1.0, t / 0.045);
        phase += 2 * kPi * hz / kRate;
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.022);
        const double v = env * (std::sin(phase) + 0.2 * std::sin(2 * phase));
        out.Add(i, v, v);
    }
}

// Paper flutter: band-passed noise whose brightness sweeps up and down,
// flapping fast at first and slower as the page settles, moving left to right.
void PageTurn(StereoBuffer& out)
{
    Noise noise(7);
    double low = 0, band = 0, flap_phase = 0, soft1 = 0, soft2 = 0;
    const double soften = 1 - std::exp(-2 * kPi * 4500.0 / kRate);
    const double length = 0.70;
    for (long i = 0; i < out.Frames(); ++i) {
        const double t = double(i) / kRate;
        const double x = std::min(1.0, t / length);
        const double centre = 900 + 2600 * std::sin(kPi * std::pow(x, 0.7));
        const double f = 2 * std::sin(kPi * centre / kRate);
        const double q = 0.9;
        const double in = noise.Next();
        low += f * band;
        const double high = in - low - q * band;
        band += f * high;
        const double flap_hz = 24 - 15 * x;
        flap_phase += 2 * kPi * flap_hz / kRate;
        const double flap = 0.25 + 0.75 * std::pow(std::abs(std::sin(flap_phase)), 3);
        // Up at once (the page is already moving when the finger lifts), then settling.
        const double whoosh = (1 - std::exp(-t / 0.012)) * std::pow(std::sin(kPi * x), 0.6) * (t < length ? 1 : 0);
        // Rounding the noise's peaks makes it fuller, not louder; the soft
        // filters after it take the hiss off the paper.
        const double rounded = std::tanh(3 * (band * flap + 0.3 * low) * whoosh);
        soft1 += soften * (rounded - soft1);
        soft2 += soften * (soft1 - soft2);
        const double v = soft2;
        double gl, gr;
        PanGains(-0.6 + 1.2 * x, gl, gr);
        out.Add(i, v * gl, v * gr);
    }
}

// A bright rising arpeggio of bells for the about panel.
void AboutChime(StereoBuffer& out)
{
    constexpr std::array<int, 4> notes{84, 88, 91, 96};  // C6 E6 G6 C7
    for (size_t k = 0; k < notes.size(); ++k)
        Bell(out, {0.11 * double(k), 0.5, MidiToHz(notes[k]), 0.8 - 0.1 * double(k), -0.4 + 0.27 * double(k)},
             0.30);
    MusicBox(out, {0.0, 0.6, MidiToHz(72), 0.25, 0.0});
}

// A friendly two-note "ding-dong".
void DingDong(StereoBuffer& out)
{
    Bell(out, {0.0, 0.3, MidiToHz(88), 0.8, -0.2}, 0.22);  // E6
    Bell(out, {0.20, 0.3, MidiToHz(84), 0.8, 0.2}, 0.26);  // C6
}

// A happy upward glide with a little wobble.
void Whee(StereoBuffer& out)
{
    double phase = 0;
    const double length = 0.55;
    for (long i = 0; i < out.Frames(); ++i) {
        const double t = double(i) / kRate;
        const double x = std::min(1.0, t / length);
        const double hz = 520 * std::pow(2.6, x) * (1 + 0.02 * std::sin(2 * kPi * 7 * t));
        phase += 2 * kPi * hz / kRate;
        double env = std::min(1.0, t / 0.03);
        if (x > 0.7)
            env *= 0.5 * (1 + std::cos(kPi * (x - 0.7) / 0.3));
        const double v = env * (std::sin(phase) + 0.15 * std::sin(2 * phase));
        double gl, gr;
        PanGains(-0.3 + 0.6 * x, gl, gr);
        out.Add(i, v * gl, v * gr);
    }
}

// Fairy sparkle: quick high bell pings on a bright scale over a soft tone.
void Sparkle(StereoBuffer& out)
{
    constexpr std::array<int, 8> notes{96, 100, 98, 103, 101, 105, 103, 108};  // around C7 .. C8
    for (size_t k = 0; k < notes.size(); ++k)
        Bell(out, {0.045 * double(k), 0.1, MidiToHz(notes[k]), 0.55, k % 2 ? 0.5 : -0.5}, 0.09);
    MusicBox(out, {0.0, 0.3, MidiToHz(84), 0.35, 0.0});
    MusicBox(out, {0.0, 0.3, MidiToHz(91), 0.22, 0.0});
}

}  // namespace

EffectsTrack MakeEffects()
{
    const std::array<std::function<void(StereoBuffer&)>, 6> makers{IconClick, PageTurn, AboutChime,
                                                                   DingDong, Whee, Sparkle};
    const std::array<double, 6> peak_db{-3, -4, -2, -2.5, -3, -2};

    EffectsTrack track;
    track.boundaries_ms.push_back(0);
    for (int ms : kSegmentMs)
        track.boundaries_ms.push_back(track.boundaries_ms.back() + ms);
    track.sound = StereoBuffer(long(track.boundaries_ms.back()) * kRate / 1000, false);

    for (size_t i = 0; i < makers.size(); ++i) {
        const long sound_frames = long(kSegmentMs[i] - kCutMs) * kRate / 1000;
        StereoBuffer effect(sound_frames, false);
        makers[i](effect);
        Room(0.12).Process(effect, false);
        // Fade the last 25 ms, so nothing is left sounding when the game stops it.
        const long fade = 25 * kRate / 1000;
        for (long f = 0; f < fade; ++f) {
            const double g = 0.5 * (1 - std::cos(kPi * double(f) / double(fade)));
            effect.Left(sound_frames - 1 - f) *= g;
            effect.Right(sound_frames - 1 - f) *= g;
        }
        effect.NormalisePeak(Db(peak_db[i]));
        const long at = long(track.boundaries_ms[i]) * kRate / 1000;
        for (long f = 0; f < sound_frames; ++f)
            track.sound.Add(at + f, effect.Left(f), effect.Right(f));
    }
    return track;
}

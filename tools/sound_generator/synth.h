// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Small synthesis kit for the game's sounds: a stereo float buffer that can
// wrap around (for the seamless music loop), a few instrument voices with
// envelopes, a soft room reverb and a deterministic noise source.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

double MidiToHz(double note);

// Stereo samples, frames interleaved L R. When `wrap` is set a voice that
// runs past the end continues at the start, so a loop joins itself.
class StereoBuffer {
public:
    StereoBuffer(long frames, bool wrap) : frames_(frames), wrap_(wrap), data_(size_t(frames) * 2) {}

    long Frames() const { return frames_; }
    void Add(long frame, double left, double right);
    double& Left(long frame) { return data_[size_t(frame) * 2]; }
    double& Right(long frame) { return data_[size_t(frame) * 2 + 1]; }
    double Peak() const;
    void Scale(double factor);
    void NormalisePeak(double peak);
    std::vector<double>& Data() { return data_; }
    const std::vector<double>& Data() const { return data_; }

private:
    long frames_;
    bool wrap_;
    std::vector<double> data_;
};

// Repeatable white noise in -1 .. 1 (xorshift), the same on every run.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    double Next();

private:
    uint32_t state_;
};

// A note: where it starts, how long it is held, pitch, level and pan (-1 left .. 1 right).
struct Note {
    double start_s;
    double length_s;
    double hz;
    double level;
    double pan;
};

// Soft music-box / electric-piano bell: FM with a quickly falling index.
void MusicBox(StereoBuffer& out, const Note& n);
// Glockenspiel-like bell with inharmonic partials; `decay_s` sets the ring.
void Bell(StereoBuffer& out, const Note& n, double decay_s);
// Round plucked tine for the accompaniment.
void Pluck(StereoBuffer& out, const Note& n);
// Warm soft bass.
void Bass(StereoBuffer& out, const Note& n);
// Slow, quiet, slightly detuned pad tone.
void Pad(StereoBuffer& out, const Note& n);
// A tiny shaker tick made of bright noise.
void Shaker(StereoBuffer& out, double start_s, double level, double pan, Noise& noise);

// A gentle stereo room (parallel combs into all-passes).
class Room {
public:
    explicit Room(double wet);
    // Runs the room over the buffer in place. For a looping buffer the room
    // is run twice round the loop so that its tail at the end flows on into
    // the start.
    void Process(StereoBuffer& buffer, bool loop);

private:
    double wet_;
};

// Equal-power pan gains.
void PanGains(double pan, double& left, double& right);

}  // namespace synth

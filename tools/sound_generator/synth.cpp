// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace synth {

// Each voice turns a note into samples and adds them to a StereoBuffer, so overlapping notes sum
// and nothing here limits the total to 1. Bell, Pluck, Bass and MusicBox are functions of time
// that Render pans and mixes, while Pad and Shaker run their own loops. Room and NormalisePeak
// rework whatever is already in the buffer, so they belong after the voices, with the peak set
// last because the room adds level. The Noise object carries its state from one Shaker call to the
// next.
double MidiToHz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void StereoBuffer::Add(long frame, double left, double right)
{
    // C++ remainders keep the sign of the left operand, hence the second step: with 100 frames, -1
    // gives -1, then 99. The modulo needs at least one frame.
    if (wrap_)
        frame = ((frame % frames_) + frames_) % frames_;
    else if (frame < 0 || frame >= frames_)
        return;
    data_[size_t(frame) * 2] += left;
    data_[size_t(frame) * 2 + 1] += right;
}

double StereoBuffer::Peak() const
{
    double peak = 0;
    for (double v : data_)
        peak = std::max(peak, std::abs(v));
    return peak;
}

void StereoBuffer::Scale(double factor)
{
    for (double& v : data_)
        v *= factor;
}

void StereoBuffer::NormalisePeak(double peak)
{
    // A silent buffer has peak 0 and is left alone, which avoids dividing by zero; a quiet one is
    // raised to the target.
    const double now = Peak();
    if (now > 0)
        Scale(peak / now);
}

double Noise::Next()
{
    // Zero would map to itself for ever; the constructor turns seed 0 into 1, and these steps
    // never lead from a non-zero state to zero.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 2147483648.0 - 1.0;
}

void PanGains(double pan, double& left, double& right)
{
    // Maps -1 .. 1 to 0 .. pi/2. The squares of the gains sum to 1, so centre gives about 0.707 on
    // both sides.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
    left = std::cos(angle);
    right = std::sin(angle);
}

namespace {

// Attack, then exponential ring, with a smooth release after the held length.
double Envelope(double t, double attack_s, double decay_s, double length_s, double release_s)
{
    if (t < 0)
        return 0;
    // The decay counts from t = 0, not from the end of the attack, so the envelope peaks slightly
    // below 1.
    double a = t < attack_s ? std::sin(0.5 * kPi * t / attack_s) : 1.0;
    a *= std::exp(-t / decay_s);
    if (t > length_s) {
        const double r = (t - length_s) / release_s;
        if (r >= 1)
            return 0;
        a *= 0.5 * (1 + std::cos(kPi * r));
    }
    return a;
}

// `voice` gets seconds since the note's start and returns a mono sample. `total_s` has to cover
// the release or ring, or the sound stops abruptly.
template <typename Voice>
void Render(StereoBuffer& out, const Note& n, double total_s, Voice voice)
{
    double gl, gr;
    PanGains(n.pan, gl, gr);
    const long first = std::lround(n.start_s * kRate);
    const long count = long(total_s * kRate);
    for (long i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double v = n.level * voice(t);
        out.Add(first + i, v * gl, v * gr);
    }
}

}  // namespace

void MusicBox(StereoBuffer& out, const Note& n)
{
    const double release = 0.35;
    Render(out, n, n.length_s + release, [&](double t) {
        const double w = 2 * kPi * n.hz * t;
        // The index falls from 1.35 towards 0.15 and is about 0.59 after 0.08 s, so the tone
        // starts bright and mellows.
        const double index = 1.2 * std::exp(-t / 0.08) + 0.15;
        const double body = std::sin(w + index * std::sin(w));
        const double shine = 0.18 * std::sin(2 * w) * std::exp(-t / 0.25);
        return (body + shine) * Envelope(t, 0.004, 0.9, n.length_s, release);
    });
}

void Bell(StereoBuffer& out, const Note& n, double decay_s)
{
    static constexpr std::array<double, 4> ratio{1.0, 2.76, 5.40, 8.93};
    static constexpr std::array<double, 4> level{1.0, 0.45, 0.22, 0.10};
    // The ring depends on `decay_s` alone; `n.length_s` is not used.
    Render(out, n, decay_s * 5, [&](double t) {
        double v = 0;
        // Higher partials die sooner, the last one 8.5 times as fast as the first. At 2000 Hz the
        // partial at 17860 Hz is skipped and the one at 10800 Hz stays.
        for (size_t k = 0; k < ratio.size(); ++k)
            if (n.hz * ratio[k] < 16000)  // nothing above the ear's comfort (and no aliasing)
                v += level[k] * std::sin(2 * kPi * n.hz * ratio[k] * t) * std::exp(-t * (1 + 2.5 * k) / decay_s);
        const double attack = t < 0.002 ? t / 0.002 : 1.0;
        // An exponential never reaches zero, so the last `decay_s` fades linearly to end without a
        // click.
        const double tail = t > decay_s * 4 ? std::max(0.0, 1 - (t - decay_s * 4) / decay_s) : 1.0;
        return v * attack * tail;
    });
}

void Pluck(StereoBuffer& out, const Note& n)
{
    const double release = 0.2;
    Render(out, n, n.length_s + release, [&](double t) {
        const double w = 2 * kPi * n.hz * t;
        const double tine = 0.25 * std::sin(4.0 * w) * std::exp(-t / 0.03);
        return (std::sin(w) + tine) * Envelope(t, 0.003, 0.35, n.length_s, release);
    });
}

void Bass(StereoBuffer& out, const Note& n)
{
    const double release = 0.15;
    Render(out, n, n.length_s + release, [&](double t) {
        const double w = 2 * kPi * n.hz * t;
        return (std::sin(w) + 0.3 * std::sin(2 * w) + 0.08 * std::sin(3 * w))
            * Envelope(t, 0.012, 0.8, n.length_s, release);
    });
}

// Left and right get different waveforms, which Render's single mono voice can't supply; `n.pan`
// is ignored.
void Pad(StereoBuffer& out, const Note& n)
{
    const long first = std::lround(n.start_s * kRate);
    const double release = 0.5;
    const long count = long((n.length_s + release) * kRate);
    for (long i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        double env = std::min(1.0, t / 0.35);
        env = env * env * (3 - 2 * env);
        if (t > n.length_s)
            env *= 0.5 * (1 + std::cos(kPi * std::min(1.0, (t - n.length_s) / release)));
        // The fundamentals sit 0.3 % below and above pitch, so the two sides drift slowly in
        // phase; the octave partial is the same in both.
        const double l = std::sin(2 * kPi * n.hz * 0.997 * t) + 0.3 * std::sin(4 * kPi * n.hz * t);
        const double r = std::sin(2 * kPi * n.hz * 1.003 * t) + 0.3 * std::sin(4 * kPi * n.hz * t);
        out.Add(first + i, n.level * env * l, n.level * env * r);
    }
}

// Draws one noise value per frame, so changing the number or order of calls alters the later ticks
// that share `noise`.
void Shaker(StereoBuffer& out, double start_s, double level, double pan, Noise& noise)
{
    double gl, gr;
    PanGains(pan, gl, gr);
    const long first = std::lround(start_s * kRate);
    const long count = long(0.06 * kRate);
    double previous = 0;
    for (long i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double white = noise.Next();
        const double bright = white - previous;  // tilt towards the highs
        previous = white;
        const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.018);
        out.Add(first + i, level * env * bright * gl, level * env * bright * gr);
    }
}

namespace {

// Reading before writing makes the delay equal to the line's length, which must not be zero.
// `store` is a low-pass inside the feedback path, so highs fade faster than lows on each trip.
struct Comb {
    std::vector<double> line;
    size_t at = 0;
    double store = 0;
    double Step(double in, double feedback, double damp)
    {
        const double out = line[at];
        store = out * (1 - damp) + store * damp;
        line[at] = in + store * feedback;
        at = (at + 1) % line.size();
        return out;
    }
};

// Thickens the echoes: an impulse of 1 comes out as -0.5 at once, then 1, 0.5, 0.25 and so on, one
// line length apart.
struct AllPass {
    std::vector<double> line;
    size_t at = 0;
    double Step(double in)
    {
        const double delayed = line[at];
        const double out = delayed - 0.5 * in;
        line[at] = in + 0.5 * delayed;
        at = (at + 1) % line.size();
        return out;
    }
};

struct Channel {
    std::array<Comb, 4> combs;
    std::array<AllPass, 2> passes;
    // `spread` lengthens each delay line by that many samples, so two channels with different
    // spreads echo at different times.
    explicit Channel(int spread)
    {
        static constexpr std::array<int, 4> comb_len{1116, 1188, 1277, 1356};
        static constexpr std::array<int, 2> pass_len{556, 441};
        for (size_t i = 0; i < combs.size(); ++i)
            combs[i].line.assign(size_t(comb_len[i] + spread), 0.0);
        for (size_t i = 0; i < passes.size(); ++i)
            passes[i].line.assign(size_t(pass_len[i] + spread), 0.0);
    }
    double Step(double in)
    {
        double sum = 0;
        // The 0.25 keeps the sum of four combs level with a single one.
        for (Comb& c : combs)
            sum += c.Step(in * 0.25, 0.80, 0.35);
        for (AllPass& p : passes)
            sum = p.Step(sum);
        return sum;
    }
};

}  // namespace

Room::Room(double wet) : wet_(wet) {}

void Room::Process(StereoBuffer& buffer, bool loop)
{
    // The delay lines live for one call and carry over from the first lap to the second. Without
    // `loop` they start silent, and a tail beyond the last frame is dropped.
    Channel left(0), right(23);
    const long n = buffer.Frames();
    if (loop) {
        // First time round only fills the room with the loop's own sound.
        for (long i = 0; i < n; ++i) {
            left.Step(buffer.Left(i));
            right.Step(buffer.Right(i));
        }
    }
    for (long i = 0; i < n; ++i) {
        // The dry samples are copied first because the next lines overwrite them in place.
        const double l = buffer.Left(i), r = buffer.Right(i);
        buffer.Left(i) = l + wet_ * left.Step(l);
        buffer.Right(i) = r + wet_ * right.Step(r);
    }
}

}  // namespace synth

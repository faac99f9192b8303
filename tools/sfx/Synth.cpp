/*
 * Computes sounds frame by frame. The generators start from a zeroed buffer and fill it with an
 * oscillator or filtered noise, multiplied by an attack and a fall that depend on the frame's
 * time. AddPartial and SoftClip instead change a buffer the caller already has, the first by
 * mixing into it and the second by reshaping it.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace sfx {

// Rounds to the nearest frame, so a product just under a whole number does not lose one. The
// length must not be negative.
std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(std::lround(seconds * SAMPLE_RATE)), 0.0f);
}

double TimeOf(size_t frame) { return static_cast<double>(frame) / SAMPLE_RATE; }

std::vector<float> Glide(double seconds, double startHz, double endHz, double tauSec, double attackSec,
                         double decaySec) {
    auto out = Silence(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // After tauSec about 63% of the way is covered: from 720 to 170 Hz, the pitch is then near
        // 372 Hz.
        const double hz = endHz + (startHz - endHz) * std::exp(-t / tauSec);
        // Phase is summed because the frequency moves; multiplying the current hz by t would give
        // the wrong pitch.
        phase += TWO_PI * hz / SAMPLE_RATE;
        out[i] = static_cast<float>(std::sin(phase) * Attack(t, attackSec) * std::exp(-t / decaySec));
    }
    return out;
}

// The filter is taken by value, so its running state belongs to this call alone.
std::vector<float> NoiseBurst(double seconds, Biquad filter, std::uint32_t seed, double attackSec, double decaySec) {
    auto out = Silence(seconds);
    Noise noise(seed);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        out[i] = static_cast<float>(filter.Process(noise.Next()) * Attack(t, attackSec) * std::exp(-t / decaySec));
    }
    return out;
}

std::vector<float> FmTone(double seconds, double hz, double ratio, double index, double indexDecaySec, double attackSec,
                          double decaySec) {
    auto out = Silence(seconds);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double modulator = index * std::exp(-t / indexDecaySec) * std::sin(TWO_PI * hz * ratio * t);
        out[i] =
            static_cast<float>(std::sin(TWO_PI * hz * t + modulator) * Attack(t, attackSec) * std::exp(-t / decaySec));
    }
    return out;
}

std::vector<float> SweptNoise(double seconds, double startHz, double endHz, double q, std::uint32_t seed,
                              double riseSec, double fallSec) {
    auto out = Silence(seconds);
    Noise noise(seed);
    Biquad filter = Biquad::BandPass(startHz, q);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        // The glide is even in pitch, not in hertz: from 500 to 7000 Hz the midpoint is about 1871
        // Hz. Both ends must be above zero.
        filter.Retune(Biquad::BandPass(startHz * std::pow(endHz / startHz, t / seconds), q));
        // Stays at 1 until the last fallSec, then drops in a straight line; squaring it below
        // turns 0.5 into 0.25.
        const double fall = std::min(1.0, std::max(0.0, (seconds - t) / fallSec));
        out[i] = static_cast<float>(filter.Process(noise.Next()) * Attack(t, riseSec) * fall * fall);
    }
    return out;
}

void AddPartial(std::vector<float>& out, double hz, double phase, double level, double decaySec) {
    constexpr size_t BLOCK = 1024;
    const double step = TWO_PI * hz / SAMPLE_RATE;
    const double stepCos = std::cos(step), stepSin = std::sin(step);
    const double fall = decaySec > 0.0 ? std::exp(-1.0 / (decaySec * SAMPLE_RATE)) : 1.0;
    for (size_t block = 0; block < out.size(); block += BLOCK) {
        const double at = phase + step * static_cast<double>(block);
        double c = std::cos(at), s = std::sin(at);
        double amplitude = decaySec > 0.0 ? level * std::exp(-TimeOf(block) / decaySec) : level;
        const size_t end = std::min(out.size(), block + BLOCK);
        for (size_t i = block; i < end; ++i) {
            out[i] += static_cast<float>(amplitude * s);
            // Turns the phasor by one step using the angle-sum formulas. The new cosine waits in
            // nextC because the sine still needs the old one.
            const double nextC = c * stepCos - s * stepSin;
            s = s * stepCos + c * stepSin;
            c = nextC;
            amplitude *= fall;
        }
    }
}

void SoftClip(std::vector<float>& samples, float drive) {
    // With drive 1.5, 0.5 becomes about 0.70 and 1 stays 1, while louder input levels off near
    // 1.10. Drive must not be zero, which would divide by zero.
    for (float& s : samples) s = std::tanh(drive * s) / std::tanh(drive);
}

}  // namespace sfx

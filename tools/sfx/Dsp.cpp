/*
 * Supplies the sample-level pieces of synthesis: seeded noise, second-order filters, pitch and
 * envelope maths, and in-place work on float buffers. The filter builders share one preparation
 * step and return coefficients with cleared memory; the filter then carries two values from sample
 * to sample, so input must arrive in time order. The mixing functions add to what the target
 * already holds, so a peak set by normalizing lasts only until the next mix.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace sfx {

float Noise::Next() {
    // xorshift32
    state ^= state << 13;
    // The state must never be zero, since these shifts and XORs would keep it there; the
    // constructor swaps a zero seed for 1.
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state / 2147483648.0 - 1.0);
}

double Noise::Uniform(double low, double high) { return low + (high - low) * (Next() * 0.5 + 0.5); }

namespace {

struct Coefficients {
    double w0, cosW0, alpha;
};

Coefficients Prepare(double freqHz, double q) {
    // The cap of 0.45 * 44100 = 19845 Hz keeps w0 below PI, so its sine, and alpha with a positive
    // q, stays positive.
    const double w0 = TWO_PI * std::min(freqHz, SAMPLE_RATE * 0.45) / SAMPLE_RATE;
    return {w0, std::cos(w0), std::sin(w0) / (2.0 * q)};
}

}  // namespace

Biquad Biquad::LowPass(double freqHz, double q) {
    const auto c = Prepare(freqHz, q);
    const double a0 = 1.0 + c.alpha;
    Biquad f;
    // Dividing every coefficient by a0 here lets Process do without it.
    f.b0 = (1.0 - c.cosW0) / 2.0 / a0;
    f.b1 = (1.0 - c.cosW0) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * c.cosW0 / a0;
    f.a2 = (1.0 - c.alpha) / a0;
    return f;
}

Biquad Biquad::HighPass(double freqHz, double q) {
    const auto c = Prepare(freqHz, q);
    const double a0 = 1.0 + c.alpha;
    Biquad f;
    f.b0 = (1.0 + c.cosW0) / 2.0 / a0;
    f.b1 = -(1.0 + c.cosW0) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * c.cosW0 / a0;
    f.a2 = (1.0 - c.alpha) / a0;
    return f;
}

Biquad Biquad::BandPass(double freqHz, double q) {
    const auto c = Prepare(freqHz, q);
    const double a0 = 1.0 + c.alpha;
    Biquad f;
    f.b0 = c.alpha / a0;
    f.b1 = 0.0;
    f.b2 = -c.alpha / a0;
    f.a1 = -2.0 * c.cosW0 / a0;
    f.a2 = (1.0 - c.alpha) / a0;
    return f;
}

float Biquad::Process(float x) {
    const double y = b0 * x + z1;
    // Needs z2 from the previous sample, so it must run before z2 is overwritten.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return static_cast<float>(y);
}

void Biquad::Retune(const Biquad& shape) {
    b0 = shape.b0;
    b1 = shape.b1;
    b2 = shape.b2;
    a1 = shape.a1;
    a2 = shape.a2;
}

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double Attack(double tSec, double attackSec) {
    if (tSec <= 0.0) return 0.0;
    // Also catches a zero attackSec before the division below.
    if (tSec >= attackSec) return 1.0;
    return 0.5 - 0.5 * std::cos(PI * tSec / attackSec);
}

void AddWrapped(std::vector<float>& target, const std::vector<float>& source, long startFrame, float gain) {
    const long n = static_cast<long>(target.size());
    if (n == 0) return;
    // The remainder of a negative start is negative, so n is added: -3 in 10 frames gives 7.
    long at = ((startFrame % n) + n) % n;
    for (float s : source) {
        target[static_cast<size_t>(at)] += gain * s;
        if (++at == n) at = 0;
    }
}

void AddAt(std::vector<float>& target, const std::vector<float>& source, long startFrame, float gain) {
    for (size_t i = 0; i < source.size(); ++i) {
        const long at = startFrame + static_cast<long>(i);
        if (at < 0) continue;
        if (at >= static_cast<long>(target.size())) break;
        target[static_cast<size_t>(at)] += gain * source[i];
    }
}

void FadeOutTail(std::vector<float>& samples, double fadeSec) {
    const size_t fade = std::min(samples.size(), static_cast<size_t>(fadeSec * SAMPLE_RATE));
    // One sample would make the divisor fade - 1 zero.
    if (fade < 2) return;
    const size_t start = samples.size() - fade;
    for (size_t i = 0; i < fade; ++i)
        samples[start + i] *= static_cast<float>(0.5 + 0.5 * std::cos(PI * static_cast<double>(i) / (fade - 1)));
}

void Normalize(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    // Silence stays as it is, avoiding a division by zero.
    if (largest <= 0.0f) return;
    const float gain = peak / largest;
    for (float& s : samples) s *= gain;
}

}  // namespace sfx

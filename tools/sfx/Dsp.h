#pragma once

#include <cstdint>
#include <vector>

namespace sfx {

constexpr int SAMPLE_RATE = 44100;
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;

// Small deterministic noise source, so every run writes the same files.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
    // White noise in [-1, 1).
    float Next();
    // Uniform in [low, high).
    double Uniform(double low, double high);

private:
    std::uint32_t state;
};

// Second-order filter from the audio EQ cookbook (transposed direct form II).
class Biquad {
public:
    static Biquad LowPass(double freqHz, double q);
    static Biquad HighPass(double freqHz, double q);
    static Biquad BandPass(double freqHz, double q);
    float Process(float x);
    // Takes shape's response but keeps this filter's memory, so a sweep runs without clicks.
    void Retune(const Biquad& shape);

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
};

double MidiToHz(double note);
// Rises from 0 to 1 over attackSec with a raised cosine, so a sound never starts with a step.
double Attack(double tSec, double attackSec);
// Sums source into target starting at frame startFrame, wrapping past the end: for loops.
void AddWrapped(std::vector<float>& target, const std::vector<float>& source, long startFrame, float gain = 1.0f);
// Sums source into target at startFrame, dropping what runs past the end.
void AddAt(std::vector<float>& target, const std::vector<float>& source, long startFrame, float gain = 1.0f);
// Cosine fade of the last fadeSec to exact silence.
void FadeOutTail(std::vector<float>& samples, double fadeSec);
// Scales so the largest magnitude is peak (linear).
void Normalize(std::vector<float>& samples, float peak);

}  // namespace sfx

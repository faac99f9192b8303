#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Dsp.h"

namespace sfx {

// The building blocks every sound and the music are made of: mono buffers at SAMPLE_RATE.
std::vector<float> Silence(double seconds);
double TimeOf(size_t frame);
// A sine whose frequency glides exponentially from startHz to endHz with time constant tauSec.
std::vector<float> Glide(double seconds, double startHz, double endHz, double tauSec, double attackSec,
                         double decaySec);
// Filtered noise with a sharp attack and an exponential decay.
std::vector<float> NoiseBurst(double seconds, Biquad filter, std::uint32_t seed, double attackSec, double decaySec);
// Two-operator FM: a bright strike that mellows as the modulation index decays.
std::vector<float> FmTone(double seconds, double hz, double ratio, double index, double indexDecaySec, double attackSec,
                          double decaySec);
// Noise through a band-pass whose centre glides exponentially from startHz to endHz over the
// whole length, shaped by a rise of riseSec and a fall over the last fallSec: a whoosh.
std::vector<float> SweptNoise(double seconds, double startHz, double endHz, double q, std::uint32_t seed,
                              double riseSec, double fallSec);
// Adds level * sin(phase + 2 pi hz t) * exp(-t / decaySec) over the whole buffer (no decay when
// decaySec is 0): one partial of an additive tone, by a rotating phasor that is set back on
// its exact value every block, so long tones cost little and never drift.
void AddPartial(std::vector<float>& out, double hz, double phase, double level, double decaySec = 0.0);
// tanh saturation, scaled so full scale stays full scale.
void SoftClip(std::vector<float>& samples, float drive);

// Runs a stateful effect over a loop as if it had been playing forever: three passes round the
// loop, keeping the last, so its tail at the end leads into the start without a seam.
template <typename Effect>
void ProcessLooped(std::vector<float>& loop, Effect&& effect) {
    for (int pass = 0; pass < 3; ++pass)
        for (float& s : loop) {
            const float y = effect(s);
            if (pass == 2) s = y;
        }
}

}  // namespace sfx

#include "Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Dsp.h"
#include "Synth.h"

namespace sfx {

namespace {

// A feedback echo, each repeat darker than the last.
void Echo(std::vector<float>& samples, double delaySec, float gain, double dampingHz) {
    const size_t delay = static_cast<size_t>(delaySec * SAMPLE_RATE);
    Biquad damping = Biquad::LowPass(dampingHz, 0.7);
    for (size_t i = delay; i < samples.size(); ++i) samples[i] += gain * damping.Process(samples[i - delay]);
}

// Every one-shot ends the same way: its tail faded to exact silence, then peak-normalised.
void Finish(std::vector<float>& samples, double fadeSec, float peak) {
    FadeOutTail(samples, fadeSec);
    Normalize(samples, peak);
}

}  // namespace

std::vector<float> Smash() {
    // A crack of bright noise over a falling pop, driven a little for punch.
    auto out = Silence(0.12);
    AddAt(out, NoiseBurst(0.12, Biquad::BandPass(3800.0, 0.9), 11, 0.0004, 0.010), 0, 0.7f);
    AddAt(out, NoiseBurst(0.12, Biquad::BandPass(1300.0, 1.4), 12, 0.0008, 0.028), 0, 0.55f);
    AddAt(out, Glide(0.12, 720.0, 170.0, 0.022, 0.0008, 0.026), 0, 0.9f);
    AddAt(out, Glide(0.12, 180.0, 90.0, 0.03, 0.002, 0.024), 0, 0.35f);
    SoftClip(out, 1.5f);
    Finish(out, 0.015, 0.89f);
    return out;
}

std::vector<float> Bounce() {
    // A rounded low thump with a hint of contact noise; softer than the smash.
    auto out = Silence(0.15);
    AddAt(out, Glide(0.15, 230.0, 68.0, 0.028, 0.0025, 0.048), 0, 1.0f);
    AddAt(out, Glide(0.15, 460.0, 136.0, 0.028, 0.0025, 0.022), 0, 0.18f);
    AddAt(out, NoiseBurst(0.15, Biquad::LowPass(900.0, 0.7), 21, 0.001, 0.007), 0, 0.35f);
    Biquad tone = Biquad::LowPass(2200.0, 0.7);
    for (float& s : out) s = tone.Process(s);
    Finish(out, 0.02, 0.71f);
    return out;
}

std::vector<float> Hit() {
    // A short woody knock: an FM strike plus a tiny click.
    auto out = Silence(0.1);
    AddAt(out, FmTone(0.1, 880.0, 1.5, 3.0, 0.012, 0.0006, 0.02), 0, 0.8f);
    AddAt(out, FmTone(0.1, 440.0, 1.0, 1.2, 0.02, 0.001, 0.03), 0, 0.35f);
    AddAt(out, NoiseBurst(0.1, Biquad::HighPass(4000.0, 0.7), 31, 0.0003, 0.003), 0, 0.4f);
    Finish(out, 0.012, 0.8f);
    return out;
}

std::vector<float> Death() {
    // An impact thud and crash, then shards of glass ringing out: each shard rings at the
    // inharmonic modes of a small free plate, at random onsets that thin out over time.
    auto out = Silence(0.6);
    AddAt(out, Glide(0.6, 140.0, 48.0, 0.05, 0.002, 0.09), 0, 0.6f);
    AddAt(out, NoiseBurst(0.6, Biquad::LowPass(700.0, 0.8), 41, 0.001, 0.03), 0, 0.45f);
    AddAt(out, NoiseBurst(0.6, Biquad::HighPass(2600.0, 0.7), 42, 0.0008, 0.085), 0, 0.42f);
    AddAt(out, NoiseBurst(0.6, Biquad::BandPass(6500.0, 2.0), 43, 0.002, 0.14), 0, 0.3f);

    Noise random(44);
    constexpr std::array<double, 3> MODES = {1.0, 2.76, 5.40};
    constexpr std::array<double, 3> MODE_LEVELS = {1.0, 0.5, 0.22};
    constexpr int SHARDS = 30;
    for (int shard = 0; shard < SHARDS; ++shard) {
        const double r = random.Uniform(0.0, 1.0);
        const double onsetSec = 0.005 + 0.36 * r * r;
        const double baseHz = random.Uniform(1900.0, 4600.0);
        const double decaySec = random.Uniform(0.03, 0.09);
        const double level = random.Uniform(0.08, 0.24) * (1.0 - 0.6 * r);
        auto ring = Silence(6.0 * decaySec);
        for (size_t m = 0; m < MODES.size(); ++m) {
            const double hz = baseHz * MODES[m];
            if (hz > 16000.0) continue;
            const double phase = random.Uniform(0.0, TWO_PI);
            for (size_t i = 0; i < ring.size(); ++i) {
                const double t = TimeOf(i);
                ring[i] += static_cast<float>(level * MODE_LEVELS[m] * std::sin(TWO_PI * hz * t + phase) *
                                              Attack(t, 0.0004) * std::exp(-t * (1.0 + m) / decaySec));
            }
        }
        AddAt(out, ring, static_cast<long>(onsetSec * SAMPLE_RATE));
    }
    Finish(out, 0.05, 0.89f);
    return out;
}

std::vector<float> Win() {
    // C major rising to the top: bell-like FM notes an arpeggio apart, the last one left to
    // ring, with a soft echo behind.
    constexpr std::array<double, 6> NOTES = {72, 76, 79, 84, 88, 91};
    constexpr double STEP_SEC = 0.085;
    auto out = Silence(1.2);
    for (size_t n = 0; n < NOTES.size(); ++n) {
        const bool last = n + 1 == NOTES.size();
        const double hz = MidiToHz(NOTES[n]);
        const double decaySec = last ? 0.42 : 0.2;
        auto note = FmTone(1.2, hz, 2.0, 1.4, 0.12, 0.003, decaySec);
        AddAt(note, FmTone(1.2, hz * 2.0, 3.5, 0.6, 0.05, 0.002, decaySec * 0.5), 0, 0.18f);
        AddAt(out, note, static_cast<long>(n * STEP_SEC * SAMPLE_RATE), last ? 0.9f : 0.6f);
    }
    // The chord under the top note holds the arpeggio together.
    const long chordAt = static_cast<long>((NOTES.size() - 1) * STEP_SEC * SAMPLE_RATE);
    for (double note : {60.0, 64.0, 67.0})
        AddAt(out, FmTone(1.2, MidiToHz(note), 1.0, 0.8, 0.2, 0.01, 0.35), chordAt, 0.22f);

    Echo(out, 0.13, 0.3f, 3500.0);
    Finish(out, 0.18, 0.89f);
    return out;
}

std::vector<float> FireStart() {
    // A whoosh and a tone climbing together for a quarter second, landing on a bright fifth
    // that rings off: the run has caught fire.
    constexpr double RISE_SEC = 0.26;
    auto out = Silence(0.62);
    AddAt(out, SweptNoise(RISE_SEC + 0.04, 500.0, 7000.0, 1.6, 71, 0.2, 0.06), 0, 0.55f);
    {
        auto climb = Silence(RISE_SEC + 0.03);
        double phase = 0.0;
        for (size_t i = 0; i < climb.size(); ++i) {
            const double t = TimeOf(i);
            const double hz = MidiToHz(55.0 + 24.0 * std::min(1.0, t / RISE_SEC));
            phase += TWO_PI * hz / SAMPLE_RATE;
            // A few odd harmonics give the climb some edge without buzzing.
            const double tone = std::sin(phase) + 0.33 * std::sin(3.0 * phase) + 0.12 * std::sin(5.0 * phase);
            const double fall = std::min(1.0, (climb.size() - i) / (0.03 * SAMPLE_RATE));
            climb[i] = static_cast<float>(tone * Attack(t, RISE_SEC * 0.9) * fall);
        }
        AddAt(out, climb, 0, 0.28f);
    }
    const long landAt = static_cast<long>(RISE_SEC * SAMPLE_RATE);
    for (double note : {79.0, 86.0, 91.0}) {
        const double hz = MidiToHz(note);
        auto ring = FmTone(0.36, hz, 2.0, 2.2, 0.05, 0.002, note > 90.0 ? 0.09 : 0.13);
        AddAt(ring, FmTone(0.36, hz * 1.003, 3.0, 0.8, 0.03, 0.002, 0.07), 0, 0.3f);
        AddAt(out, ring, landAt, note > 90.0 ? 0.3f : 0.42f);
    }
    AddAt(out, NoiseBurst(0.36, Biquad::HighPass(6000.0, 0.7), 72, 0.001, 0.05), landAt, 0.25f);
    AddAt(out, Glide(0.36, 160.0, 70.0, 0.03, 0.002, 0.06), landAt, 0.5f);
    SoftClip(out, 1.3f);
    Finish(out, 0.08, 0.85f);
    return out;
}

std::vector<float> FireWarning() {
    // A soft, rounded tick, high enough to be heard over the music yet easy to hear often.
    auto out = Silence(0.1);
    AddAt(out, Glide(0.1, 1900.0, 1500.0, 0.01, 0.0015, 0.018), 0, 0.8f);
    AddAt(out, Glide(0.1, 950.0, 750.0, 0.01, 0.002, 0.025), 0, 0.35f);
    Biquad soften = Biquad::LowPass(3000.0, 0.7);
    for (float& s : out) s = soften.Process(s);
    Finish(out, 0.03, 0.6f);
    return out;
}

std::vector<float> Coin() {
    // Two quick bell notes a fourth apart. It plays once per landing coin, so it is short,
    // sweet rather than sharp, and free of noise that would grind when twenty overlap.
    constexpr double SECOND_SEC = 0.032;
    auto out = Silence(0.12);
    auto first = FmTone(SECOND_SEC + 0.01, MidiToHz(88), 2.0, 1.0, 0.01, 0.001, 0.02);
    FadeOutTail(first, 0.012);
    AddAt(out, first, 0, 0.55f);
    const long secondAt = static_cast<long>(SECOND_SEC * SAMPLE_RATE);
    AddAt(out, FmTone(0.09, MidiToHz(93), 2.0, 1.2, 0.015, 0.0015, 0.03), secondAt, 0.8f);
    AddAt(out, FmTone(0.09, MidiToHz(105), 1.0, 0.3, 0.01, 0.0015, 0.012), secondAt, 0.12f);
    Finish(out, 0.025, 0.7f);
    return out;
}

std::vector<float> Perfect() {
    // A quick run up the major pentatonic to a sparkling chord: brighter and faster than the
    // win, as a flourish over it.
    constexpr std::array<double, 8> RUN = {72, 74, 76, 79, 81, 84, 86, 88};
    constexpr double STEP_SEC = 0.042;
    auto out = Silence(0.82);
    for (size_t n = 0; n < RUN.size(); ++n) {
        const double hz = MidiToHz(RUN[n]);
        auto note = FmTone(0.3, hz, 2.0, 1.6, 0.04, 0.002, 0.07);
        AddAt(out, note, static_cast<long>(n * STEP_SEC * SAMPLE_RATE), 0.35f + 0.04f * static_cast<float>(n));
    }
    const long chordAt = static_cast<long>(RUN.size() * STEP_SEC * SAMPLE_RATE);
    for (double note : {84.0, 88.0, 91.0, 96.0}) {
        const double hz = MidiToHz(note);
        auto bell = FmTone(0.82, hz, 3.5, 1.1, 0.08, 0.002, 0.2);
        // A slow shimmer: the chord's level wavers a little as it rings.
        for (size_t i = 0; i < bell.size(); ++i)
            bell[i] *= static_cast<float>(1.0 - 0.25 * (0.5 - 0.5 * std::cos(TWO_PI * 9.0 * TimeOf(i))));
        AddAt(out, bell, chordAt, 0.3f);
    }
    AddAt(out, NoiseBurst(0.5, Biquad::HighPass(8000.0, 0.7), 81, 0.01, 0.09), chordAt, 0.18f);

    Echo(out, 0.09, 0.25f, 4000.0);
    Finish(out, 0.2, 0.85f);
    return out;
}

std::vector<float> Impact() {
    // A heavy body blow: a deep falling thump, a dull crunch and a click of contact, driven
    // hard so it hits even on a phone's small speaker (its harmonics carry the low end).
    auto out = Silence(0.3);
    AddAt(out, Glide(0.3, 150.0, 40.0, 0.04, 0.0015, 0.085), 0, 1.0f);
    AddAt(out, Glide(0.3, 300.0, 80.0, 0.03, 0.0015, 0.04), 0, 0.3f);
    AddAt(out, NoiseBurst(0.3, Biquad::LowPass(500.0, 0.9), 91, 0.001, 0.035), 0, 0.6f);
    AddAt(out, NoiseBurst(0.3, Biquad::BandPass(2200.0, 1.0), 92, 0.0004, 0.006), 0, 0.35f);
    SoftClip(out, 2.2f);
    Finish(out, 0.06, 0.89f);
    return out;
}

}  // namespace sfx

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "Dsp.h"
#include "Sounds.h"
#include "Synth.h"

namespace sfx {

namespace {

// The piece, bar by bar: a soft intro, the groove with its tune, a variation over new chords,
// a breakdown without drums, a four-bar build, and the groove again at full strength. The
// peak's last beat stops, and the intro's pad takes over as the loop starts again.
enum class Section { Intro, Groove, Variation, Breakdown, Build, Peak };

constexpr int INTRO_BARS = 4, GROOVE_BARS = 8, VARIATION_BARS = 8, BREAKDOWN_BARS = 4, BUILD_BARS = 4;
constexpr int GROOVE_AT = INTRO_BARS;
constexpr int VARIATION_AT = GROOVE_AT + GROOVE_BARS;
constexpr int BREAKDOWN_AT = VARIATION_AT + VARIATION_BARS;
constexpr int BUILD_AT = BREAKDOWN_AT + BREAKDOWN_BARS;
constexpr int PEAK_AT = BUILD_AT + BUILD_BARS;
static_assert(MUSIC_BARS - PEAK_AT == GROOVE_BARS, "the peak plays the groove's eight bars");

Section SectionOf(int bar) {
    if (bar < GROOVE_AT) return Section::Intro;
    if (bar < VARIATION_AT) return Section::Groove;
    if (bar < BREAKDOWN_AT) return Section::Variation;
    if (bar < BUILD_AT) return Section::Breakdown;
    if (bar < PEAK_AT) return Section::Build;
    return Section::Peak;
}

struct Chord {
    double root;  // MIDI note of the root, any octave
    bool minor;
};
constexpr Chord C{48, false}, D_MINOR{50, true}, E_MINOR{52, true}, F{53, false}, G{55, false}, A_MINOR{57, true};

// One chord a bar. The groove and the intro turn I - V - vi - IV in C; the variation moves to
// IV - V - iii - vi - ii - iii - IV - V; the breakdown goes round vi - IV - I - V; the build
// climbs IV - V - vi - V.
constexpr std::array<Chord, MUSIC_BARS> CHORDS = {{
    C,       G, A_MINOR, F,                                      // intro
    C,       G, A_MINOR, F,       C,       G,       A_MINOR, F,  // groove
    F,       G, E_MINOR, A_MINOR, D_MINOR, E_MINOR, F,       G,  // variation
    A_MINOR, F, C,       G,                                      // breakdown
    F,       G, A_MINOR, G,                                      // build
    C,       G, A_MINOR, F,       C,       G,       A_MINOR, F,  // peak
}};

// The note moved by octaves into the octave starting at low.
double Lift(double note, double low) {
    while (note < low) note += 12.0;
    while (note >= low + 12.0) note -= 12.0;
    return note;
}

// The chord's three tones, each lifted into the octave starting at low, lowest first.
std::array<double, 3> Voicing(const Chord& chord, double low) {
    std::array<double, 3> notes = {Lift(chord.root, low), Lift(chord.root + (chord.minor ? 3.0 : 4.0), low),
                                   Lift(chord.root + 7.0, low)};
    std::sort(notes.begin(), notes.end());
    return notes;
}

// A tune: notes on an eighth-note grid, counted from the start of its phrase.
struct Note {
    int step;
    int steps;
    double midi;
};

// The groove's tune: a call over four bars and its answer over the next four.
constexpr std::array<Note, 36> TUNE = {{
    {0, 2, 76},  {2, 1, 79},  {3, 1, 81},  {4, 2, 79},  {6, 2, 76},   // C
    {8, 2, 74},  {10, 1, 71}, {11, 1, 74}, {12, 3, 79}, {15, 1, 77},  // G
    {16, 2, 76}, {18, 1, 72}, {19, 1, 76}, {20, 2, 81}, {22, 2, 79},  // Am
    {24, 3, 77}, {27, 1, 76}, {28, 2, 74}, {30, 2, 72},               // F
    {32, 2, 76}, {34, 1, 79}, {35, 1, 84}, {36, 2, 83}, {38, 2, 79},  // C
    {40, 2, 81}, {42, 1, 79}, {43, 1, 74}, {44, 4, 79},               // G
    {48, 2, 84}, {50, 1, 83}, {51, 1, 81}, {52, 2, 79}, {54, 2, 76},  // Am
    {56, 2, 77}, {58, 2, 79}, {60, 4, 72},                            // F
}};

// The variation's tune: longer notes, higher, climbing into the breakdown.
constexpr std::array<Note, 25> VARIATION_TUNE = {{
    {0, 3, 81},  {3, 1, 79},  {4, 4, 77},                // F
    {8, 3, 79},  {11, 1, 77}, {12, 4, 74},               // G
    {16, 3, 79}, {19, 1, 76}, {20, 4, 71},               // Em
    {24, 2, 72}, {26, 2, 76}, {28, 4, 81},               // Am
    {32, 3, 77}, {35, 1, 76}, {36, 4, 74},               // Dm
    {40, 3, 76}, {43, 1, 74}, {44, 4, 71},               // Em
    {48, 2, 72}, {50, 2, 74}, {52, 2, 77}, {54, 2, 81},  // F
    {56, 4, 79}, {60, 2, 83}, {62, 2, 86},               // G
}};

// The breakdown's bells: the groove's tune remembered, slowly.
constexpr std::array<Note, 11> BELLS = {{
    {0, 2, 76},
    {2, 2, 79},
    {4, 4, 81},  // Am
    {8, 2, 77},
    {10, 2, 76},
    {12, 4, 72},  // F
    {16, 2, 76},
    {18, 2, 79},
    {20, 4, 84},  // C
    {24, 4, 83},
    {28, 4, 79},  // G
}};

constexpr long BEAT_FRAMES = 22050;  // 120 beats a minute
static_assert(BEAT_FRAMES * MUSIC_BPM == 60.0 * SAMPLE_RATE, "a beat is a whole number of frames");
constexpr long EIGHTH_FRAMES = BEAT_FRAMES / 2;
constexpr long SIXTEENTH_FRAMES = BEAT_FRAMES / 4;
constexpr long BAR_FRAMES = 4 * BEAT_FRAMES;
constexpr double BEAT_SEC = 60.0 / MUSIC_BPM;

long BarAt(int bar) { return bar * BAR_FRAMES; }

// A soft pad note: two voices detuned a few cents, a handful of gently falling harmonics,
// a slow swell and a release into the next bar.
std::vector<float> PadNote(double midi, double holdSec, Noise& random) {
    auto voice = Silence(holdSec + 1.0);
    for (double detuneCents : {-5.0, 5.0}) {
        const double hz = MidiToHz(midi + detuneCents / 100.0);
        for (int h = 1; h <= 5; ++h) {
            const double level = (1.0 / h) / (1.0 + std::pow(h * hz / 1400.0, 2.0));
            AddPartial(voice, h * hz, random.Uniform(0.0, TWO_PI), level);
        }
    }
    for (size_t i = 0; i < voice.size(); ++i) {
        const double t = TimeOf(i);
        const double release = t < holdSec ? 1.0 : std::exp(-(t - holdSec) / 0.25);
        voice[i] *= static_cast<float>(Attack(t, 0.35) * release);
    }
    return voice;
}

// An electric-piano note (FM with a little bell on top).
std::vector<float> KeysNote(double midi, double decaySec) {
    const double hz = MidiToHz(midi);
    auto note = FmTone(4.0 * decaySec, hz, 1.0, 1.7, 0.1, 0.002, decaySec);
    AddAt(note, FmTone(0.3, hz, 4.0, 0.5, 0.03, 0.001, 0.06), 0, 0.15f);
    FadeOutTail(note, decaySec);
    return note;
}

// The lead: a rounded square-ish tone (odd harmonics, softened) with vibrato that comes in
// as the note is held.
std::vector<float> LeadNote(double midi, double holdSec) {
    auto out = Silence(holdSec + 0.12);
    const double hz = MidiToHz(midi);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double vibrato = 1.0 + 0.006 * Attack(t - 0.15, 0.2) * std::sin(TWO_PI * 5.5 * t);
        phase += TWO_PI * hz * vibrato / SAMPLE_RATE;
        // sin 3x, 5x and 7x from sin x alone (odd Chebyshev identities): one sine a sample.
        const double x = std::sin(phase), x2 = x * x;
        const double tone = x * (1.0 + 0.28 * (3.0 - 4.0 * x2) + 0.12 * (5.0 - 20.0 * x2 + 16.0 * x2 * x2) +
                                 0.05 * (7.0 - 56.0 * x2 + 112.0 * x2 * x2 - 64.0 * x2 * x2 * x2));
        const double release = t < holdSec ? 1.0 : std::exp(-(t - holdSec) / 0.03);
        const double body = 0.75 + 0.25 * std::exp(-t / 0.12);
        out[i] = static_cast<float>(tone * Attack(t, 0.008) * body * release);
    }
    FadeOutTail(out, 0.04);
    return out;
}

// A plucked bass: a sawtooth whose upper harmonics die away first, as a closing filter would.
std::vector<float> BassNote(double midi, double holdSec, double brightness) {
    auto out = Silence(holdSec + 0.08);
    const double hz = MidiToHz(midi);
    // The fundamental holds; each harmonic above it fades, the higher the sooner.
    for (int h = 1; h <= 8; ++h) AddPartial(out, h * hz, 0.0, 1.0 / h, h == 1 ? 0.0 : 0.05 + brightness * 0.35 / h);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double release = t < holdSec ? 1.0 : std::exp(-(t - holdSec) / 0.015);
        out[i] *= static_cast<float>(Attack(t, 0.004) * release);
    }
    FadeOutTail(out, 0.03);
    return out;
}

std::vector<float> Kick() {
    auto out = Glide(0.4, 170.0, 46.0, 0.028, 0.001, 0.13);
    AddAt(out, NoiseBurst(0.02, Biquad::BandPass(3000.0, 1.0), 101, 0.0003, 0.002), 0, 0.25f);
    FadeOutTail(out, 0.05);
    return out;
}

std::vector<float> Clap() {
    // Three quick slaps of band-passed noise, then the room.
    auto out = Silence(0.3);
    for (int slap = 0; slap < 3; ++slap)
        AddAt(out,
              NoiseBurst(0.3, Biquad::BandPass(1500.0, 1.1), 110 + static_cast<std::uint32_t>(slap), 0.0005,
                         slap < 2 ? 0.006 : 0.07),
              static_cast<long>(slap * 0.009 * SAMPLE_RATE), slap < 2 ? 0.7f : 1.0f);
    AddAt(out, Glide(0.3, 220.0, 180.0, 0.02, 0.001, 0.04), 0, 0.25f);
    FadeOutTail(out, 0.05);
    return out;
}

std::vector<float> Snare() {
    auto out = NoiseBurst(0.2, Biquad::BandPass(2200.0, 0.8), 120, 0.0005, 0.05);
    AddAt(out, Glide(0.2, 240.0, 185.0, 0.02, 0.001, 0.05), 0, 0.5f);
    FadeOutTail(out, 0.04);
    return out;
}

std::vector<float> Hat(double decaySec, std::uint32_t seed) {
    auto out = NoiseBurst(8.0 * decaySec, Biquad::HighPass(7500.0, 0.7), seed, 0.0005, decaySec);
    FadeOutTail(out, 2.0 * decaySec);
    return out;
}

std::vector<float> Crash() {
    auto out = NoiseBurst(2.0, Biquad::HighPass(4500.0, 0.6), 130, 0.001, 0.5);
    AddAt(out, NoiseBurst(2.0, Biquad::BandPass(9000.0, 1.5), 131, 0.001, 0.3), 0, 0.6f);
    FadeOutTail(out, 0.4);
    return out;
}

// Every part of the mix is a loop of the piece's full length; each note or tail that runs
// past the end wraps round into the start, so the loop's end leads into its start exactly
// as one bar leads into the next.
struct Parts {
    explicit Parts(size_t frames)
        : pad(frames, 0.0f), keys(pad), lead(pad), bells(pad), bass(pad), drums(pad), kicks(pad), effects(pad) {}
    std::vector<float> pad, keys, lead, bells, bass, drums, kicks, effects;
};

void WritePad(Parts& parts) {
    Noise random(201);
    for (int bar = 0; bar < MUSIC_BARS; ++bar) {
        const Section section = SectionOf(bar);
        const float level = section == Section::Breakdown ? 0.06f : section == Section::Intro ? 0.06f : 0.045f;
        const Chord& chord = CHORDS[static_cast<size_t>(bar)];
        for (double note : Voicing(chord, 55.0))
            AddWrapped(parts.pad, PadNote(note, 4.0 * BEAT_SEC, random), BarAt(bar), level);
        // The root again on top keeps the chord open.
        AddWrapped(parts.pad, PadNote(Lift(chord.root, 67.0), 4.0 * BEAT_SEC, random), BarAt(bar), 0.6f * level);
    }
}

void WriteKeys(Parts& parts) {
    // Up and down the chord in eighths; sixteenths where the piece runs hottest.
    constexpr std::array<int, 8> ORDER = {0, 1, 2, 3, 4, 3, 2, 1};
    constexpr std::array<float, 8> ACCENT = {1.0f, 0.6f, 0.78f, 0.6f, 0.9f, 0.6f, 0.75f, 0.6f};
    for (int bar = 0; bar < MUSIC_BARS; ++bar) {
        const Section section = SectionOf(bar);
        const Chord& chord = CHORDS[static_cast<size_t>(bar)];
        const auto low = Voicing(chord, 67.0);
        const std::array<double, 5> tones = {low[0], low[1], low[2], low[0] + 12.0, low[1] + 12.0};
        const bool sixteenths = section == Section::Build || section == Section::Peak;
        const int steps = sixteenths ? 16 : section == Section::Breakdown ? 4 : 8;
        const long stepFrames = BAR_FRAMES / steps;
        const float level = section == Section::Intro ? 0.14f : section == Section::Breakdown ? 0.12f : 0.11f;
        for (int step = 0; step < steps; ++step) {
            const size_t k = static_cast<size_t>(step) % ORDER.size();
            // The build's sixteenths climb with the build.
            const float grow = section == Section::Build
                                   ? 0.55f + 0.45f * static_cast<float>((bar - BUILD_AT) * steps + step) /
                                                 static_cast<float>(BUILD_BARS * steps)
                                   : 1.0f;
            auto note = KeysNote(tones[static_cast<size_t>(ORDER[k])], sixteenths ? 0.18 : 0.35);
            AddWrapped(parts.keys, note, BarAt(bar) + step * stepFrames, level * ACCENT[k] * grow);
        }
    }
}

void WriteTune(std::vector<float>& part, std::span<const Note> notes, int firstBar, float level, double transpose) {
    for (const Note& note : notes) {
        auto tone = LeadNote(note.midi + transpose, note.steps * 0.5 * BEAT_SEC - 0.03);
        AddWrapped(part, tone, BarAt(firstBar) + note.step * EIGHTH_FRAMES, level);
    }
}

void WriteLead(Parts& parts) {
    WriteTune(parts.lead, TUNE, GROOVE_AT, 0.14f, 0.0);
    WriteTune(parts.lead, VARIATION_TUNE, VARIATION_AT, 0.14f, 0.0);
    // At the peak the tune comes back doubled an octave up.
    WriteTune(parts.lead, TUNE, PEAK_AT, 0.14f, 0.0);
    WriteTune(parts.lead, TUNE, PEAK_AT, 0.05f, 12.0);
    for (const Note& note : BELLS) {
        const double hz = MidiToHz(note.midi + 12.0);
        auto bell = FmTone(1.6, hz, 3.5, 1.3, 0.1, 0.002, 0.45);
        FadeOutTail(bell, 0.3);
        AddWrapped(parts.bells, bell, BarAt(BREAKDOWN_AT) + note.step * EIGHTH_FRAMES, 0.14f);
    }
}

void WriteBass(Parts& parts) {
    for (int bar = 0; bar < MUSIC_BARS; ++bar) {
        const Section section = SectionOf(bar);
        const double root = Lift(CHORDS[static_cast<size_t>(bar)].root, 33.0);
        if (section == Section::Intro || section == Section::Breakdown) {
            // Long notes: none for the intro's first two bars.
            if (section == Section::Intro && bar < 2) continue;
            AddWrapped(parts.bass, BassNote(root, 4.0 * BEAT_SEC - 0.05, 0.3), BarAt(bar),
                       section == Section::Intro ? 0.11f : 0.08f);
            continue;
        }
        // Eighths bouncing between the root and its octave; the variation syncopates with the fifth.
        constexpr std::array<double, 8> GROOVE = {0, 0, 12, 0, 0, 0, 12, 0};
        constexpr std::array<double, 8> SYNCOPATED = {0, 12, 0, 7, 12, 0, 7, 12};
        const auto& pattern = section == Section::Variation ? SYNCOPATED : GROOVE;
        for (int step = 0; step < 8; ++step) {
            const double note = root + pattern[static_cast<size_t>(step)];
            const float accent = step % 2 == 0 ? 1.0f : 0.75f;
            AddWrapped(parts.bass, BassNote(note, 0.5 * BEAT_SEC - 0.04, 1.0), BarAt(bar) + step * EIGHTH_FRAMES,
                       0.12f * accent);
        }
    }
}

void WriteDrums(Parts& parts) {
    const auto kick = Kick(), clap = Clap(), snare = Snare(), crash = Crash();
    const auto closedHat = Hat(0.018, 140), openHat = Hat(0.08, 141);
    for (int bar = 0; bar < MUSIC_BARS; ++bar) {
        const Section section = SectionOf(bar);
        const long barAt = BarAt(bar);
        // The intro's hats come in halfway through it; the breakdown keeps only a quiet pulse.
        if (section == Section::Intro) {
            if (bar >= 2)
                for (int beat = 0; beat < 4; ++beat)
                    AddWrapped(parts.drums, closedHat, barAt + beat * BEAT_FRAMES + EIGHTH_FRAMES, 0.2f);
            continue;
        }
        if (section == Section::Breakdown) {
            for (int beat = 0; beat < 4; ++beat)
                AddWrapped(parts.drums, closedHat, barAt + beat * BEAT_FRAMES + EIGHTH_FRAMES, 0.1f);
            continue;
        }
        const bool lastBar = bar == MUSIC_BARS - 1;
        // The peak's last beat is left empty: the loop breathes before it starts again.
        const int beats = lastBar ? 3 : 4;
        for (int beat = 0; beat < beats; ++beat) {
            const long beatAt = barAt + beat * BEAT_FRAMES;
            AddWrapped(parts.kicks, kick, beatAt, 0.5f);
            if (section == Section::Build) {
                continue;
            }
            if (beat % 2 == 1) AddWrapped(parts.drums, clap, beatAt, 0.7f);
            const bool busy = section != Section::Groove;
            for (int sixteenth = 0; sixteenth < 4; ++sixteenth) {
                const bool offbeat = sixteenth == 2;
                if (!busy && sixteenth % 2 == 1) continue;
                if (sixteenth == 0) continue;  // the kick has the downbeat
                const bool open = offbeat && beat == 3;
                AddWrapped(parts.drums, open ? openHat : closedHat, beatAt + sixteenth * SIXTEENTH_FRAMES,
                           offbeat ? 0.26f : 0.14f);
            }
        }
        if (section == Section::Build) {
            // A snare roll that doubles its rate each bar and grows, over a rising whoosh.
            const int hits = 4 << std::min(2, bar - BUILD_AT);
            for (int hit = 0; hit < hits; ++hit) {
                const float progress =
                    (static_cast<float>(bar - BUILD_AT) + static_cast<float>(hit) / static_cast<float>(hits)) /
                    static_cast<float>(BUILD_BARS);
                AddWrapped(parts.drums, snare, barAt + hit * (BAR_FRAMES / hits), 0.15f + 0.45f * progress);
            }
        }
        if ((bar - PEAK_AT) % 4 == 0 && section == Section::Peak) AddWrapped(parts.drums, crash, barAt, 0.25f);
        if (section == Section::Variation && bar == BREAKDOWN_AT - 1)
            for (int hit = 0; hit < 4; ++hit)
                AddWrapped(parts.drums, snare, barAt + 3 * BEAT_FRAMES + hit * SIXTEENTH_FRAMES,
                           0.25f + 0.08f * static_cast<float>(hit));
    }
    const double buildSec = BUILD_BARS * 4.0 * BEAT_SEC;
    AddWrapped(parts.effects, SweptNoise(buildSec, 300.0, 9000.0, 2.0, 150, buildSec * 0.9, 0.05), BarAt(BUILD_AT),
               0.25f);
}

// How much the pad, keys and bass give way under each kick: the groove's pump.
std::vector<float> Ducking(const std::vector<float>& kicks) {
    std::vector<float> gain(kicks.size(), 1.0f);
    const long n = static_cast<long>(kicks.size());
    const long length = static_cast<long>(0.3 * SAMPLE_RATE);
    for (long beat = 0; beat * BEAT_FRAMES < n; ++beat) {
        const long at = beat * BEAT_FRAMES;
        bool kicked = false;
        for (long i = at; i < std::min(n, at + 64); ++i) kicked = kicked || kicks[static_cast<size_t>(i)] != 0.0f;
        if (!kicked) continue;
        for (long i = 0; i < length; ++i) {
            const double t = TimeOf(static_cast<size_t>(i));
            const float dip = static_cast<float>(0.45 * Attack(t, 0.006) * std::exp(-t / 0.09));
            float& g = gain[static_cast<size_t>((at + i) % n)];
            g = std::min(g, 1.0f - dip);
        }
    }
    return gain;
}

// A dotted-eighth echo, darker on each repeat.
void LoopedEcho(std::vector<float>& part, double delaySec, float feedback, float wet) {
    const size_t delay = static_cast<size_t>(std::lround(delaySec * SAMPLE_RATE));
    std::vector<float> line(delay, 0.0f);
    size_t at = 0;
    Biquad damping = Biquad::LowPass(2500.0, 0.7);
    ProcessLooped(part, [&](float x) {
        const float echoed = line[at];
        line[at] = x + feedback * damping.Process(echoed);
        at = (at + 1) % delay;
        return x + wet * echoed;
    });
}

// A small room: four damped combs into two allpasses; returns only the reverberation.
std::vector<float> Room(const std::vector<float>& input) {
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float memory = 0.0f;
    };
    std::array<Comb, 4> combs;
    const std::array<double, 4> COMB_SEC = {0.0297, 0.0371, 0.0411, 0.0437};
    for (size_t c = 0; c < combs.size(); ++c)
        combs[c].line.assign(static_cast<size_t>(COMB_SEC[c] * SAMPLE_RATE), 0.0f);
    struct Allpass {
        std::vector<float> line;
        size_t at = 0;
    };
    std::array<Allpass, 2> allpasses;
    allpasses[0].line.assign(static_cast<size_t>(0.005 * SAMPLE_RATE), 0.0f);
    allpasses[1].line.assign(static_cast<size_t>(0.0017 * SAMPLE_RATE), 0.0f);
    std::vector<float> wet = input;
    ProcessLooped(wet, [&](float x) {
        float sum = 0.0f;
        for (auto& comb : combs) {
            const float y = comb.line[comb.at];
            comb.memory = 0.6f * y + 0.4f * comb.memory;
            comb.line[comb.at] = x + 0.8f * comb.memory;
            comb.at = (comb.at + 1) % comb.line.size();
            sum += y;
        }
        sum *= 0.25f;
        for (auto& ap : allpasses) {
            const float delayed = ap.line[ap.at];
            const float in = sum + 0.5f * delayed;
            ap.line[ap.at] = in;
            ap.at = (ap.at + 1) % ap.line.size();
            sum = delayed - 0.5f * in;
        }
        return sum;
    });
    return wet;
}

// Starts the loop on an upward zero crossing near its downbeat: it stays seamless, and the
// first time it plays it starts without a step.
void StartOnZeroCrossing(std::vector<float>& loop) {
    const long search = SAMPLE_RATE / 200;
    const long n = static_cast<long>(loop.size());
    long best = 0;
    float bestLevel = 1e9f;
    for (long k = -search; k <= search; ++k) {
        const long i = (k + n) % n;
        const long previous = (i - 1 + n) % n;
        if (loop[static_cast<size_t>(previous)] <= 0.0f && loop[static_cast<size_t>(i)] > 0.0f) {
            const float level =
                std::fabs(loop[static_cast<size_t>(previous)]) + std::fabs(loop[static_cast<size_t>(i)]);
            if (level < bestLevel) {
                bestLevel = level;
                best = i;
            }
        }
    }
    std::rotate(loop.begin(), loop.begin() + best, loop.end());
}

}  // namespace

std::vector<float> Music() {
    Parts parts(static_cast<size_t>(MUSIC_BARS * BAR_FRAMES));
    WritePad(parts);
    WriteKeys(parts);
    WriteLead(parts);
    WriteBass(parts);
    WriteDrums(parts);

    LoopedEcho(parts.keys, 0.75 * BEAT_SEC, 0.35f, 0.4f);
    LoopedEcho(parts.bells, 0.75 * BEAT_SEC, 0.45f, 0.55f);
    LoopedEcho(parts.lead, 0.75 * BEAT_SEC, 0.2f, 0.18f);

    const std::vector<float> duck = Ducking(parts.kicks);
    const size_t n = parts.pad.size();
    std::vector<float> melodic(n), out(n);
    for (size_t i = 0; i < n; ++i)
        melodic[i] = duck[i] * (parts.pad[i] + parts.keys[i]) + parts.lead[i] + parts.bells[i];
    const std::vector<float> room = Room(melodic);
    for (size_t i = 0; i < n; ++i)
        out[i] =
            melodic[i] + 0.3f * room[i] + duck[i] * parts.bass[i] + parts.kicks[i] + parts.drums[i] + parts.effects[i];

    StartOnZeroCrossing(out);
    Normalize(out, 1.0f);
    SoftClip(out, 1.6f);
    Normalize(out, 0.7f);
    return out;
}

}  // namespace sfx

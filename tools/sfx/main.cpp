// ringfall-sfx [output folder]: synthesises the game's sounds and writes them as WAV files, the
// music as Ogg Vorbis (default: the source tree's assets/Sounds), then prints the measurements
// that stand in for listening: length, peak and RMS level, and for the music loop the step
// across its seam beside the largest step near it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"
#include "OggFile.h"
#include "Sounds.h"
#include "WavFile.h"

namespace {

struct Sound {
    const char* file;
    std::function<std::vector<float>()> make;
    bool loops;
};

constexpr size_t NEAR_SEAM = 100;
// Vorbis quality for the music: about 64 kbit/s for mono, clean on a phone's speaker.
constexpr float MUSIC_QUALITY = 0.4f;

double Db(double linear) { return linear > 0.0 ? 20.0 * std::log10(linear) : -999.0; }

void Report(const Sound& sound, const std::vector<float>& samples) {
    double peak = 0.0, sumSquares = 0.0, largestStep = 0.0;
    int clipped = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double s = samples[i];
        peak = std::max(peak, std::fabs(s));
        sumSquares += s * s;
        if (std::fabs(s) >= 0.999) ++clipped;
        if (i > 0) largestStep = std::max(largestStep, std::fabs(s - samples[i - 1]));
    }
    const double rms = std::sqrt(sumSquares / std::max<size_t>(1, samples.size()));
    std::printf("%-16s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS  clipped %d  first %+.4f last %+.4f", sound.file,
                static_cast<double>(samples.size()) / sfx::SAMPLE_RATE, Db(peak), Db(rms), clipped,
                static_cast<double>(samples.front()), static_cast<double>(samples.back()));
    if (sound.loops) {
        const double seam = std::fabs(samples.front() - samples.back());
        double nearby = 0.0;
        for (size_t i = 1; i < NEAR_SEAM; ++i)
            nearby = std::max(
                {nearby, static_cast<double>(std::fabs(samples[i] - samples[i - 1])),
                 static_cast<double>(std::fabs(samples[samples.size() - i] - samples[samples.size() - i - 1]))});
        std::printf("  seam step %.4f (largest step within %zu samples of it %.4f, anywhere %.4f)", seam, NEAR_SEAM,
                    nearby, largestStep);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : RINGFALL_SOUNDS_DIR;
    const std::vector<Sound> sounds = {
        {"smash.wav", sfx::Smash, false},
        {"bounce.wav", sfx::Bounce, false},
        {"hit.wav", sfx::Hit, false},
        {"death.wav", sfx::Death, false},
        {"win.wav", sfx::Win, false},
        {"music.ogg", sfx::Music, true},
        {"fire_start.wav", sfx::FireStart, false},
        {"fire_warning.wav", sfx::FireWarning, false},
        {"coin.wav", sfx::Coin, false},
        {"perfect.wav", sfx::Perfect, false},
        {"impact.wav", sfx::Impact, false},
    };
    int failures = 0;
    for (const Sound& sound : sounds) {
        const std::vector<float> samples = sound.make();
        const std::string path = folder + "/" + sound.file;
        const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
        if (!(ogg ? sfx::WriteOgg(path, samples, sfx::SAMPLE_RATE, MUSIC_QUALITY)
                  : sfx::WriteWav(path, samples, sfx::SAMPLE_RATE))) {
            std::fprintf(stderr, "ringfall-sfx: cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        Report(sound, samples);
    }
    return failures == 0 ? 0 : 1;
}

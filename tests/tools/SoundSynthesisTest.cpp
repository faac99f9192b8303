#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisStream.h"
#include "tools/sfx/Dsp.h"
#include "tools/sfx/OggFile.h"
#include "tools/sfx/Sounds.h"

namespace {

// The committed sounds are this tool's output: running it again must write the same files, or
// a change to one sound would silently change every other.
TEST(SoundSynthesisTest, EverySoundAndItsEncodingAreTheSameOnEveryRun) {
    const std::vector<std::function<std::vector<float>()>> sounds = {
        sfx::Smash,     sfx::Bounce,      sfx::Hit,  sfx::Death,   sfx::Win,
        sfx::FireStart, sfx::FireWarning, sfx::Coin, sfx::Perfect, sfx::Impact,
    };
    for (size_t i = 0; i < sounds.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<float> first = sounds[i]();
        EXPECT_EQ(first, sounds[i]());
        EXPECT_EQ(first.front(), 0.0f);
        EXPECT_EQ(first.back(), 0.0f);
    }
    const std::vector<float> win = sfx::Win();
    const std::vector<std::uint8_t> encoded = sfx::EncodeOgg(win, sfx::SAMPLE_RATE, 0.4f);
    ASSERT_FALSE(encoded.empty());
    EXPECT_EQ(encoded, sfx::EncodeOgg(win, sfx::SAMPLE_RATE, 0.4f));
}

// The music: at least a minute long, a loop whose last sample runs into its first as smoothly
// as its neighbours run into each other, and what the committed music.ogg holds, so the file is
// this generator's output and can be made again. Vorbis keeps the shape of the wave to about
// 21 dB of signal to noise here (it spends its bits on what is heard); a file made by another
// version of the generator lines up with this one nowhere near that.
TEST(SoundSynthesisTest, TheMusicIsAMinuteOrMoreLoopsWithoutASeamAndIsTheShippedFile) {
    const std::vector<float> music = sfx::Music();
    const double seconds = static_cast<double>(music.size()) / sfx::SAMPLE_RATE;
    EXPECT_GE(seconds, 60.0);
    EXPECT_DOUBLE_EQ(seconds, sfx::MUSIC_BARS * 4 * 60.0 / sfx::MUSIC_BPM);

    float nearSeam = 0.0f;
    for (size_t i = 1; i < 100; ++i)
        nearSeam = std::max({nearSeam, std::fabs(music[i] - music[i - 1]),
                             std::fabs(music[music.size() - i] - music[music.size() - i - 1])});
    EXPECT_GT(nearSeam, 0.0f);
    EXPECT_LE(std::fabs(music.front() - music.back()), nearSeam);
    // The first time it plays it starts without a step.
    EXPECT_LT(std::fabs(music.front()), 0.01f);

    const auto shipped = engine::AudioClip::Load("Sounds/music.ogg");
    ASSERT_NE(shipped, nullptr);
    std::string problem;
    auto stream = engine::VorbisStream::Open(shipped->Encoded(), problem);
    ASSERT_NE(stream, nullptr) << problem;
    ASSERT_EQ(stream->Frames(), static_cast<std::int64_t>(music.size()));
    std::vector<std::int16_t> decoded(music.size());
    ASSERT_EQ(stream->Read(decoded.data(), static_cast<long>(decoded.size())), stream->Frames());
    // The loop starts on the zero crossing nearest its downbeat; where two are nearly as good,
    // the last bit of another processor's arithmetic may choose the other. Line the two up first.
    const long n = static_cast<long>(music.size());
    auto heard = [&](long i) { return decoded[static_cast<size_t>(((i % n) + n) % n)] / 32767.0; };
    long shift = 0;
    double best = -1e300;
    for (long k = -sfx::SAMPLE_RATE / 100; k <= sfx::SAMPLE_RATE / 100; ++k) {
        double match = 0.0;
        for (long i = 10 * sfx::SAMPLE_RATE; i < 10 * sfx::SAMPLE_RATE + sfx::SAMPLE_RATE / 10; ++i)
            match += music[static_cast<size_t>(i)] * heard(i + k);
        if (match > best) {
            best = match;
            shift = k;
        }
    }
    double signal = 0.0, noise = 0.0;
    for (long i = 0; i < n; ++i) {
        const double made = music[static_cast<size_t>(i)];
        signal += made * made;
        noise += (heard(i + shift) - made) * (heard(i + shift) - made);
    }
    EXPECT_GT(10.0 * std::log10(signal / noise), 12.0) << "assets/Sounds/music.ogg is not what ringfall-sfx makes";
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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

// The music: the same on every run, at least a minute long, and a loop whose last sample runs
// into its first as smoothly as its neighbours run into each other.
TEST(SoundSynthesisTest, TheMusicIsAMinuteOrMoreAndLoopsWithoutASeam) {
    const std::vector<float> music = sfx::Music();
    EXPECT_EQ(music, sfx::Music());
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
}

}  // namespace

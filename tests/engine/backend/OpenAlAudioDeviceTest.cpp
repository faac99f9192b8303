#include "engine/backend/sdl/OpenAlAudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "support/EnvGuard.h"

using namespace engine;
using testsupport::EnvGuard;

namespace {

constexpr int RATE = 44100;
constexpr float SILENT = 1e-3f;

std::shared_ptr<AudioClip> SteadyClip(float seconds, float level = 0.5f) {
    return std::make_shared<AudioClip>("steady", RATE, 1,
                                       std::vector<float>(static_cast<size_t>(seconds * RATE), level));
}

class OpenAlAudioDeviceTest : public ::testing::Test {
protected:
    OpenAlAudioDevice device{OpenAlAudioDevice::Output::None, RATE};

    // Pulls seconds of the mix in callback-sized blocks; returns the loudest channel per frame.
    std::vector<float> Render(float seconds) {
        const int frames = static_cast<int>(seconds * RATE);
        std::vector<float> stereo(static_cast<size_t>(frames) * 2);
        for (int at = 0; at < frames; at += 512)
            device.RenderForTest(stereo.data() + 2 * at, std::min(512, frames - at));
        std::vector<float> level(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            level[static_cast<size_t>(i)] = std::max(std::fabs(stereo[2 * i]), std::fabs(stereo[2 * i + 1]));
        return level;
    }

    static int Sounding(const std::vector<float>& level) {
        return static_cast<int>(std::count_if(level.begin(), level.end(), [](float v) { return v > SILENT; }));
    }
};

}  // namespace

TEST_F(OpenAlAudioDeviceTest, PitchChangesHowLongAClipSounds) {
    ASSERT_TRUE(device.HasMixer());
    ASSERT_EQ(device.SampleRate(), RATE);
    const auto clip = SteadyClip(0.5f);
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(pitch);
        const int id = device.CreateVoice();
        device.SetPitch(id, pitch);
        device.Play(id, *clip);
        const int sounding = Sounding(Render(1.5f));
        const int expected = static_cast<int>(0.5f / pitch * RATE);
        EXPECT_NEAR(sounding, expected, expected / 100);
        device.DestroyVoice(id);
    }
}

TEST_F(OpenAlAudioDeviceTest, LoopingVoiceSoundsThroughout) {
    const auto clip = SteadyClip(0.1f);
    const int id = device.CreateVoice();
    device.SetLoop(id, true);
    device.SetPitch(id, 2.0f);
    device.Play(id, *clip);
    const auto level = Render(0.5f);
    EXPECT_EQ(Sounding(level), static_cast<int>(level.size()));
}

TEST_F(OpenAlAudioDeviceTest, PauseResumeAndStopGateTheSound) {
    const auto clip = SteadyClip(0.2f);
    const int id = device.CreateVoice();
    device.Play(id, *clip);
    int sounding = Sounding(Render(0.05f));
    device.Pause(id);
    EXPECT_EQ(Sounding(Render(0.2f)), 0);
    device.Resume(id);
    sounding += Sounding(Render(0.5f));
    EXPECT_NEAR(sounding, 0.2f * RATE, 0.2f * RATE / 100);

    device.Play(id, *clip);
    EXPECT_GT(Sounding(Render(0.05f)), 0);
    device.Stop(id);
    EXPECT_EQ(Sounding(Render(0.2f)), 0);

    device.Play(id, *clip);
    device.PauseAll();
    EXPECT_EQ(Sounding(Render(0.1f)), 0);
    device.ResumeAll();
    EXPECT_GT(Sounding(Render(0.05f)), 0);
}

TEST_F(OpenAlAudioDeviceTest, VoiceAndMasterVolumeScaleTheMix) {
    const auto clip = SteadyClip(1.0f);
    const int id = device.CreateVoice();
    device.Play(id, *clip);
    const float full = Render(0.1f).back();
    ASSERT_GT(full, 0.1f);

    device.SetVolume(id, 0.5f);
    EXPECT_NEAR(Render(0.1f).back() / full, 0.5f, 0.02f);
    device.SetMasterVolume(0.5f);
    EXPECT_NEAR(Render(0.1f).back() / full, 0.25f, 0.02f);
    device.SetMasterVolume(0.0f);
    Render(0.05f);  // the mixer glides gain changes over a few hundred samples
    EXPECT_EQ(Sounding(Render(0.1f)), 0);
}

TEST_F(OpenAlAudioDeviceTest, ClipDataIsCachedWhileHeldAndFreedOnceReleasedAndSilent) {
    auto clip = SteadyClip(0.25f);
    const int first = device.CreateVoice();
    const int second = device.CreateVoice();
    device.Play(first, *clip);
    device.Play(second, *clip);
    EXPECT_EQ(device.CachedClipCount(), 1);

    clip.reset();
    device.Update(0.1f);
    EXPECT_EQ(device.CachedClipCount(), 1);  // still playing: OpenAL holds the data
    device.Update(0.2f);
    EXPECT_EQ(device.CachedClipCount(), 0);

    // A clip no shared_ptr owns still plays; its data lives with the voice.
    AudioClip local("local", RATE, 1, std::vector<float>(RATE / 10, 0.5f));
    device.Play(first, local);
    EXPECT_EQ(device.CachedClipCount(), 0);
    EXPECT_GT(Sounding(Render(0.2f)), 0);
}

TEST(OpenAlAudioDeviceNoSound, NoSoundDeviceWarnsOnceAndPlaysByTheClock) {
    EnvGuard driver("SDL_AUDIODRIVER", "ringfall-no-such-driver");
    LogCapture log;
    OpenAlAudioDevice device(OpenAlAudioDevice::Output::Sdl);
    EXPECT_FALSE(device.HasOutput());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text.rfind("Audio: no sound device (", 0), 0u) << log.Lines()[0].text;

    const auto clip = SteadyClip(0.25f);
    const int id = device.CreateVoice();
    device.Play(id, *clip);
    device.Update(0.125f);
    EXPECT_TRUE(device.IsPlaying(id));
    device.Update(0.125f);
    EXPECT_FALSE(device.IsPlaying(id));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(OpenAlAudioDeviceNoSound, DummyDriverPlaysWithoutWarnings) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    {
        OpenAlAudioDevice device(OpenAlAudioDevice::Output::Sdl);
        EXPECT_TRUE(device.HasOutput());
        const auto clip = SteadyClip(0.25f);
        const int id = device.CreateVoice();
        device.Play(id, *clip);
        device.Update(0.1f);
        EXPECT_TRUE(device.IsPlaying(id));
    }
    EXPECT_EQ(log.Lines().size(), 0u);
}

// The game's device looks for the sound card on a worker thread; what is asked for meanwhile
// must be in the mix once the output is open, and nothing may be logged before the outcome.
TEST(OpenAlAudioDeviceBackground, ClipRequestedBeforeTheOutputOpensIsHeard) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    {
        OpenAlAudioDevice device(OpenAlAudioDevice::Output::SdlInBackground, RATE);
        EXPECT_TRUE(device.HasMixer());
        const auto clip = SteadyClip(2.0f);
        const int id = device.CreateVoice();
        device.Play(id, *clip);
        device.Update(0.01f);
        device.WaitForOutput();
        EXPECT_TRUE(device.HasOutput());
        EXPECT_EQ(device.SampleRate(), RATE);
        EXPECT_TRUE(device.IsPlaying(id));
        std::vector<float> stereo(static_cast<size_t>(RATE / 10) * 2);
        device.RenderForTest(stereo.data(), RATE / 10);
        EXPECT_GT(*std::max_element(stereo.begin(), stereo.end()), 0.25f);
    }
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(OpenAlAudioDeviceBackground, NoSoundDeviceWarnsOnceWhenTheOpenEnds) {
    EnvGuard driver("SDL_AUDIODRIVER", "ringfall-no-such-driver");
    LogCapture log;
    OpenAlAudioDevice device(OpenAlAudioDevice::Output::SdlInBackground, RATE);
    const auto clip = SteadyClip(0.25f);
    const int id = device.CreateVoice();
    device.Play(id, *clip);
    device.WaitForOutput();
    EXPECT_FALSE(device.HasOutput());
    EXPECT_FALSE(device.HasMixer());  // nothing would ever pull its mix
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text.rfind("Audio: no sound device (", 0), 0u) << log.Lines()[0].text;
    device.Update(0.125f);
    EXPECT_TRUE(device.IsPlaying(id));
    device.Update(0.125f);
    EXPECT_FALSE(device.IsPlaying(id));
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A pause while the output is still being opened holds it once it opens.
TEST(OpenAlAudioDeviceBackground, PauseBeforeTheOutputOpensHoldsTheMix) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    OpenAlAudioDevice device(OpenAlAudioDevice::Output::SdlInBackground, RATE);
    const auto clip = SteadyClip(1.0f);
    const int id = device.CreateVoice();
    device.Play(id, *clip);
    device.PauseAll();
    device.WaitForOutput();
    ASSERT_TRUE(device.HasOutput());
    std::vector<float> stereo(static_cast<size_t>(RATE / 10) * 2, 1.0f);
    device.RenderForTest(stereo.data(), RATE / 10);
    EXPECT_EQ(*std::max_element(stereo.begin(), stereo.end()), 0.0f);
    device.ResumeAll();
    device.RenderForTest(stereo.data(), RATE / 10);
    EXPECT_GT(*std::max_element(stereo.begin(), stereo.end()), 0.25f);
}

// Until the output opens the mixer has no voices; each voice must then start as the clock has it.
TEST(OpenAlAudioDeviceBackground, VoicesAskedForBeforeTheOutputOpensStartAsTheClockHasThem) {
    enum class Then { Nothing, Pause, Stop, Mute, Destroy };
    struct Case {
        const char* what;
        bool sharedClip;
        Then then;
        bool heard;
    };
    const Case cases[] = {
        {"a shared clip", true, Then::Nothing, true}, {"a clip nobody shares", false, Then::Nothing, true},
        {"paused", true, Then::Pause, false},         {"stopped", true, Then::Stop, false},
        {"muted", true, Then::Mute, false},           {"destroyed", true, Then::Destroy, false},
    };
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    for (const Case& c : cases) {
        LogCapture log;
        OpenAlAudioDevice device(OpenAlAudioDevice::Output::SdlInBackground, RATE);
        std::optional<AudioClip> local;
        std::shared_ptr<AudioClip> shared;
        const int id = device.CreateVoice();
        if (c.sharedClip) {
            shared = SteadyClip(1.0f);
            device.Play(id, *shared);
        } else {
            local.emplace("local", RATE, 1, std::vector<float>(RATE, 0.5f));
            device.Play(id, *local);
            local.reset();  // the voice must not depend on the caller's copy
        }
        if (c.then == Then::Pause) device.Pause(id);
        if (c.then == Then::Stop) device.Stop(id);
        if (c.then == Then::Mute) device.SetVolume(id, 0.0f);
        if (c.then == Then::Destroy) device.DestroyVoice(id);
        device.WaitForOutput();
        ASSERT_TRUE(device.HasOutput()) << c.what;
        std::vector<float> stereo(static_cast<size_t>(RATE / 10) * 2, 1.0f);
        device.RenderForTest(stereo.data(), RATE / 10);
        const float loudest = *std::max_element(stereo.begin(), stereo.end());
        if (c.heard)
            EXPECT_GT(loudest, 0.25f) << c.what;
        else
            EXPECT_LT(loudest, SILENT) << c.what;
        EXPECT_TRUE(log.Lines().empty()) << c.what;
    }
}

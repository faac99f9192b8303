/*
 * Tests AudioSource through the headless device, where playback is a matter of elapsed time and
 * nothing is heard. The fixture joins a Runtime and an AudioSystem; a test makes a source, gives
 * it a clip, calls Play, and moves time on by running frames. What is checked is whether the
 * source still plays, or where it stands, after a known time. The last test does without the
 * fixture, because there the audio system must go before the source does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// At 1000 samples a second one second is 1000 frames. The samples are all zero because the tests
// look at the clip's length and not at its sound.
std::shared_ptr<AudioClip> SilentClip(float seconds) {
    const int rate = 1000;
    return std::make_shared<AudioClip>("tone", rate, 1,
                                       std::vector<std::int16_t>(static_cast<size_t>(seconds * rate), 0));
}

// The members are destroyed in reverse order, audio before runtime, so the destructor unloads the
// objects first, while the audio system their sources use still exists.
class AudioSourceTest : public ::testing::Test {
protected:
    Runtime runtime;
    AudioSystem audio{HeadlessAudioDevice::Create()};
    AudioSourceTest() { runtime.AddSystem(&audio, SystemOrder::Audio); }
    ~AudioSourceTest() override { runtime.UnloadAll(); }

    // Play on awake is turned off so that a source made here starts only when the test calls Play.
    AudioSource* MakeSource() {
        AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        return source;
    }
    void Run(float seconds, float dt = 0.05f) {
        // The slack stops rounding in the repeated sum from adding a frame: 0.5 s in steps of 0.05
        // is meant to be 10 frames, even if the sum comes out a hair below 0.5.
        for (float t = 0; t < seconds - 1e-4f; t += dt) runtime.Frame(dt);
    }
};

// At pitch 2 the one-second clip lasts half a second, so it plays at 0.4 and has ended by 0.6. The
// looping case is looked at in its fourth pass.
TEST_F(AudioSourceTest, PlayingFollowsClipLengthAndPitchByTheClock) {
    struct Case {
        float pitch;
        bool loop;
        float after;
        bool playing;
    };
    const Case cases[] = {{1.0f, false, 0.9f, true},
                          {1.0f, false, 1.1f, false},
                          {2.0f, false, 0.4f, true},
                          {2.0f, false, 0.6f, false},
                          {1.0f, true, 3.3f, true}};
    for (const Case& c : cases) {
        AudioSource* source = MakeSource();
        source->SetClip(SilentClip(1.0f));
        source->SetPitch(c.pitch);
        source->SetLoop(c.loop);
        source->Play();
        Run(c.after);
        EXPECT_EQ(source->isPlaying(), c.playing) << "pitch " << c.pitch << " loop " << c.loop << " after " << c.after;
        Object::Destroy(source->gameObject());
        // A frame of zero length lets the runtime run once after the Destroy without moving the
        // clock.
        runtime.Frame(0.0);
    }
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndUnPauseGoesOn) {
    AudioSource* source = MakeSource();
    source->SetClip(SilentClip(1.0f));
    source->Play();
    Run(0.5f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Twice the clip's length, so a position that still moved would have run out. The tolerance of
    // 0.06 allows for one 0.05 frame. After UnPause half a second is left, less than the 0.6 run
    // next.
    Run(2.0f);
    EXPECT_NEAR(source->time(), 0.5f, 0.06f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Run(0.6f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SettingsMadeBeforeTheFirstPlayReachTheVoice) {
    AudioSource* source = MakeSource();
    source->SetVolume(0.25f);
    source->SetLoop(true);
    source->SetClip(SilentClip(0.2f));
    source->Play();
    // Five times the clip's length: the source can still be playing only if the loop set before
    // Play took hold. Muting afterwards must leave the volume it reports alone.
    Run(1.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    source->SetMute(true);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOneAndPlayOnAwakePlaysWhenEnabled) {
    AudioSource* source = MakeSource();
    source->SetClip(SilentClip(1.0f));
    source->Play();
    source->SetClip(SilentClip(1.0f));
    EXPECT_FALSE(source->isPlaying());

    GameObject* object = GameObject::Create("Music");
    // Made inactive before the source is added, so the clip can be set before the source is first
    // enabled; activating the object is then what starts it.
    object->SetActive(false);
    AudioSource* music = object->AddComponent<AudioSource>();
    music->SetClip(SilentClip(1.0f));
    object->SetActive(true);
    EXPECT_TRUE(music->isPlaying());
    object->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioSourceTest, ApplicationPauseFreezesTheMix) {
    AudioSource* source = MakeSource();
    source->SetClip(SilentClip(1.0f));
    source->Play();
    runtime.SetApplicationPaused(true);
    // Longer than the clip, so it would have ended if paused time counted. Only the 0.5 s after
    // the pause is used up.
    Run(2.0f);
    runtime.SetApplicationPaused(false);
    Run(0.5f);
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioSourceWithoutSystemTest, PlaysNothingWithOneWarningAndOutlivesItsSystem) {
    Runtime runtime;
    AudioSource* source = nullptr;
    {
        // The inner scope ends the system while the source lives on. It isn't added to the
        // runtime, and no frames are run here.
        AudioSystem audio(HeadlessAudioDevice::Create());
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(SilentClip(1.0f));
        source->Play();
        EXPECT_TRUE(source->isPlaying());
    }
    // The system went first: the source must not touch its voice any more.
    EXPECT_FALSE(source->isPlaying());
    LogCapture log;
    source->Play();
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // Two calls to Play, at most one warning: a missing system must not fill the log each time a
    // sound is asked for.
    EXPECT_LE(log.Count(LogLevel::Warning), 1);
    runtime.UnloadAll();
}

}  // namespace

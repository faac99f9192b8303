/*
 * Tests the voice clock through HeadlessAudioDevice, counting frames instead of listening. A voice
 * is created, given a clip and moved on by Update, and its state and position are read back by id.
 * Since the step is 1/64 s and the clip one second, a full pass at pitch 1 is 64 updates, and the
 * expected counts below follow from that. Pausing one voice, pausing the whole device and stopping
 * are separate states, and the tests check that none is mistaken for another.
 */
#include "engine/audio/ClockVoices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/backend/headless/HeadlessAudioDevice.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Steps of 1/64 s and a clip of exactly one second keep every position exact.
constexpr float FRAME_SEC = 1.0f / 64.0f;

// The clip has 1000 frames at 1000 a second, exactly one second. The device is new for each test,
// so no voice or setting carries over.
class ClockVoicesTest : public ::testing::Test {
protected:
    HeadlessAudioDevice device;
    AudioClip oneSecond{"one", 1000, 1, std::vector<std::int16_t>(1000, 100)};

    // Frames until the voice stops, or -1 if it still plays after maxFrames.
    int FramesUntilStopped(int id, int maxFrames) {
        // Updates before it looks, so the result is the number of updates used, the one that ended
        // the voice included. A paused voice also counts as stopped here.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            device.Update(FRAME_SEC);
            if (!device.IsPlaying(id)) return frame;
        }
        return -1;
    }
};

}  // namespace

// The count is 64 divided by the pitch: 32 at double speed, 128 at half. These pitches are powers
// of two, so the positions stay exact and the counts need no tolerance. A voice that has run out
// is back at position 0.
TEST_F(ClockVoicesTest, NonLoopingVoiceStopsAfterLengthOverPitch) {
    struct Case {
        float pitch;
        int frames;
    };
    for (const Case c : {Case{1.0f, 64}, Case{2.0f, 32}, Case{0.5f, 128}, Case{4.0f, 16}}) {
        SCOPED_TRACE(c.pitch);
        const int id = device.CreateVoice();
        device.SetPitch(id, c.pitch);
        device.Play(id, oneSecond);
        EXPECT_TRUE(device.IsPlaying(id));
        EXPECT_EQ(FramesUntilStopped(id, 1000), c.frames);
        EXPECT_FLOAT_EQ(device.TimeSec(id), 0.0f);
    }
}

TEST_F(ClockVoicesTest, LoopingVoiceWrapsAndKeepsPlaying) {
    const int id = device.CreateVoice();
    device.SetLoop(id, true);
    device.Play(id, oneSecond);
    // 100 steps are one full pass and 36 more, so the voice stands at 36/64. With the loop turned
    // off, 64 - 36 = 28 steps remain.
    for (int i = 0; i < 100; ++i) device.Update(FRAME_SEC);
    EXPECT_TRUE(device.IsPlaying(id));
    EXPECT_FLOAT_EQ(device.TimeSec(id), 36.0f / 64.0f);

    // Turning the loop off lets it run out at the end of the current pass.
    device.SetLoop(id, false);
    EXPECT_EQ(FramesUntilStopped(id, 1000), 28);
}

TEST_F(ClockVoicesTest, PauseFreezesAndResumeContinues) {
    const int id = device.CreateVoice();
    device.Play(id, oneSecond);
    for (int i = 0; i < 16; ++i) device.Update(FRAME_SEC);
    device.Pause(id);
    // Nearly eight seconds, far more than the clip, yet the position stays at 16/64 = 0.25. After
    // Resume the other 48 steps are still to play.
    for (int i = 0; i < 500; ++i) device.Update(FRAME_SEC);
    EXPECT_FALSE(device.IsPlaying(id));
    EXPECT_TRUE(device.IsPaused(id));
    EXPECT_FLOAT_EQ(device.TimeSec(id), 0.25f);

    device.Resume(id);
    EXPECT_TRUE(device.IsPlaying(id));
    EXPECT_EQ(FramesUntilStopped(id, 1000), 48);
}

TEST_F(ClockVoicesTest, StopRewindsAndResumeDoesNotRestart) {
    const int id = device.CreateVoice();
    device.Play(id, oneSecond);
    for (int i = 0; i < 10; ++i) device.Update(FRAME_SEC);
    device.Stop(id);
    EXPECT_FALSE(device.IsPlaying(id));
    EXPECT_FALSE(device.IsPaused(id));
    EXPECT_FLOAT_EQ(device.TimeSec(id), 0.0f);
    // A stopped voice isn't a paused one: Resume must not start it, and Pause must not mark it as
    // paused, or a later Resume could bring it back.
    device.Resume(id);
    device.Pause(id);
    EXPECT_FALSE(device.IsPlaying(id));
    EXPECT_FALSE(device.IsPaused(id));

    // Play again starts from the beginning, also over a clip still playing.
    device.Play(id, oneSecond);
    for (int i = 0; i < 40; ++i) device.Update(FRAME_SEC);
    device.Play(id, oneSecond);
    EXPECT_FLOAT_EQ(device.TimeSec(id), 0.0f);
    // The full 64 and not the 24 left over from the first Play, so the second one did start again.
    EXPECT_EQ(FramesUntilStopped(id, 1000), 64);
}

TEST_F(ClockVoicesTest, PauseAllFreezesEveryVoiceAndKeepsTheirOwnPause) {
    const int running = device.CreateVoice();
    const int paused = device.CreateVoice();
    device.Play(running, oneSecond);
    device.Play(paused, oneSecond);
    device.Pause(paused);
    device.PauseAll();
    for (int i = 0; i < 500; ++i) device.Update(FRAME_SEC);
    // A voice held by PauseAll still reports that it is playing, because the freeze belongs to the
    // device and not to the voice. That is how ResumeAll can leave alone a voice that was paused
    // by itself.
    EXPECT_TRUE(device.IsPlaying(running));
    EXPECT_FLOAT_EQ(device.TimeSec(running), 0.0f);

    device.ResumeAll();
    EXPECT_TRUE(device.IsPaused(paused));
    EXPECT_EQ(FramesUntilStopped(running, 1000), 64);
}

// The same input goes to both settings, whose ranges differ: 1.5 is cut to 1 as a volume but kept
// as a pitch, and 100 stops at MAX_PITCH. NaN falls back to 1 for both, since it would otherwise
// spread into the position.
TEST_F(ClockVoicesTest, SettingsAreClampedToWhatTheMixerCanPlay) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int id = device.CreateVoice();
    struct Case {
        float in, volume, pitch;
    };
    for (const Case c : {Case{1.5f, 1.0f, 1.5f}, Case{-1.0f, 0.0f, 0.0f}, Case{100.0f, 1.0f, AudioDevice::MAX_PITCH},
                         Case{nan, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.in);
        device.SetVolume(id, c.in);
        device.SetPitch(id, c.in);
        EXPECT_FLOAT_EQ(device.Volume(id), c.volume);
        EXPECT_FLOAT_EQ(device.Pitch(id), c.pitch);
    }
    // A pitch clamped to 0 holds the voice where it is rather than ending or reversing it.
    device.SetPitch(id, -1.0f);
    device.Play(id, oneSecond);
    // Here -1 is the wanted answer: after 200 frames, over three times the clip's length, the
    // voice hasn't ended.
    EXPECT_EQ(FramesUntilStopped(id, 200), -1);
    EXPECT_FLOAT_EQ(device.TimeSec(id), 0.0f);
}

TEST_F(ClockVoicesTest, OddInputsAreSafe) {
    LogCapture log;
    const int id = device.CreateVoice();

    AudioClip empty("empty", 44100, 1, std::vector<std::int16_t>{});
    // The loop is on because a clip without frames has no length to wrap around; Play must leave
    // the voice stopped instead.
    device.SetLoop(id, true);
    device.Play(id, empty);
    EXPECT_FALSE(device.IsPlaying(id));

    device.Play(id, oneSecond);
    // None of these steps may move the clock. One NaN or infinity added to the position would stay
    // in it for later updates.
    for (float dt : {-1.0f, 0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        device.Update(dt);
    EXPECT_FLOAT_EQ(device.TimeSec(id), 0.0f);
    EXPECT_EQ(log.Lines().size(), 0u);

    // A destroyed voice's id is never handed out again, and using it only warns.
    device.DestroyVoice(id);
    EXPECT_NE(device.CreateVoice(), id);
    EXPECT_FALSE(device.IsPlaying(id));
    device.Play(id, oneSecond);
    // Compares the whole list in call order, so each use of the dead id gives one warning, and
    // destroying the voice and creating the next give none.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Audio: IsPlaying on unknown voice " + std::to_string(id),
                                        "Audio: Play on unknown voice " + std::to_string(id)}));
}

/*
 * Drives the audio device without listening to anything: clips are played on voices, the mix is
 * pulled through RenderForTest, and its samples are counted or compared. Rendering moves the
 * sound, while Update moves the device's clock and does the per-frame work such as refilling
 * streams, so tests call one or both depending on what they check. The device is built with no
 * output, with SDL opened at once, or with SDL opened in the background; the last needs
 * WaitForOutput before HasOutput means anything. Where no sound card is found there is no mix to
 * inspect, and IsPlaying after Update is checked instead.
 */
#include "engine/backend/sdl/OpenAlAudioDevice.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisStream.h"
#include "engine/core/Log.h"
#include "support/AllocationCounter.h"
#include "support/EnvGuard.h"

using namespace engine;
using testsupport::EnvGuard;

namespace {

constexpr int RATE = 44100;
// A sample at or below this counts as silence. It sits far under the 0.5 level of the test clips,
// so small mixer residue does not count as sound.
constexpr float SILENT = 1e-3f;

// Makes a mono clip of one constant level. A wave would cross zero and have quiet frames inside
// it, whereas here every frame of the clip is loud, so the number of loud frames in the mix
// measures how long it sounded: 0.5 s gives 22050 samples. It is shared because the device caches
// the data of clips that a shared_ptr owns.
std::shared_ptr<AudioClip> SteadyClip(float seconds, float level = 0.5f) {
    return std::make_shared<AudioClip>("steady", RATE, 1,
                                       std::vector<float>(static_cast<size_t>(seconds * RATE), level));
}

// Gives each test its own device with a mixer but no output, so nothing but Render pulls the mix
// and the results do not depend on real time.
class OpenAlAudioDeviceTest : public ::testing::Test {
protected:
    OpenAlAudioDevice device{OpenAlAudioDevice::Output::None, RATE};

    // Pulls seconds of the mix in callback-sized blocks; returns the loudest channel per frame.
    std::vector<float> Render(float seconds) {
        const int frames = static_cast<int>(seconds * RATE);
        std::vector<float> stereo(static_cast<size_t>(frames) * 2);
        // The last block is cut to what is left: 1.5 s is 66150 frames, that is 129 blocks of 512
        // and one of 102. The pointer moves by two floats a frame because the stereo samples are
        // interleaved.
        for (int at = 0; at < frames; at += 512)
            device.RenderForTest(stereo.data() + 2 * at, std::min(512, frames - at));
        std::vector<float> level(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            level[static_cast<size_t>(i)] = std::max(std::fabs(stereo[2 * i]), std::fabs(stereo[2 * i + 1]));
        return level;
    }

    static int Sounding(const std::vector<float>& level) {
        // Counts loud frames wherever they are; they need not be in one run, so a gap lowers the
        // count but does not show its place.
        return static_cast<int>(std::count_if(level.begin(), level.end(), [](float v) { return v > SILENT; }));
    }
};

}  // namespace

TEST_F(OpenAlAudioDeviceTest, PitchChangesHowLongAClipSounds) {
    ASSERT_TRUE(device.HasMixer());
    ASSERT_EQ(device.SampleRate(), RATE);
    const auto clip = SteadyClip(0.5f);
    // At pitch 1, 2 and 0.5 the 22050 samples should last 22050, 11025 and 44100 frames. The
    // slowest takes 1 s, so the 1.5 s rendered below holds each of them to its end.
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(pitch);
        const int id = device.CreateVoice();
        device.SetPitch(id, pitch);
        device.Play(id, *clip);
        const int sounding = Sounding(Render(1.5f));
        const int expected = static_cast<int>(0.5f / pitch * RATE);
        // One percent of slack, for instance 110 frames at pitch 2, leaves room for the mixer's
        // ramps and resampling at the edges.
        EXPECT_NEAR(sounding, expected, expected / 100);
        // Removes the voice before the next pitch, so each count comes from one voice.
        device.DestroyVoice(id);
    }
}

TEST_F(OpenAlAudioDeviceTest, LoopingVoiceSoundsThroughout) {
    const auto clip = SteadyClip(0.1f);
    const int id = device.CreateVoice();
    device.SetLoop(id, true);
    // At double pitch the 0.1 s clip lasts 0.05 s, so half a second passes its end about ten
    // times. A single quiet frame at a seam fails the test.
    device.SetPitch(id, 2.0f);
    device.Play(id, *clip);
    const auto level = Render(0.5f);
    EXPECT_EQ(Sounding(level), static_cast<int>(level.size()));
}

TEST_F(OpenAlAudioDeviceTest, PauseResumeAndStopGateTheSound) {
    const auto clip = SteadyClip(0.2f);
    const int id = device.CreateVoice();
    device.Play(id, *clip);
    // About 2205 of the clip's 8820 frames are used up here. The rest must come after Resume, so
    // the two counts add up to the whole clip only if the pause neither skipped nor repeated a
    // part.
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

    // Playing again after Stop starts the clip anew. PauseAll comes before any render, so the
    // silence below also shows that the start itself is held.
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
    // Takes the last frame of the 4410 rendered, when any glide of the gain has ended. The later
    // levels are divided by it, so the test does not depend on how the mixer scales a mono clip
    // into two channels.
    const float full = Render(0.1f).back();
    ASSERT_GT(full, 0.1f);

    device.SetVolume(id, 0.5f);
    EXPECT_NEAR(Render(0.1f).back() / full, 0.5f, 0.02f);
    device.SetMasterVolume(0.5f);
    // The voice's 0.5 still applies, so the master's 0.5 makes 0.25 of the full level. All renders
    // together take 0.45 s of the 1 s clip, which means a drop cannot come from the clip ending.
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
    // The second voice must share the data already cached for the first, so the count stays at
    // one.
    device.Play(second, *clip);
    EXPECT_EQ(device.CachedClipCount(), 1);

    // Drops the last owner while both voices are still playing; from here the cache alone decides
    // how long the data stays.
    clip.reset();
    device.Update(0.1f);
    EXPECT_EQ(device.CachedClipCount(), 1);  // still playing: OpenAL holds the data
    // The clock is now at 0.3 s, past the clip's 0.25 s, so both voices have ended and the data
    // can go. No mix is rendered up to here; Update alone brings this about.
    device.Update(0.2f);
    EXPECT_EQ(device.CachedClipCount(), 0);

    // A clip no shared_ptr owns still plays; its data lives with the voice.
    AudioClip local("local", RATE, 1, std::vector<float>(RATE / 10, 0.5f));
    device.Play(first, local);
    EXPECT_EQ(device.CachedClipCount(), 0);
    EXPECT_GT(Sounding(Render(0.2f)), 0);
}

// The music is decoded as it plays. Looping through its end, it must sound exactly as the same
// samples held whole do; and a frame so long that the queue runs dry only leaves a gap.
TEST_F(OpenAlAudioDeviceTest, AStreamedClipSoundsAsTheSameClipHeldWholeThroughItsLoop) {
    const auto streamed = AudioClip::Load("Sounds/music.ogg");
    ASSERT_NE(streamed, nullptr);
    ASSERT_NE(streamed->Encoded(), nullptr);
    std::string problem;
    auto decoder = VorbisStream::Open(streamed->Encoded(), problem);
    ASSERT_NE(decoder, nullptr) << problem;
    // One 16-bit sample per frame, as the music is mono. The whole clip is made from the same
    // decoder's output, so a difference found later comes from streaming and not from decoding.
    std::vector<std::int16_t> pcm(static_cast<size_t>(decoder->Frames()));
    ASSERT_EQ(decoder->Read(pcm.data(), decoder->Frames()), decoder->Frames());
    const auto whole = std::make_shared<AudioClip>("whole", streamed->SampleRate(), 1, std::move(pcm));
    ASSERT_EQ(streamed->SampleRate(), RATE);

    // Each on a fresh mixer, rendered in callback-sized blocks with a frame after each; counts
    // the allocations of the frames and blocks from 10 s on, through the loop's end, once all is warm.
    long warmAllocations = -1;
    // Plays the clip looped from its start to one second past its end and returns the left
    // channel. With starve set, the first updates are left out so that nothing refills the
    // stream's queue.
    auto play = [&](const AudioClip& clip, bool starve) {
        OpenAlAudioDevice mixer(OpenAlAudioDevice::Output::None, RATE);
        const int id = mixer.CreateVoice();
        mixer.SetLoop(id, true);
        mixer.Play(id, clip);
        constexpr int BLOCK = 1024;
        const int frames = static_cast<int>((clip.LengthSec() + 1.0f) * RATE);
        std::vector<float> stereo(2 * BLOCK), left;
        // Reserved in advance because push_back would otherwise allocate inside the measured
        // stretch and be counted against the device.
        left.reserve(static_cast<size_t>(frames));
        long before = 0;
        for (int at = 0; at < frames; at += BLOCK) {
            // Integer division makes each of these two conditions true for one block: 441000 /
            // 1024 is 430, so counting begins before block 430, just under 10 s. It ends before
            // the last full block, while the pushed samples still fit in what was reserved.
            if (at / BLOCK == 10 * RATE / BLOCK) before = testsupport::AllocationCount();
            if (at / BLOCK == frames / BLOCK - 1) warmAllocations = testsupport::AllocationCount() - before;
            mixer.RenderForTest(stereo.data(), BLOCK);
            for (int i = 0; i < BLOCK; ++i) left.push_back(stereo[2 * static_cast<size_t>(i)]);
            // Starving: no frame runs for the first two seconds.
            if (!starve || at > 2 * RATE) mixer.Update(static_cast<float>(BLOCK) / RATE);
        }
        return left;
    };
    const std::vector<float> expected = play(*whole, false);
    const std::vector<float> heard = play(*streamed, false);
    // Each call of play overwrites the count, so this reads the streamed run and must stand before
    // the starved one. The starting value of -1 would fail here if the measurement had not been
    // reached.
    EXPECT_EQ(warmAllocations, 0);
    ASSERT_EQ(heard.size(), expected.size());
    float largest = 0.0f;
    for (size_t i = 0; i < heard.size(); ++i) largest = std::max(largest, std::fabs(heard[i] - expected[i]));
    EXPECT_LT(largest, 1e-4f);

    const std::vector<float> starved = play(*streamed, true);
    const auto sounding = [&](size_t from, size_t to) {
        return std::count_if(starved.begin() + static_cast<long>(from), starved.begin() + static_cast<long>(to),
                             [](float v) { return std::fabs(v) > SILENT; });
    };
    EXPECT_GT(sounding(0, RATE / 2), 0);                // the queued pieces play
    EXPECT_EQ(sounding(3 * RATE / 2, 2 * RATE), 0);     // then the queue has run dry
    EXPECT_GT(sounding(3 * RATE, 4 * RATE), RATE / 2);  // and frames start it again
}

// The same Ogg pages and headers, with every audio packet marked as not audio: each page is
// whole and its checksum right, but the stream decodes to nothing.
std::vector<std::uint8_t> UndecodableCopy(const std::vector<std::uint8_t>& ogg) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* in = ogg_sync_buffer(&sync, static_cast<long>(ogg.size()));
    std::memcpy(in, ogg.data(), ogg.size());
    ogg_sync_wrote(&sync, static_cast<long>(ogg.size()));
    // Zeroed so that flushing and clearing them at the end does nothing if the input held no page.
    ogg_stream_state from{}, to{};
    std::vector<std::uint8_t> out;
    // Copies the page at once, since its header and body point into the stream's own memory, which
    // later calls reuse.
    const auto emit = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_page page;
    ogg_packet packet;
    bool started = false;
    int packets = 0;
    // All input was handed over above, so any result but 1 means there is no further page to take
    // and ends the loop.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // The serial number is known only from the first page. The output stream takes the same
        // one, so the pages still belong to one logical stream.
        if (!started) {
            ogg_stream_init(&from, ogg_page_serialno(&page));
            ogg_stream_init(&to, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&from, &page);
        while (ogg_stream_packetout(&from, &packet) == 1) {
            // Works on a copy, as the packet points into libogg's buffer. The rest of the packet,
            // including its granule position and end mark, is kept, and ogg_stream_packetin copies
            // the bytes, so this vector may go after the call.
            std::vector<unsigned char> data(packet.packet, packet.packet + packet.bytes);
            // A Vorbis stream opens with three header packets, which stay as they are. In later
            // ones the lowest bit of the first byte is set, for example 0x04 becomes 0x05, and a
            // decoder refuses the packet as audio.
            if (packets >= 3 && !data.empty()) data[0] |= 1;  // a header's mark: no audio packet
            ogg_packet copy = packet;
            copy.packet = data.data();
            ogg_stream_packetin(&to, &copy);
            // Vorbis wants audio to begin on a fresh page, so the page is closed right after the
            // third header. Reusing page is fine because ogg_stream_pagein has already copied its
            // content.
            if (++packets == 3)
                while (ogg_stream_flush(&to, &page)) emit(page);
        }
        while (ogg_stream_pageout(&to, &page)) emit(page);
    }
    while (ogg_stream_flush(&to, &page)) emit(page);
    ogg_stream_clear(&from);
    ogg_stream_clear(&to);
    ogg_sync_clear(&sync);
    return out;
}

// A loop that rewinds whenever the stream ends would make no progress here, so a failure would
// show as Play or Update not returning.
TEST_F(OpenAlAudioDeviceTest, ALoopingStreamThatDecodesToNothingStopsInsteadOfRewindingForever) {
    const auto music = AudioClip::Load("Sounds/music.ogg");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->Encoded(), nullptr);
    const auto clip = AudioClip::FromOggBytes(UndecodableCopy(*music->Encoded()), "undecodable.ogg");
    ASSERT_NE(clip, nullptr) << "its pages are all whole, so the load-time check lets it through";

    const int id = device.CreateVoice();
    device.SetLoop(id, true);
    device.Play(id, *clip);  // returns: the stream ends with one error line
    for (int frame = 0; frame < 10; ++frame) device.Update(1.0f / 60.0f);
    EXPECT_EQ(Sounding(Render(0.2f)), 0);
}

// Without an output the device still keeps time, so game logic waiting for a sound to end goes on.
TEST(OpenAlAudioDeviceNoSound, NoSoundDeviceWarnsOnceAndPlaysByTheClock) {
    // Set before the device is built, since SDL reads the driver's name when audio is initialised.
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
    // Two steps of 0.125 s are exact in binary and add up to just 0.25 s, so this also checks that
    // a voice ends when the clock reaches its length, not one update later.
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
        // Moves the clock while the output may still be opening; the voice must survive this and
        // be found in the mix afterwards.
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
    // The 0.25 s clip asked for before the failure is still timed afterwards: it plays at 0.125 s
    // and has ended at 0.25 s.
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
    // Filled with ones, so a maximum of zero proves that the render wrote silence over the buffer
    // and did not leave it untouched.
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
    // The first two cases differ in who owns the clip; the other four change the voice after Play
    // and must leave nothing to hear.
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
        // The change is made between Play and WaitForOutput, so it has to be carried over to the
        // mixer's voice when that is made. Update is not called, so the clock still stands at the
        // clip's start.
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

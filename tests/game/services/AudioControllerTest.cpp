/*
 * Exercises the audio controller against a headless device: pooled sources, volume and pitch,
 * stopping with and without a fade, custom sources, pausing and completion callbacks. The
 * controller calls that play, stop and set volumes are static, so the fixture creates one
 * controller and the tests look into its lists to see what those calls did. Time passes only
 * through Run, which steps the runtime and with it playback and fades; clip lengths are therefore
 * chosen against the sum of the Run calls.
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
#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/GameSettingsPrefs.h"
#include "game/services/AudioCase.h"
#include "game/services/AudioCaseCustom.h"
#include "game/services/AudioController.h"
#include "game/services/SceneLoader.h"
#include "game/ui/PauseManager.h"
#include "tween/Tweens.h"

using namespace engine;
using game::AudioController;
using game::AudioType;

namespace {

// Silence of a given length: at 1000 samples a second, 0.5 seconds makes 500 samples. Length is
// what matters here, as it decides when a source stops by itself.
std::shared_ptr<AudioClip> Clip(float seconds) {
    const int rate = 1000;
    return std::make_shared<AudioClip>("clip", rate, 1,
                                       std::vector<std::int16_t>(static_cast<size_t>(seconds * rate), 0));
}

class AudioControllerTest : public ::testing::Test {
protected:
    Runtime runtime;
    AudioSystem audio{HeadlessAudioDevice::Create()};
    AudioController* controller = nullptr;

    // The pause and scene services are created first so that they exist when the controller is
    // added. Preferences and settings are cleared here and again in the destructor, since both
    // outlive a single fixture.
    AudioControllerTest() {
        PlayerPrefs::DeleteAll();
        game::GameSettingsPrefs::ResetForTests();
        runtime.AddSystem(&audio, SystemOrder::Audio);
        tween::Tweens::Init();
        GameObject::Create("PauseManager")->AddComponent<game::PauseManager>();
        // Stands in for the scene loader of the first scene: only its scene-changed event is used.
        GameObject::Create("SceneLoader")->AddComponent<game::SceneLoader>();
        controller = GameObject::Create("AudioController")->AddComponent<AudioController>();
    }
    ~AudioControllerTest() override {
        runtime.UnloadAll();
        game::SceneLoader::ResetForTests();
        game::GameSettingsPrefs::ResetForTests();
        PlayerPrefs::DeleteAll();
    }
    void Run(float seconds) {
        // The bound sits a little below the target so that rounding in the float sum adds no extra
        // frame: 0.25 runs t from 0 to 0.2, five frames of 0.05.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) runtime.Frame(0.05);
    }
};

TEST_F(AudioControllerTest, PoolStartsWithFourNamedChildrenAndGrowsByOneWhenAllPlay) {
    ASSERT_EQ(controller->AudioSources().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        AudioSource* source = controller->AudioSources()[static_cast<size_t>(i)];
        EXPECT_EQ(source->gameObject()->name(), "AudioSource " + std::to_string(i + 1));
        EXPECT_EQ(source->transform()->parent(), controller->transform());
    }
    for (int i = 0; i < 5; ++i) AudioController::PlaySound(Clip(1.0f), AudioType::Sound, 1.0f, 1.0f);
    ASSERT_EQ(controller->AudioSources().size(), 5u);
    EXPECT_EQ(controller->AudioSources()[4]->gameObject()->name(), "AudioSource 5");
    EXPECT_EQ(controller->ActiveSounds().size(), 5u);

    // Once they have finished they are handed out again, first one first; the pool never shrinks.
    Run(1.2f);
    AudioController::PlaySound(Clip(1.0f), AudioType::Sound, 1.0f, 1.0f);
    EXPECT_EQ(controller->AudioSources().size(), 5u);
    EXPECT_TRUE(controller->AudioSources()[0]->isPlaying());
    EXPECT_FALSE(controller->AudioSources()[1]->isPlaying());
    // Still 5 after six plays: finished sources stay listed, and a source that is played again is
    // not listed twice.
    EXPECT_EQ(controller->ActiveSounds().size(), 5u);
}

TEST_F(AudioControllerTest, PlaySoundAppliesTheTypeDefaultsThenTheFactors) {
    game::GameSettingsPrefs::Set<float>("sound", 0.8f);
    game::GameSettingsPrefs::Set<float>("music", 0.5f);
    // Volume is setting times factor: 0.8 * 0.5 = 0.4. The music below gives 0.5 * 1 = 0.5, and
    // PlayMusic with a factor of 0.5 gives 0.25.
    AudioController::PlaySound(Clip(1.0f), AudioType::Sound, 0.5f, 1.5f);
    AudioSource* effect = controller->ActiveSounds().back();
    EXPECT_FLOAT_EQ(effect->volume(), 0.4f);
    EXPECT_FLOAT_EQ(effect->pitch(), 1.5f);
    EXPECT_FALSE(effect->loop());

    // Music through PlaySound loops at the music multiplier but is listed with the sounds.
    AudioController::PlaySound(Clip(1.0f), AudioType::Music, 1.0f, 1.0f);
    AudioSource* music = controller->ActiveSounds().back();
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    EXPECT_TRUE(music->loop());
    EXPECT_TRUE(controller->ActiveMusic().empty());

    AudioController::PlayMusic(Clip(1.0f), 0.5f);
    ASSERT_EQ(controller->ActiveMusic().size(), 1u);
    EXPECT_FLOAT_EQ(controller->ActiveMusic()[0]->volume(), 0.25f);
}

TEST_F(AudioControllerTest, StopWithoutFadeClearsTheClipAndAFadedStopKeepsIt) {
    std::shared_ptr<game::AudioCase> now = AudioController::PlaySmartSound(Clip(5.0f), AudioType::Sound);
    std::shared_ptr<game::AudioCase> faded = AudioController::PlaySmartMusic(Clip(5.0f), 1.0f);
    AudioController::StopStream(now, 0.0f);
    EXPECT_FALSE(now->source->isPlaying());
    EXPECT_EQ(now->source->clip(), nullptr);
    EXPECT_TRUE(controller->ActiveSounds().empty());

    AudioController::StopStream(faded, 0.5f);
    // Half of the fade: the source still plays, quieter, and stays listed until the fade is done.
    // The second Run brings the total to 0.6 seconds, past the 0.5 of the fade.
    Run(0.25f);
    EXPECT_TRUE(faded->source->isPlaying());
    EXPECT_LT(faded->source->volume(), 1.0f);
    EXPECT_EQ(controller->ActiveMusic().size(), 1u);
    Run(0.35f);
    EXPECT_FALSE(faded->source->isPlaying());
    EXPECT_NE(faded->source->clip(), nullptr);
    EXPECT_TRUE(controller->ActiveMusic().empty());
}

TEST_F(AudioControllerTest, SceneChangeReleasesAllButCustomSourcesWithoutAutoRelease) {
    AudioController::PlaySound(Clip(5.0f), AudioType::Sound, 1.0f, 1.0f);
    AudioController::PlayMusic(Clip(5.0f), 1.0f);
    auto released = AudioController::GetCustomSource(true, AudioType::Sound);
    auto kept = AudioController::GetCustomSource(false, AudioType::Sound);
    released->Play(Clip(5.0f));
    kept->Play(Clip(5.0f));
    // Custom sources take the number after the pool's four but are kept in lists of their own, so
    // the pool size does not change.
    EXPECT_EQ(released->source->gameObject()->name(), "CustomAudioSource 5");
    EXPECT_EQ(controller->AudioSources().size(), 4u);

    game::SceneLoader::OnSceneChanged().Raise();
    EXPECT_TRUE(controller->ActiveSounds().empty());
    EXPECT_TRUE(controller->ActiveMusic().empty());
    EXPECT_FALSE(released->source->isPlaying());
    EXPECT_TRUE(kept->source->isPlaying());
    // The kept handle stays an active case; the source of the released one has moved to
    // CustomSources, the list that the next request is served from.
    ASSERT_EQ(controller->ActiveCustomSourcesCases().size(), 1u);
    EXPECT_EQ(controller->ActiveCustomSourcesCases()[0], kept);
    ASSERT_EQ(controller->CustomSources().size(), 1u);

    // The freed custom source is handed out again rather than a new one made.
    auto again = AudioController::GetCustomSource(true, AudioType::Music);
    EXPECT_EQ(again->source.Get(), released->source.Get());
    EXPECT_EQ(again->type, AudioType::Sound);
    EXPECT_TRUE(again->source->loop());
}

TEST_F(AudioControllerTest, VolumeSettersReachTheirListsAndLogWhatTheyDid) {
    AudioController::PlaySound(Clip(5.0f), AudioType::Sound, 1.0f, 1.0f);
    AudioController::PlayMusic(Clip(5.0f), 1.0f);
    auto first = AudioController::GetCustomSource(false, AudioType::Music);
    auto second = AudioController::GetCustomSource(false, AudioType::Sound);

    LogCapture log;
    // The sound setter reaches the listed sound and both custom handles, as the two setup lines
    // show, and leaves ActiveMusic at 1. The music setter below changes ActiveMusic and leaves the
    // second custom handle at 0.5.
    AudioController::SetSoundVolume(0.5f);
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"set Sound  vol:0.5  2", "setup: CustomAudioSource 5",
                                        "setup: CustomAudioSource 6"}));
    EXPECT_FLOAT_EQ(controller->ActiveSounds()[0]->volume(), 0.5f);
    EXPECT_FLOAT_EQ(first->source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(controller->ActiveMusic()[0]->volume(), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("settings_sound"), "0.5");

    log.Clear();
    AudioController::SetMusicVolume(0.25f);
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"set Music  vol:0.25  2"}));
    EXPECT_FLOAT_EQ(controller->ActiveMusic()[0]->volume(), 0.25f);
    EXPECT_FLOAT_EQ(second->source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(AudioController::GetMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(AudioController::GetSoundVolume(), 0.5f);
}

TEST_F(AudioControllerTest, PauseServicePausesAndResumesEverythingListed) {
    AudioController::PlaySound(Clip(5.0f), AudioType::Sound, 1.0f, 1.0f);
    AudioController::PlayMusic(Clip(5.0f), 1.0f);
    auto custom = AudioController::GetCustomSource(false, AudioType::Sound);
    custom->Play(Clip(5.0f));
    // Sounds, music and custom handles sit in three separate lists, so the test puts one source in
    // each to show that the pause reaches them.
    game::PauseManager::SetPause(true, true);
    EXPECT_TRUE(controller->ActiveSounds()[0]->isPaused());
    EXPECT_TRUE(controller->ActiveMusic()[0]->isPaused());
    EXPECT_TRUE(custom->source->isPaused());
    game::PauseManager::SetPause(false, true);
    EXPECT_TRUE(controller->ActiveSounds()[0]->isPlaying());
    EXPECT_TRUE(custom->source->isPlaying());
}

TEST_F(AudioControllerTest, CustomReleaseWithAndWithoutFade) {
    auto custom = AudioController::GetCustomSource(false, AudioType::Sound);
    custom->Play(Clip(5.0f));
    custom->ReleaseCustomSource(0.0f);
    EXPECT_FALSE(custom->source->isPlaying());
    EXPECT_EQ(custom->source->clip(), nullptr);
    EXPECT_TRUE(controller->ActiveCustomSourcesCases().empty());

    auto faded = AudioController::GetCustomSource(false, AudioType::Sound);
    faded->Play(Clip(5.0f));
    // StopStream on a custom handle ends in a release: after 0.25 seconds the case is still
    // active, after 0.6 it is gone. The clip stays, unlike in the release without a fade above.
    AudioController::StopStream(faded, 0.5f);
    Run(0.25f);
    EXPECT_EQ(controller->ActiveCustomSourcesCases().size(), 1u);
    Run(0.35f);
    EXPECT_TRUE(controller->ActiveCustomSourcesCases().empty());
    EXPECT_FALSE(faded->source->isPlaying());
    EXPECT_NE(faded->source->clip(), nullptr);
    // One source served both handles: the first release put it in this list, the second request
    // took it out, and the end of the fade put it back.
    EXPECT_EQ(controller->CustomSources().size(), 1u);

    // A handle the controller does not know changes nothing.
    AudioController::ReleaseCustomSource(faded, 0.0f);
    EXPECT_EQ(controller->CustomSources().size(), 1u);
}

TEST_F(AudioControllerTest, HandleCallsBackAtTheClipsEndUnlessStopped) {
    // The weights keep the callbacks apart: 1 means the finished sound alone, 101 would mean that
    // the stopped one called back as well. The runs add up to 0.75 seconds, past the 0.5 of both
    // clips.
    int ended = 0;
    AudioController::PlaySmartSound(Clip(0.5f), AudioType::Sound)->OnComplete([&ended] { ++ended; });
    auto stopped = AudioController::PlaySmartSound(Clip(0.5f), AudioType::Sound);
    stopped->OnComplete([&ended] { ended += 100; });
    Run(0.25f);
    stopped->Stop();
    Run(0.5f);
    EXPECT_EQ(ended, 1);
}

TEST_F(AudioControllerTest, CustomHandleWithoutClipSaysSoAndPlaysNothing) {
    auto custom = AudioController::GetCustomSource(false, AudioType::Sound);
    LogCapture log;
    // A fresh handle has no clip, and Play without an argument does not supply one.
    custom->Play();
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"Audio clip is null"}));
    EXPECT_FALSE(custom->source->isPlaying());
}

}  // namespace

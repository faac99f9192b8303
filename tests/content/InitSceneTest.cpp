/*
 * Loads scene 0 through the real runtime and audio system, lets it hand over to the Game scene,
 * then loads scene 0 again. The fixture registers the content and resets the stored preferences
 * and static services. The test then follows one music object by its address through both passes.
 */
#include <gtest/gtest.h>

#include "content/GameContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/SceneLoader.h"
#include "sdk/Adverts.h"
#include "sdk/ServiceSettings.h"

using namespace engine;

namespace {

class InitSceneTest : public ::testing::Test {
protected:
    // The runtime is given a bare pointer to `audio`. Members die in reverse order, so `audio`
    // goes first, and the destructor body therefore unloads the scenes while both still exist.
    Runtime runtime;
    AudioSystem audio{HeadlessAudioDevice::Create()};

    InitSceneTest() {
        // Tests stay off the network: no country lookup from the analytics manager in Init.
        sdk::ServiceSettings offline = sdk::ServiceSettings::Current();
        // Only the copy is changed here; nothing takes effect until Set, which comes before any
        // scene is loaded.
        offline.countryLookupEnabled = false;
        sdk::ServiceSettings::Set(offline);
        PlayerPrefs::DeleteAll();
        // A returning player: the language was chosen before, so its first-run warning stays away.
        PlayerPrefs::SetInt("SelectedLocaleIndex", 0);
        game::SceneLoader::ResetForTests();
        sdk::Adverts::ResetForTests();
        runtime.AddSystem(&audio, SystemOrder::Audio);
        content::RegisterGameContent();
    }
    ~InitSceneTest() override {
        runtime.UnloadAll();
        game::SceneLoader::ResetForTests();
        sdk::Adverts::ResetForTests();
        sdk::ServiceSettings::Reload();
    }
    // Turns seconds into whole frames of 0.05 s. The added 0.5 rounds to the nearest frame, so 5.6
    // s gives 112 frames and 0.1 s gives 2.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 20.0f + 0.5f); ++i) runtime.Frame(0.05);
    }
};

TEST_F(InitSceneTest, MusicPlaysOnAcrossLoadsWithOneMusicObject) {
    // Created before the first load, so the counts at the end cover both passes.
    LogCapture log;
    SceneManager::LoadScene(0);
    runtime.Frame(0.05);
    GameObject* music = GameObject::FindWithTag("Music");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->GetComponent<AudioSource>()->clip(), nullptr);
    EXPECT_TRUE(music->GetComponent<AudioSource>()->isPlaying());
    // Kept only to compare addresses after the reload; it is not dereferenced there.
    game::SceneLoader* first = game::SceneLoader::instance;
    ASSERT_NE(first, nullptr);

    Run(5.6f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
    EXPECT_EQ(GameObject::FindWithTag("Music"), music);
    EXPECT_TRUE(music->GetComponent<AudioSource>()->isPlaying());

    // The reset loads Init by index: a new loader, and the old music keeps playing alone.
    SceneManager::LoadScene(0);
    Run(0.1f);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Music").size(), 1u);
    EXPECT_EQ(GameObject::FindWithTag("Music"), music);
    EXPECT_TRUE(music->GetComponent<AudioSource>()->isPlaying());
    EXPECT_NE(game::SceneLoader::instance, first);
    Run(5.6f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace

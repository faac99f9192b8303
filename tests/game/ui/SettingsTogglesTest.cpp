/*
 * Checks that the settings buttons, the music keeper and the sound icons agree through PlayerPrefs
 * keys in which 0 means on and 1 means off. A press on SpriteController changes the key and the
 * sprite at once, while the music volume is checked a frame later. Tests call Build themselves, so
 * a key can be set before the scene exists. The keys outlive the scene and are therefore cleared
 * around each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/AudioManager.h"
#include "game/ui/SoundIconChanger.h"
#include "game/ui/SpriteController.h"

using namespace engine;

namespace {

// The sprites share one white texture, so the name is the only thing that tells them apart.
std::shared_ptr<Sprite> Named(const char* name) {
    auto sprite = Sprite::FromTexture(Texture2D::White());
    sprite->SetName(name);
    return sprite;
}

class SettingsTogglesTest : public ::testing::Test {
protected:
    Runtime runtime;
    AudioSystem audio{HeadlessAudioDevice::Create()};
    game::SpriteController* toggles = nullptr;
    AudioSource* music = nullptr;

    SettingsTogglesTest() { PlayerPrefs::DeleteAll(); }
    // The objects are unloaded in the destructor's body while the audio system and the runtime
    // still exist; as members, those two are destroyed after it, audio first.
    ~SettingsTogglesTest() override {
        runtime.UnloadAll();
        PlayerPrefs::DeleteAll();
    }

    Button* MakeButton(const char* name) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<Image>();
        return object->AddComponent<Button>();
    }
    // May run again after UnloadAll: toggles and music are then pointed at the new objects, and
    // the old pointers must not be used in between.
    void Build() {
        GameObject* keeper = GameObject::Create("Music");
        keeper->SetTag("Music");
        music = keeper->AddComponent<AudioSource>();
        keeper->AddComponent<game::AudioManager>();
        toggles = GameObject::Create("Settings")->AddComponent<game::SpriteController>();
        toggles->Sound = Ref<Button>(MakeButton("SoundButton"));
        toggles->Music = Ref<Button>(MakeButton("MusicButton"));
        toggles->Vibration = Ref<Button>(MakeButton("VibrationButton"));
        toggles->soundOn = Named("soundOn");
        toggles->soundOff = Named("soundOff");
        toggles->musicOn = Named("musicOn");
        toggles->musicOff = Named("musicOff");
        toggles->vibrationOn = Named("vibrationOn");
        toggles->vibrationOff = Named("vibrationOff");
    }
    // Gives "none" for a missing sprite, so that a key with an unknown value can be checked like
    // the others.
    std::string Shown(const Ref<Button>& button) {
        const auto& sprite = button->GetComponent<Image>()->sprite();
        return sprite ? sprite->name() : "none";
    }
};

TEST_F(SettingsTogglesTest, SpritesFollowTheKeysAtStart) {
    struct Case {
        int sound, bg, vibration;
        const char *soundSprite, *musicSprite, *vibrationSprite;
    };
    // The third row goes beyond 0 and 1: sound at 2 and vibration at 7 get no sprite, while music
    // at 0 still shows its own.
    for (const Case& c :
         {Case{0, 0, 0, "soundOn", "musicOn", "vibrationOn"}, Case{1, 1, 1, "soundOff", "musicOff", "vibrationOff"},
          Case{2, 0, 7, "none", "musicOn", "none"}}) {
        PlayerPrefs::SetInt("Sound", c.sound);
        PlayerPrefs::SetInt("BG", c.bg);
        PlayerPrefs::SetInt("Vibration", c.vibration);
        Build();
        runtime.Frame(0.02);
        EXPECT_EQ(Shown(toggles->Sound), c.soundSprite);
        EXPECT_EQ(Shown(toggles->Music), c.musicSprite);
        EXPECT_EQ(Shown(toggles->Vibration), c.vibrationSprite);
        runtime.UnloadAll();
    }
}

TEST_F(SettingsTogglesTest, MusicButtonTwiceSwitchesTheMusicOffAndOnWithinAFrame) {
    Build();
    runtime.Frame(0.02);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
    toggles->MusicSpriteChange();
    EXPECT_EQ(PlayerPrefs::GetInt("BG"), 1);
    EXPECT_EQ(Shown(toggles->Music), "musicOff");
    // Key and sprite have already changed; the volume needs this frame for the new setting to
    // reach the source.
    runtime.Frame(0.02);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    toggles->MusicSpriteChange();
    EXPECT_EQ(PlayerPrefs::GetInt("BG"), 0);
    runtime.Frame(0.02);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
}

TEST_F(SettingsTogglesTest, AKeeperMadeAfterTheFirstIsGoneTakesTheMusicSetting) {
    Build();
    PlayerPrefs::SetInt("BG", 1);
    runtime.Frame(0.02);
    EXPECT_FLOAT_EQ(music->volume(), 0.0f);
    GameObject::Destroy(music->gameObject());
    // This frame lets the destruction finish before a new keeper is made, so the two do not
    // overlap. From here on music points at a destroyed object, and only next may be read.
    runtime.Frame(0.02);
    GameObject* keeper = GameObject::Create("Music");
    keeper->SetTag("Music");
    AudioSource* next = keeper->AddComponent<AudioSource>();
    keeper->AddComponent<game::AudioManager>();
    runtime.Frame(0.02);
    EXPECT_FLOAT_EQ(next->volume(), 0.0f);
}

TEST_F(SettingsTogglesTest, SoundAndVibrationPressesFlipTheirKeys) {
    Build();
    runtime.Frame(0.02);
    toggles->soundSpriteChange();
    toggles->VibrationSpriteChange();
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Vibration"), 1);
    EXPECT_EQ(Shown(toggles->Sound), "soundOff");
    EXPECT_EQ(Shown(toggles->Vibration), "vibrationOff");
    toggles->VibrationSpriteChange();
    EXPECT_EQ(PlayerPrefs::GetInt("Vibration"), 0);
    EXPECT_EQ(Shown(toggles->Vibration), "vibrationOn");
}

TEST_F(SettingsTogglesTest, SoundIconChangerWritesTheSameKeyAndShowsItsOwnIcons) {
    GameObject* on = GameObject::Create("SoundOnIcon");
    GameObject* off = GameObject::Create("SoundOffIcon");
    auto* icons = GameObject::Create("SoundIcons")->AddComponent<game::SoundIconChanger>();
    icons->soundOn = Ref<GameObject>(on);
    icons->soundOff = Ref<GameObject>(off);
    // Pressing the on button switches the sound off: it stores 1 and swaps the icons at once, with
    // no frame run.
    icons->soundOnButton();
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    icons->soundOffButton();
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 0);
    EXPECT_TRUE(on->activeSelf());

    PlayerPrefs::SetInt("Sound", 1);
    icons->showSound();
    EXPECT_FALSE(on->activeSelf());
    // Here 5 shows the off icon, unlike SpriteController, which shows no sprite for a sound value
    // of 2.
    PlayerPrefs::SetInt("Sound", 5);
    icons->showSound();
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
}

}  // namespace

/*
 * Shows and flips three stored settings that share one convention: 0 is on, 1 is off, and a
 * missing key reads as 0. Start draws the buttons from the keys, and each press goes through Flip,
 * which writes the key and the sprite together. Music is also applied every frame, so its key
 * alone decides the volume and the sprite.
 */
#include "game/ui/SpriteController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/AudioManager.h"

using namespace engine;

namespace game {

namespace {

void ShowSprite(const Ref<Button>& button, const std::shared_ptr<Sprite>& sprite) {
    Button* b = button.Get();
    if (!b) return;
    if (Image* image = b->GetComponent<Image>()) image->SetSprite(sprite);
}

// Sprite by a 0/1 key; any other value leaves the button alone.
void ShowFromKey(const char* key, const Ref<Button>& button, const std::shared_ptr<Sprite>& on,
                 const std::shared_ptr<Sprite>& off) {
    const int value = PlayerPrefs::GetInt(key, 0);
    if (value == 0)
        ShowSprite(button, on);
    else if (value == 1)
        ShowSprite(button, off);
}

// A stored value other than 0 or 1 makes the press do nothing: neither the key nor the sprite
// changes.
void Flip(const char* key, const Ref<Button>& button, const std::shared_ptr<Sprite>& on,
          const std::shared_ptr<Sprite>& off) {
    const int value = PlayerPrefs::GetInt(key, 0);
    if (value == 0) {
        PlayerPrefs::SetInt(key, 1);
        ShowSprite(button, off);
    } else if (value == 1) {
        PlayerPrefs::SetInt(key, 0);
        ShowSprite(button, on);
    }
}

}  // namespace

void SpriteController::Start() {
    ShowFromKey(PrefsKeys::SOUND, Sound, soundOn, soundOff);
    ShowFromKey(_bgString, Music, musicOn, musicOff);
    ShowFromKey(PrefsKeys::VIBRATION, Vibration, vibrationOn, vibrationOff);
}

void SpriteController::Update() {
    AudioManager* keeper = AudioManager::Current();
    // Looked up afresh each frame, so a pointer from an earlier frame is not used after the keeper
    // changes. Without a keeper only the sprite follows the setting.
    _audioSource = keeper ? keeper->GetComponent<AudioSource>() : nullptr;
    const int bg = PlayerPrefs::GetInt(_bgString, 0);
    if (bg == 0) {
        if (_audioSource) _audioSource->SetVolume(1.0f);
        ShowSprite(Music, musicOn);
    } else if (bg == 1) {
        if (_audioSource) _audioSource->SetVolume(0.0f);
        ShowSprite(Music, musicOff);
    }
}

void SpriteController::soundSpriteChange() { Flip(PrefsKeys::SOUND, Sound, soundOn, soundOff); }

void SpriteController::MusicSpriteChange() { Flip(_bgString, Music, musicOn, musicOff); }

void SpriteController::VibrationSpriteChange() { Flip(PrefsKeys::VIBRATION, Vibration, vibrationOn, vibrationOff); }

}  // namespace game

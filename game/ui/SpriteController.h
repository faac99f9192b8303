#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/persistence/PrefsKeys.h"

namespace engine {
class AudioSource;
class Button;
class Sprite;
}  // namespace engine

namespace game {

// The settings toggles for sound effects ("Sound"), music ("BG") and vibration ("Vibration"):
// each press flips its key and swaps its button's sprite; every frame the music setting is
// applied to the music keeper's source.
class SpriteController : public engine::Behaviour {
public:
    static constexpr const char* _bgString = PrefsKeys::MUSIC;

    // Shows each button's sprite from its key.
    void Start() override;
    // Finds the music keeper and applies "BG" to its volume and the music button.
    void Update() override;

    void soundSpriteChange();
    void MusicSpriteChange();
    void VibrationSpriteChange();

    engine::Ref<engine::Button> Sound;
    engine::Ref<engine::Button> Music;
    engine::Ref<engine::Button> Vibration;
    std::shared_ptr<engine::Sprite> soundOn, soundOff;
    std::shared_ptr<engine::Sprite> musicOn, musicOff;
    std::shared_ptr<engine::Sprite> vibrationOn, vibrationOff;

private:
    engine::AudioSource* _audioSource = nullptr;
};

}  // namespace game

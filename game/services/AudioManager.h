#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Keeps the music object (tag "Music", with the music loop's source) alive across scene
// loads; a later copy, from loading its scene again, removes itself.
class AudioManager : public engine::Behaviour {
public:
    static constexpr const char* MUSIC_TAG = "Music";

    void Awake() override;
};

}  // namespace game

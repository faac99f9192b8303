#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Keeps the music object (tag "Music", with the music loop's source) alive across scene
// loads; a later copy, from loading its scene again, removes itself.
class AudioManager : public engine::Behaviour {
public:
    static constexpr const char* MUSIC_TAG = "Music";

    void Awake() override;

    // The keeper that stayed (the first one made), while its object is active; null when
    // there is none. What a search of every scene object for the component finds, without the
    // search (the settings toggles ask every frame).
    static AudioManager* Current();
};

}  // namespace game

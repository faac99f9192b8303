#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// A sound switch of two icons: `soundOn` shows while sound is on (pressing it turns sound
// off), `soundOff` while it is off. The scene calls showSound to bring them in line.
class SoundIconChanger : public engine::Behaviour {
public:
    void soundOnButton();
    void soundOffButton();
    // Ignores a stored value other than 0 or 1.
    void showSound();

    engine::Ref<engine::GameObject> soundOn;
    engine::Ref<engine::GameObject> soundOff;
};

}  // namespace game

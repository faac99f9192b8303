#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Space or Enter taps the button on this object as a finger would: the key goes down and up
// while a tap at the button's centre would reach it (no panel, fade or dialog lies over it).
// The main menu's tap-to-play button carries one, so the keyboard starts a run there too.
class KeyboardTap : public engine::Behaviour {
public:
    // Every frame: a key press arms the tap, its release raises the button's click.
    void Update() override;
    // A key held while the button went away does not tap it when it comes back.
    void OnDisable() override { armed = false; }

private:
    bool Reachable() const;

    bool armed = false;
};

}  // namespace game

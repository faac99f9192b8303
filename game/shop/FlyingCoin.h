#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"

namespace game {

// A coin that flies across the UI: the tweening library moves its Transform in screen pixels
// (origin bottom left, as a UI object's world position reads), and after the tweens of each
// frame its rectangle is put where the Transform is. A coin of a shower also swings out by
// `kick` on its way (most at a third of the flight, none at either end, so it still sets off
// and lands exactly where the flight does) and grows in from nothing as it sets off.
class FlyingCoin : public engine::Behaviour {
public:
    static constexpr float GROW_SEC = 0.15f;
    // A shower's coins are drawn smaller than a single coin, so that the crowd stays light.
    static constexpr float BURST_SCALE = 0.72f;

    // After tweens: the rectangle's pivot follows the Transform's world x and y (plus the swing).
    void LateUpdate() override;

    // Makes it one coin of a shower: swings out by `kickPixels` over a flight of `flightSec`.
    void Burst(glm::vec2 kickPixels, float flightSec);

private:
    glm::vec2 kick{0.0f};
    float flightSec = 0.0f;
    float ageSec = 0.0f;
};

}  // namespace game

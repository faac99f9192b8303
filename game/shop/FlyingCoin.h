#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// A coin that flies across the UI: the tweening library moves its Transform in screen pixels
// (origin bottom left, as a UI object's world position reads), and after the tweens of each
// frame its rectangle is put where the Transform is.
class FlyingCoin : public engine::Behaviour {
public:
    // After tweens: the rectangle's pivot follows the Transform's world x and y.
    void LateUpdate() override;
};

}  // namespace game

#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

namespace game {

// The first scene's logo: when it starts, the adverts start with a bottom banner and the
// logo slides to the middle over 1 s of game time with a slight back-and-overshoot.
class Splash : public engine::Behaviour {
public:
    void Start() override;

    engine::Ref<engine::RectTransform> splashLogoImg;

private:
    engine::Routine MoveToPosition(glm::vec2 target, float duration);
    // In-out "back" curve with overshoot 2.5: dips to about -0.0945 and peaks near 1.0945.
    static float EaseInOutBack(float t);
};

}  // namespace game

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// Shows the game's own rate-us pop-up when its button is pressed.
class RateUsHandler : public engine::Behaviour {
public:
    // Set by the scene builder.
    engine::Ref<engine::GameObject> popRateUsCanvas;

    // Button: shows the pop-up; writes nothing.
    void OnRateUsButtonClicked();
};

}  // namespace game

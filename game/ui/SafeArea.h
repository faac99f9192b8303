#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Screen.h"

namespace engine {
class RectTransform;
}

namespace game {

// Keeps its UI rectangle inside the screen's safe area by its anchors; re-fits in the frame
// a change of safe area, orientation or resolution is seen.
class SafeArea : public engine::Behaviour {
public:
    // Takes its own rectangle and applies.
    void Awake() override;
    void Update() override;

    void ApplySafeArea();

private:
    engine::RectTransform* rectTransform = nullptr;
    engine::ScreenRect lastSafeArea{};
    engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::Portrait;
    glm::ivec2 lastResolution{0, 0};
};

}  // namespace game

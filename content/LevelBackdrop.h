#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
}

namespace game {
class GradientBackground;
}

namespace content {

// Paints the Game scene's sky and pillar from the colour preset of the level the flow
// controller picked, once, in the first frame after the run's start sequence drew it.
class LevelBackdrop : public engine::Behaviour {
public:
    // Waits for the flow controller's level, then paints and stays idle.
    void Update() override;

    engine::Ref<game::GradientBackground> gradient;
    engine::Ref<engine::MeshRenderer> pillarBody;
    bool painted = false;
};

}  // namespace content

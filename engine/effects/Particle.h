#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Color.h"

namespace engine {

// One live particle as the renderer sees it: `position`, `size` and `color` are the
// values to draw this frame (world space, lifetime modules applied).
struct Particle {
    glm::vec3 position{0.0f};
    float size = 1.0f;
    Color color = Color::White();
    float rotationDeg = 0.0f;
    float ageSec = 0.0f;
    float lifetimeSec = 1.0f;

    // Simulation state: in world space or in the system's local space, per its setting.
    glm::vec3 simPosition{0.0f};
    glm::vec3 velocity{0.0f};
    float startSize = 1.0f;
    Color startColor = Color::White();

    // 0 when born, 1 when it dies.
    float NormalizedAge() const { return lifetimeSec > 0.0f ? ageSec / lifetimeSec : 1.0f; }
};

}  // namespace engine

/*
 * Finds the nearest point of a box by clamping the query point on each axis in the collider's
 * world-scaled frame.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace engine {

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& worldPoint) const {
    const Frame frame = WorldFrame();
    const glm::vec3 c = center * frame.scale;
    const glm::vec3 half = glm::abs(size) * 0.5f * frame.scale;
    const glm::vec3 q = frame.ToFrame(worldPoint);
    return frame.ToWorld(glm::clamp(q, c - half, c + half));
}

}  // namespace engine

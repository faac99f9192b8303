/*
 * Places the ball in world space through the object's transform and answers closest-point queries
 * from that centre and radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Transform.h"

namespace engine {

glm::vec3 SphereCollider::WorldCenter() const { return transform()->TransformPoint(center); }

float SphereCollider::WorldRadius() const {
    const glm::vec3 s = WorldFrame().scale;
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& worldPoint) const {
    const glm::vec3 c = WorldCenter();
    const float r = WorldRadius();
    const glm::vec3 d = worldPoint - c;
    const float length = glm::length(d);
    // A point inside the ball is its own closest point; outside, a radius of 2 and a distance of 8
    // scale the offset by 0.25.
    if (length <= r) return worldPoint;
    return c + d * (r / length);
}

}  // namespace engine

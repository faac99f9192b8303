#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A ball at `center` in the object's local frame. Under non-uniform scale it stays round,
// with its radius scaled by the largest axis scale.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const glm::vec3& center, float radius) : center(center), radius(radius) {}

    glm::vec3 ClosestPoint(const glm::vec3& worldPoint) const override;
    glm::vec3 WorldCenter() const;
    float WorldRadius() const;

    glm::vec3 center{0.0f};
    float radius = 0.5f;
};

}  // namespace engine

#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A box in the object's local frame: `center` and full edge lengths `size`, scaled and turned
// with the object.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const glm::vec3& center, const glm::vec3& size) : center(center), size(size) {}

    glm::vec3 ClosestPoint(const glm::vec3& worldPoint) const override;

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
};

}  // namespace engine

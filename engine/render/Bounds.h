/*
 * Tracks the box around a set of points and answers size and containment queries, with emptiness
 * encoded in min and max themselves rather than in a flag.
 */
#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box. An empty box (min above max) grows from the first point added.
struct Bounds {
    glm::vec3 min{1.0f};
    glm::vec3 max{-1.0f};

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return IsEmpty() ? glm::vec3(0.0f) : (max - min) * 0.5f; }
    glm::vec3 size() const { return extents() * 2.0f; }

    void Encapsulate(const glm::vec3& point) {
        // The first point must replace both corners: merely growing the default box towards (5, 5,
        // 5) would leave min at 1.
        if (IsEmpty()) {
            min = max = point;
            return;
        }
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    bool Contains(const glm::vec3& point) const {
        return point.x >= min.x && point.y >= min.y && point.z >= min.z && point.x <= max.x && point.y <= max.y &&
               point.z <= max.z;
    }
};

}  // namespace engine

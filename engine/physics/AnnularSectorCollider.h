#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A ring segment's own shape: the part of a flat annulus about the object's local +Y axis
// between two azimuths, extruded to `height` centred on local y = 0. Azimuth is measured
// about +Y from local +Z towards +X (the way a positive turn about +Y carries a point), and
// the segment covers [startAngleDeg, startAngleDeg + sweepAngleDeg], both edges included;
// a sweep of 360 or more is the whole annulus. Distances are exact, the concave inner arc
// included, under any placement whose scale is the same along local x and z.
class AnnularSectorCollider : public Collider {
public:
    AnnularSectorCollider() = default;
    AnnularSectorCollider(float innerRadius, float outerRadius, float height, float startAngleDeg, float sweepAngleDeg)
        : innerRadius(innerRadius),
          outerRadius(outerRadius),
          height(height),
          startAngleDeg(startAngleDeg),
          sweepAngleDeg(sweepAngleDeg) {}

    glm::vec3 ClosestPoint(const glm::vec3& worldPoint) const override;

    // Nearest point of the flat sector to `xz` (x, z), in the sector's own units.
    static glm::vec2 ClosestPointInSector(const glm::vec2& xz, float innerRadius, float outerRadius,
                                          float startAngleDeg, float sweepAngleDeg);

    float innerRadius = 0.5f;
    float outerRadius = 1.0f;
    float height = 0.25f;
    float startAngleDeg = 0.0f;
    float sweepAngleDeg = 30.0f;
};

}  // namespace engine

#include "engine/physics/AnnularSectorCollider.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979323846f;
constexpr float TWO_PI = 2.0f * PI;
constexpr float DEG_TO_RAD = PI / 180.0f;

// (sin a, cos a): azimuth a from +Z towards +X, as (x, z).
glm::vec2 Direction(float radians) { return {std::sin(radians), std::cos(radians)}; }

glm::vec2 ClosestOnSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b) {
    const glm::vec2 ab = b - a;
    const float lengthSq = glm::dot(ab, ab);
    if (lengthSq <= 0.0f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
    return a + ab * t;
}

}  // namespace

glm::vec2 AnnularSectorCollider::ClosestPointInSector(const glm::vec2& xz, float inner, float outer, float startDeg,
                                                      float sweepDeg) {
    outer = std::max(outer, 0.0f);
    inner = std::clamp(inner, 0.0f, outer);
    const float start = startDeg * DEG_TO_RAD;
    const float sweep = std::max(sweepDeg, 0.0f) * DEG_TO_RAD;
    const float rho = glm::length(xz);

    // On the axis every azimuth is equally near: take the middle of the sector.
    if (rho <= 1e-12f) return Direction(start + std::min(sweep, TWO_PI) * 0.5f) * inner;

    // Within the sector's azimuths the nearest point lies on the same ray, radially clamped.
    float fromStart = std::fmod(std::atan2(xz.x, xz.y) - start, TWO_PI);
    if (fromStart < 0.0f) fromStart += TWO_PI;
    if (sweep >= TWO_PI || fromStart <= sweep) return xz * (std::clamp(rho, inner, outer) / rho);

    // Outside them, the nearest point of either arc is an arc end, so only the two radial
    // edges remain to be compared.
    const glm::vec2 startDir = Direction(start);
    const glm::vec2 endDir = Direction(start + sweep);
    const glm::vec2 onStart = ClosestOnSegment(xz, startDir * inner, startDir * outer);
    const glm::vec2 onEnd = ClosestOnSegment(xz, endDir * inner, endDir * outer);
    const glm::vec2 toStart = xz - onStart;
    const glm::vec2 toEnd = xz - onEnd;
    return glm::dot(toStart, toStart) <= glm::dot(toEnd, toEnd) ? onStart : onEnd;
}

glm::vec3 AnnularSectorCollider::ClosestPoint(const glm::vec3& worldPoint) const {
    const Frame frame = WorldFrame();
    const glm::vec3 q = frame.ToFrame(worldPoint);

    // The prism is the flat sector times a height interval, so y clamps on its own.
    const float halfHeight = std::abs(height) * 0.5f * frame.scale.y;
    const float y = std::clamp(q.y, -halfHeight, halfHeight);

    const float sx = frame.scale.x;
    const float sz = frame.scale.z;
    glm::vec2 xz;
    if (std::abs(sx - sz) <= 1e-5f * std::max(sx, sz)) {
        // Round in the frame: the sector scales to a sector, distances stay exact.
        xz = ClosestPointInSector({q.x, q.z}, innerRadius * sx, outerRadius * sx, startAngleDeg, sweepAngleDeg);
    } else {
        // Stretched into an ellipse: take the nearest point in local units and map it back,
        // close but not exact.
        const glm::vec2 local(sx > 0.0f ? q.x / sx : 0.0f, sz > 0.0f ? q.z / sz : 0.0f);
        const glm::vec2 nearest = ClosestPointInSector(local, innerRadius, outerRadius, startAngleDeg, sweepAngleDeg);
        xz = {nearest.x * sx, nearest.y * sz};
    }
    return frame.ToWorld({xz.x, y, xz.y});
}

}  // namespace engine

/*
 * Computes on the CPU how the overlay changes a colour at a view point: the wash is mixed in
 * first, then the vignette over the result.
 */
#include "engine/render/ScreenOverlay.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

namespace {

Color Mix(const Color& from, const Color& to, float amount) {
    return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount, from.b + (to.b - from.b) * amount,
            from.a};
}

}  // namespace

float ScreenOverlay::VignetteAt(glm::vec2 p) const {
    if (vignette.color.a <= 0.0f) return 0.0f;
    const float radius = glm::length(glm::clamp(p, -1.0f, 1.0f) * vignette.scale + vignette.offset);
    // Keeps the division finite when outer is not beyond inner.
    const float span = std::max(vignette.outer - vignette.inner, 1e-4f);
    const float t = std::clamp((radius - vignette.inner) / span, 0.0f, 1.0f);
    const float floorShare = std::clamp(vignette.floor, 0.0f, 1.0f);
    return std::clamp(vignette.color.a, 0.0f, 1.0f) * (floorShare + (1.0f - floorShare) * t * t * (3.0f - 2.0f * t));
}

float ScreenOverlay::VignetteFloor() const {
    return std::clamp(vignette.color.a, 0.0f, 1.0f) * std::clamp(vignette.floor, 0.0f, 1.0f);
}

float ScreenOverlay::VignetteEdgeAt(glm::vec2 p) const {
    const float floorAmount = VignetteFloor();
    if (floorAmount >= 1.0f) return 0.0f;
    // Undoes the floor layer's share. With alpha 0.8 and floor 0.25 the floor amount is 0.2; where
    // the vignette is 0.8 this gives 0.6 / 0.8 = 0.75, and 0.2 + 0.8 * 0.75 is 0.8 again.
    return std::max(VignetteAt(p) - floorAmount, 0.0f) / (1.0f - floorAmount);
}

Color ScreenOverlay::Over(const Color& under, glm::vec2 p) const {
    return Mix(Mix(under, wash, wash.a), vignette.color, VignetteAt(p));
}

}  // namespace engine

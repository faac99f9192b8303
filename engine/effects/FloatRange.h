#pragma once

#include "engine/core/Random.h"

namespace engine {

// A value that is either constant or drawn anew between two bounds for each particle.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}
    constexpr FloatRange(float low, float high) : min(low), max(high) {}

    // Draws from engine::Random only when the bounds differ, so constants cost no draw.
    float Draw() const { return min == max ? min : Random::Range(min, max); }
};

}  // namespace engine

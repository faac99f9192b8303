#pragma once

#include "engine/core/Color.h"
#include "engine/core/Random.h"

namespace engine {

// A colour that is either constant or a random blend between two colours, one draw per particle.
struct ColorRange {
    Color min = Color::White();
    Color max = Color::White();

    constexpr ColorRange() = default;
    constexpr ColorRange(const Color& color) : min(color), max(color) {}
    constexpr ColorRange(const Color& a, const Color& b) : min(a), max(b) {}

    Color Draw() const { return min == max ? min : Color::Lerp(min, max, Random::value()); }
};

}  // namespace engine

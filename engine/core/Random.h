#pragma once

#include <cstdint>

namespace engine {

// The engine's one random generator. Integer draws exclude the upper bound,
// float draws include both bounds. Seeded from the clock unless --seed says otherwise.
class Random {
public:
    static void InitState(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // A float in 0..1, both bounds included.
    static float value();
};

}  // namespace engine

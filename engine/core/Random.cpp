/*
 * Draws integers and floats from one shared generator, so a seed given to InitState fixes their
 * combined sequence.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus 1; the check above keeps its range from
    // being empty.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // 24 bits of the draw map onto [0, 1] with both ends reachable.
    const std::uint32_t bits = Generator()() >> 8;
    // A float holds 24 bits exactly, so 0 gives 0 and 16777215 gives exactly 1.
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine

#pragma once

#include <cstdint>

namespace levelkit {

// A small generator of our own (splitmix64), so a seed gives the same levels on every
// compiler and standard library.
class LevelRng {
public:
    explicit LevelRng(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // An integer in [minInclusive, maxInclusive].
    int Int(int minInclusive, int maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        const auto span = static_cast<std::uint64_t>(maxInclusive - minInclusive) + 1;
        return minInclusive + static_cast<int>(Next() % span);
    }
    // A double in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    bool Chance(double p) { return Unit() < p; }

    // A seed for one sub-task, independent of how many draws came before.
    static std::uint64_t Derive(std::uint64_t seed, std::uint64_t a, std::uint64_t b = 0) {
        LevelRng rng(seed ^ (a * 0xD1B54A32D192ED03ull) ^ (b * 0x8CB92BA72F3D8DD7ull));
        rng.Next();
        return rng.Next();
    }

private:
    std::uint64_t state;
};

}  // namespace levelkit

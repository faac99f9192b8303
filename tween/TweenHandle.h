#pragma once

#include <cstdint>

namespace tween {

// Names one tween. Slots are recycled; the generation makes sure a handle kept after its
// tween ended never answers for the next tween in the same slot. Empty by default.
struct TweenHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    bool operator==(const TweenHandle&) const = default;
};

}  // namespace tween

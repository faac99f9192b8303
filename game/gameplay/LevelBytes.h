#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace game {

// The element bytes of one ring: byte j belongs to part j of the ring template
// (0 breakable, 1 obstacle, 2..255 leave the part as it is).
struct LevelBytes {
    std::vector<std::uint8_t> data;

    LevelBytes() = default;
    LevelBytes(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {}
};

}  // namespace game

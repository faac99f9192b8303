#pragma once

#include <cstdint>
#include <string>

namespace game {

// A ring type: its authoring label, its segment count and the name of the engine
// template (registered by content) that builds the ring with its ordered parts.
struct LevelPlatformType {
    std::string name;
    std::int32_t elementsAmount = 0;
    std::string ringTemplate;
};

}  // namespace game

#pragma once

#include <cstdint>
#include <vector>

#include "game/gameplay/LevelBytes.h"
#include "game/gameplay/LevelColorPreset.h"
#include "game/gameplay/LevelPlatformType.h"

namespace game {

// One level: a stack of rings, entry 0 the lowest, the last entry the first ring under the ball.
struct Level {
    std::int32_t levelPlatformTypeID = 0;
    std::vector<LevelBytes> levelPlatformsData;

    // Run time: set by LevelDatabase::Init, pointing into the database's ring types.
    LevelPlatformType* levelPlatformType = nullptr;
    // Run time: the preset drawn by the latest LevelDatabase::GetLevel.
    LevelColorPreset* levelColorPreset = nullptr;
};

}  // namespace game

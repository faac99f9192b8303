/*
 * Builds a lookup table telling, for each ring and fixed step of the turn, whether the ball's
 * probe touches a deadly part. The constructor gathers one ring's deadly part indexes, then tests
 * them at each step's angle. Rings lie one after another in the table, TOWER_STEPS_PER_TURN
 * entries each, as BlockedAtStep expects.
 */
#include "tools/levels/lib/ObstacleMap.h"

#include <algorithm>

#include "game/gameplay/RingLayout.h"

namespace levelkit {

using game::RingLayout;

int ObstacleMap::PartCount(const game::Level& level) {
    // An elementsAmount of zero or less falls through to the longest ring; a level without rings
    // then gives 0.
    if (level.levelPlatformType && level.levelPlatformType->elementsAmount > 0)
        return level.levelPlatformType->elementsAmount;
    size_t longest = 0;
    for (const auto& ring : level.levelPlatformsData) longest = std::max(longest, ring.data.size());
    return static_cast<int>(longest);
}

ObstacleMap::ObstacleMap(const game::Level& level, float marginDeg)
    : rings(static_cast<int>(level.levelPlatformsData.size())), parts(PartCount(level)) {
    blocked.assign(static_cast<size_t>(rings) * TOWER_STEPS_PER_TURN, 0);
    const float halfWidth = RingLayout::ProbeHalfWidthDeg() + marginDeg;
    long long obstacles = 0;
    std::vector<int> deadly;
    for (int i = 0; i < rings; ++i) {
        const auto& bytes = level.levelPlatformsData[static_cast<size_t>(i)].data;
        deadly.clear();
        for (int j = 0; j < parts; ++j) {
            // Past the end of a short ring the byte reads as -1, so the part counts as undecided
            // and deadly.
            const int byte = j < static_cast<int>(bytes.size()) ? bytes[static_cast<size_t>(j)] : -1;
            if (byte == 0) continue;
            if (byte == 1)
                ++obstacles;
            else
                ++undecided;
            deadly.push_back(j);
        }
        if (deadly.empty()) continue;
        for (int s = 0; s < TOWER_STEPS_PER_TURN; ++s) {
            const float azimuth = RingLayout::BallLocalAzimuthDeg(i, static_cast<float>(s) * TOWER_STEP_DEG);
            for (int j : deadly) {
                if (RingLayout::ProbeTouchesPart(azimuth, halfWidth, j, parts)) {
                    blocked[static_cast<size_t>(i) * TOWER_STEPS_PER_TURN + static_cast<size_t>(s)] = 1;
                    break;
                }
            }
        }
    }
    // Undecided parts stay out of the share: 6 ones in 3 rings of 8 parts give 0.25.
    const long long total = static_cast<long long>(rings) * parts;
    obstacleShare = total > 0 ? static_cast<double>(obstacles) / static_cast<double>(total) : 0.0;
}

}  // namespace levelkit

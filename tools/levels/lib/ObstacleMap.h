#pragma once

#include <cstdint>
#include <vector>

#include "game/gameplay/Level.h"
#include "tools/levels/lib/GameRules.h"

namespace levelkit {

// For every ring and every fixed step of the container's turn: does the ball's probe touch a
// part that can kill? Bytes of 2 and up and parts without a byte keep a look the level does
// not decide, so they count as obstacles: a proof made with them holds whatever they show.
class ObstacleMap {
public:
    ObstacleMap(const game::Level& level, float marginDeg);

    int Rings() const { return rings; }
    int Parts() const { return parts; }
    bool BlockedAtStep(int ring, int towerStep) const {
        return blocked[static_cast<size_t>(ring) * TOWER_STEPS_PER_TURN + static_cast<size_t>(towerStep)] != 0;
    }
    // The probe of the descent routine in phase 6 of `frame`, after that frame's fixed steps.
    bool Blocked(int ring, long long frame) const { return BlockedAtStep(ring, TowerStepInTurn(frame)); }
    // Parts whose byte is 2..255 or missing, over the whole level.
    int UndecidedParts() const { return undecided; }
    // Share of parts that are obstacles (byte 1).
    double ObstacleShare() const { return obstacleShare; }

    // The part count of a level: its ring type's, or its longest ring when it has none.
    static int PartCount(const game::Level& level);

private:
    int rings = 0;
    int parts = 0;
    int undecided = 0;
    double obstacleShare = 0.0;
    std::vector<std::uint8_t> blocked;
};

}  // namespace levelkit

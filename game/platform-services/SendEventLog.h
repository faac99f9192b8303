#pragma once

#include "engine/core/Behaviour.h"
#include "game/persistence/PrefsKeys.h"

namespace game {

// Sends the game-data event with the saved level and coins each time its object becomes active.
class SendEventLog : public engine::Behaviour {
public:
    static constexpr const char* LEVEL_PREFS_NAME = PrefsKeys::LAST_LEVEL;

    // Each activation: logs the saved values and hands them to the live analytics manager.
    void OnEnable() override;
};

}  // namespace game

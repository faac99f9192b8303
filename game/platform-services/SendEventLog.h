#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Sends the game-data event with the saved level and coins each time its object becomes active.
class SendEventLog : public engine::Behaviour {
public:
    static constexpr const char* LEVEL_PREFS_NAME = "lastLevel";
    static constexpr const char* COINS_PREFS_NAME = "SaveCoin";

    // Each activation: logs the saved values and hands them to the live analytics manager.
    void OnEnable() override;
};

}  // namespace game

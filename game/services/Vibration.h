#pragma once

namespace game {

// The platform bridge's vibrator without the player's setting: callers decide themselves.
class Vibration {
public:
    Vibration() = delete;

    static void Vibrate(long long milliseconds);
    static void Cancel();
};

}  // namespace game

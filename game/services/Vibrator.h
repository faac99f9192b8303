#pragma once

namespace game {

// The player's haptics through the platform bridge's vibrator service; honours the
// "Vibration" setting (0 = on).
class Vibrator {
public:
    Vibrator() = delete;

    // Does nothing while "Vibration" is not 0.
    static void Vibrate(long long milliSecond);
    // Always passed on, whatever the setting.
    static void Cancel();
    static bool IsAndroid() { return true; }
};

}  // namespace game

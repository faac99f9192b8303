#pragma once

namespace game {

// The settings toggles ("Sound", "BG", "Vibration") store 0 for on and 1 for off; an absent
// key reads as 0, so every toggle is on at first start.
struct SettingToggle {
    static bool IsOn(const char* key);
};

}  // namespace game

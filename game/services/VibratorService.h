#pragma once

#include "engine/platform/JavaObject.h"

namespace game {

// The device's vibrator reached through the bridge: the player activity's "currentActivity",
// then its "getSystemService" with "vibrator". Prepared on first use and again whenever the
// bridge got another host; shared by Vibrator and Vibration.
class VibratorService {
public:
    // `owner` names the caller in the one warning given when the service cannot be had.
    static engine::JavaObject& Get(const char* owner);
};

}  // namespace game

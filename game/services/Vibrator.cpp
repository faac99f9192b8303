#include "game/services/Vibrator.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaObject.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

namespace game {

namespace {

struct Handles {
    JavaClass playerActivityClass;
    JavaObject currentActivity;
    JavaObject vibrator;
    std::uint64_t hostSerial = 0;
};

// Prepared on first use, and again when the bridge got another host.
Handles& Prepared() {
    static Handles handles;
    if (handles.hostSerial != JavaBridge::HostSerial()) {
        handles.hostSerial = JavaBridge::HostSerial();
        handles.playerActivityClass = JavaClass(JavaBridge::PLAYER_ACTIVITY_CLASS);
        handles.currentActivity = handles.playerActivityClass.GetStaticObject("currentActivity");
        handles.vibrator = handles.currentActivity.CallObject("getSystemService", {std::string("vibrator")});
        if (JavaBridge::Host() && handles.vibrator.IsNull())
            Log::Warning("Vibrator: the vibrator service is not available, vibrations are ignored");
    }
    return handles;
}

}  // namespace

void Vibrator::Vibrate(long long milliSecond) {
    if (PlayerPrefs::GetInt("Vibration", 0) != 0) return;
    Prepared().vibrator.Call("vibrate", {milliSecond});
}

void Vibrator::Cancel() { Prepared().vibrator.Call("cancel"); }

}  // namespace game

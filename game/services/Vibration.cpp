#include "game/services/Vibration.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaObject.h"

using namespace engine;

namespace game {

namespace {

struct Handles {
    JavaClass playerActivityClass;
    JavaObject currentActivity;
    JavaObject vibrator;
    std::uint64_t hostSerial = 0;
};

Handles& Prepared() {
    static Handles handles;
    if (handles.hostSerial != JavaBridge::HostSerial()) {
        handles.hostSerial = JavaBridge::HostSerial();
        handles.playerActivityClass = JavaClass(JavaBridge::PLAYER_ACTIVITY_CLASS);
        handles.currentActivity = handles.playerActivityClass.GetStaticObject("currentActivity");
        handles.vibrator = handles.currentActivity.CallObject("getSystemService", {std::string("vibrator")});
        if (JavaBridge::Host() && handles.vibrator.IsNull())
            Log::Warning("Vibration: the vibrator service is not available, vibrations are ignored");
    }
    return handles;
}

}  // namespace

void Vibration::Vibrate(long long milliseconds) { Prepared().vibrator.Call("vibrate", {milliseconds}); }

void Vibration::Cancel() { Prepared().vibrator.Call("cancel"); }

}  // namespace game

/*
 * Looks up the vibrator object once per bridge host and hands the same cached object to its
 * callers.
 */
#include "game/services/VibratorService.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaClass.h"

using namespace engine;

namespace game {

JavaObject& VibratorService::Get(const char* owner) {
    static JavaClass playerActivityClass;
    static JavaObject currentActivity;
    static JavaObject vibrator;
    static std::uint64_t hostSerial = 0;
    // The serial is stored before the lookup, so a failed lookup is neither retried nor warned
    // about again until the host changes.
    if (hostSerial != JavaBridge::HostSerial()) {
        hostSerial = JavaBridge::HostSerial();
        playerActivityClass = JavaClass(JavaBridge::PLAYER_ACTIVITY_CLASS);
        currentActivity = playerActivityClass.GetStaticObject("currentActivity");
        vibrator = currentActivity.CallObject("getSystemService", {std::string("vibrator")});
        // Having no host at all stays silent; the warning is for a host without the service.
        if (JavaBridge::Host() && vibrator.IsNull())
            Log::Warning(std::string(owner) + ": the vibrator service is not available, vibrations are ignored");
    }
    return vibrator;
}

}  // namespace game

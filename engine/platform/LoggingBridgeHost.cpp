/*
 * Answers bridge calls by matching ids and names in a chain: the static field yields the activity
 * handle, a call on that yields the vibrator handle, and calls on that reach Rumble or StopRumble.
 * Whatever matches no step falls through to Unanswered, which warns and returns null.
 */
#include "engine/platform/LoggingBridgeHost.h"

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"

namespace engine {

namespace {
bool IsText(std::span<const JavaValue> args, const char* text) {
    if (args.size() != 1) return false;
    // Null for an argument of another type, so that counts as no match instead of throwing.
    const std::string* value = std::get_if<std::string>(&args[0]);
    return value && *value == text;
}
}  // namespace

JavaValue LoggingBridgeHost::Unanswered(const std::string& className, const std::string& member) {
    Log::Warning("Java bridge: " + className + "." + member + " has no desktop answer");
    return {};
}

JavaValue LoggingBridgeHost::GetStaticField(const std::string& className, const std::string& field) {
    if (className == JavaBridge::PLAYER_ACTIVITY_CLASS && field == "currentActivity")
        return JavaHandle{className, ACTIVITY_ID};
    return Unanswered(className, field);
}

JavaValue LoggingBridgeHost::CallStatic(const std::string& className, const std::string& method,
                                        std::span<const JavaValue> /*args*/) {
    return Unanswered(className, method + "()");
}

JavaValue LoggingBridgeHost::Call(const JavaHandle& target, const std::string& method,
                                  std::span<const JavaValue> args) {
    if (target.id == ACTIVITY_ID && method == "getSystemService" && IsText(args, "vibrator"))
        return JavaHandle{VIBRATOR_CLASS, VIBRATOR_ID};
    // The duration must arrive as long long: an int 50 does not match and ends in Unanswered,
    // uncounted.
    if (target.id == VIBRATOR_ID && method == "vibrate" && args.size() == 1 &&
        std::holds_alternative<long long>(args[0])) {
        const long long ms = std::get<long long>(args[0]);
        ++vibrateCalls;
        lastMs = ms;
        // Rumble stands first in the condition so that it runs for every vibration, even once the
        // flag is set.
        if (!Rumble(ms) && !loggedVibrate) {
            loggedVibrate = true;
            Log::Info("Vibrator: vibrate " + std::to_string(ms) +
                      " ms (nothing to rumble on this desktop; later vibrations are not logged)");
        }
        return {};
    }
    if (target.id == VIBRATOR_ID && method == "cancel" && args.empty()) {
        ++cancelCalls;
        StopRumble();
        return {};
    }
    return Unanswered(target.className, method + "()");
}

}  // namespace engine

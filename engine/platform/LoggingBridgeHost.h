#pragma once

#include <cstdint>

#include "engine/platform/JavaBridgeHost.h"

namespace engine {

// The desktop host of the bridge: answers the player activity's "currentActivity",
// "getSystemService" with "vibrator", and the vibrator's "vibrate" and "cancel". A vibration
// goes to Rumble (a game controller, in the SDL host); when nothing rumbles, the first one
// is logged and later ones are only counted. Any other call is a warning and answers null.
class LoggingBridgeHost : public JavaBridgeHost {
public:
    static constexpr const char* VIBRATOR_CLASS = "android.os.Vibrator";
    static constexpr std::int64_t ACTIVITY_ID = 1;
    static constexpr std::int64_t VIBRATOR_ID = 2;

    LoggingBridgeHost() = default;
    LoggingBridgeHost(const LoggingBridgeHost&) = delete;
    LoggingBridgeHost& operator=(const LoggingBridgeHost&) = delete;

    JavaValue GetStaticField(const std::string& className, const std::string& field) override;
    JavaValue CallStatic(const std::string& className, const std::string& method,
                         std::span<const JavaValue> args) override;
    JavaValue Call(const JavaHandle& target, const std::string& method, std::span<const JavaValue> args) override;

    int vibrateCount() const { return vibrateCalls; }
    int cancelCount() const { return cancelCalls; }
    long long lastVibrateMs() const { return lastMs; }

protected:
    // True when something physical vibrated.
    virtual bool Rumble(long long /*milliseconds*/) { return false; }
    virtual void StopRumble() {}

private:
    JavaValue Unanswered(const std::string& className, const std::string& member);

    int vibrateCalls = 0;
    int cancelCalls = 0;
    long long lastMs = 0;
    bool loggedVibrate = false;
};

}  // namespace engine

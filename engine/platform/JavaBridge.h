#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/platform/JavaValue.h"

namespace engine {

class JavaBridgeHost;

// Where bridge calls go. Without a host every call is answered with null and one warning
// line is written (once until a host is set), so a platform without one never crashes.
class JavaBridge {
public:
    // The player activity of this game: the class whose static "currentActivity" the host knows.
    static constexpr const char* PLAYER_ACTIVITY_CLASS = "com.vantrel.ringfall.RingfallActivity";

    // The host is not owned; null removes it.
    static void SetHost(JavaBridgeHost* host);
    static JavaBridgeHost* Host();
    // Changes with every SetHost, so callers that cached handles know to fetch them again.
    static std::uint64_t HostSerial();

    static JavaValue GetStaticField(const std::string& className, const std::string& field);
    static JavaValue CallStatic(const std::string& className, const std::string& method,
                                std::span<const JavaValue> args);
    // A null target answers null without asking the host.
    static JavaValue Call(const JavaHandle& target, const std::string& method, std::span<const JavaValue> args);
};

}  // namespace engine

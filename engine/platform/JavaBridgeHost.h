#pragma once

#include <span>
#include <string>

#include "engine/platform/JavaValue.h"

namespace engine {

// The platform side of the Java-style bridge: on a phone it forwards to JNI, on desktop it
// answers the few calls the game makes itself. Calls run on the main thread.
class JavaBridgeHost {
public:
    virtual ~JavaBridgeHost() = default;

    virtual JavaValue GetStaticField(const std::string& className, const std::string& field) = 0;
    virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                                 std::span<const JavaValue> args) = 0;
    // `target` is never null here.
    virtual JavaValue Call(const JavaHandle& target, const std::string& method, std::span<const JavaValue> args) = 0;
};

}  // namespace engine

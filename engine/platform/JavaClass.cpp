/*
 * Binds a class name to the static side of JavaBridge, so callers pass only the member name.
 */
#include "engine/platform/JavaClass.h"

#include <span>

#include "engine/platform/JavaBridge.h"

namespace engine {

JavaValue JavaClass::GetStatic(const std::string& field) const { return JavaBridge::GetStaticField(name, field); }

JavaValue JavaClass::CallStatic(const std::string& method, std::initializer_list<JavaValue> args) const {
    // The span views the argument list without copying it, so it must not be kept after the call.
    return JavaBridge::CallStatic(name, method, std::span<const JavaValue>(args.begin(), args.size()));
}

}  // namespace engine

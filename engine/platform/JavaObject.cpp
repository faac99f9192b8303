/*
 * Passes calls on a handle to JavaBridge and wraps returned handles for further calls.
 */
#include "engine/platform/JavaObject.h"

#include <span>

#include "engine/platform/JavaBridge.h"

namespace engine {

JavaObject JavaObject::From(const JavaValue& value) {
    if (const JavaHandle* handle = std::get_if<JavaHandle>(&value)) return JavaObject(*handle);
    return JavaObject();
}

JavaValue JavaObject::Call(const std::string& method, std::initializer_list<JavaValue> args) const {
    // The span borrows the list's array, which lives only until the call returns.
    return JavaBridge::Call(objectHandle, method, std::span<const JavaValue>(args.begin(), args.size()));
}

}  // namespace engine

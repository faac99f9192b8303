#pragma once

#include <initializer_list>
#include <string>
#include <variant>

#include "engine/platform/JavaHandle.h"
#include "engine/platform/JavaValue.h"

namespace engine {

// An object on the bridge's host side. Calls on a null object do nothing and answer null.
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(JavaHandle handle) : objectHandle(std::move(handle)) {}
    // The object in a result, or a null object when the result is not one.
    static JavaObject From(const JavaValue& value);

    bool IsNull() const { return objectHandle.IsNull(); }
    const JavaHandle& handle() const { return objectHandle; }

    JavaValue Call(const std::string& method, std::initializer_list<JavaValue> args = {}) const;
    // The result as T, or T{} when it is of another type.
    template <typename T>
    T Call(const std::string& method, std::initializer_list<JavaValue> args = {}) const {
        const JavaValue result = Call(method, args);
        if (const T* typed = std::get_if<T>(&result)) return *typed;
        return T{};
    }
    JavaObject CallObject(const std::string& method, std::initializer_list<JavaValue> args = {}) const {
        return From(Call(method, args));
    }

private:
    JavaHandle objectHandle;
};

}  // namespace engine

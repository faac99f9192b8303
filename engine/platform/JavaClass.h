#pragma once

#include <initializer_list>
#include <string>

#include "engine/platform/JavaObject.h"
#include "engine/platform/JavaValue.h"

namespace engine {

// A class on the bridge's host side, by its full name: its static fields and methods.
class JavaClass {
public:
    JavaClass() = default;
    explicit JavaClass(std::string className) : name(std::move(className)) {}

    const std::string& className() const { return name; }

    JavaValue GetStatic(const std::string& field) const;
    JavaObject GetStaticObject(const std::string& field) const { return JavaObject::From(GetStatic(field)); }
    JavaValue CallStatic(const std::string& method, std::initializer_list<JavaValue> args = {}) const;

private:
    std::string name;
};

}  // namespace engine

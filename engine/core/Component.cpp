/*
 * Answers a component's questions about name, tag and transform by asking the GameObject that owns
 * it, and shortens its runtime type to a readable class name. The forwarding methods use owner
 * unchecked, so they work only after GameObject has attached the component, not in a constructor.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/GameObject.h"

namespace engine {

Transform* Component::transform() const { return owner->transform(); }
const std::string& Component::name() const { return owner->name(); }
const std::string& Component::tag() const { return owner->tag(); }
bool Component::CompareTag(const std::string& tag) const { return owner->CompareTag(tag); }

std::string Component::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Drop namespaces but keep template arguments readable: "game::PoolComponent<...>" -> "PoolComponent<...>".
    const size_t angle = name.find('<');
    // Searching backwards from the '<' skips any "::" inside template arguments:
    // "game::Pool<game::Enemy>" gives "Pool<game::Enemy>".
    const size_t colons = name.rfind("::", angle);
    if (colons != std::string::npos) name = name.substr(colons + 2);
    return name;
}

}  // namespace engine

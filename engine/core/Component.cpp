#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Component::transform() const { return owner->transform(); }
const std::string& Component::name() const { return owner->name(); }
const std::string& Component::tag() const { return owner->tag(); }
bool Component::CompareTag(const std::string& tag) const { return owner->CompareTag(tag); }

}  // namespace engine

/*
 * Lists lights in RenderRegistry and picks the first enabled one as main, reading the direction
 * from the transform at each call.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void Light::OnEnable() { RenderRegistry::Add(this); }
void Light::OnDisable() { RenderRegistry::Remove(this); }
Light::~Light() { RenderRegistry::Remove(this); }

glm::vec3 Light::direction() const { return transform()->forward(); }

Light* Light::main() {
    for (Light* light : RenderRegistry::Lights())
        if (light->enabled()) return light;
    return nullptr;
}

}  // namespace engine

#pragma once

#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class Collider;

// Scene queries and the simulation's settings.
class Physics {
public:
    static constexpr int ALL_LAYERS = -1;

    // Every active, enabled collider whose solid lies within `radius` of `center` (touching
    // counts), measured exactly against its current placement, in the order the colliders were
    // switched on. Triggers are included. `layerMask` selects objects by layer bit.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = ALL_LAYERS);
    // The same into the caller's list (cleared first); allocates nothing once it has the room.
    static int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                             int layerMask = ALL_LAYERS);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& value);
    static constexpr glm::vec3 DEFAULT_GRAVITY{0.0f, -9.81f, 0.0f};
};

}  // namespace engine

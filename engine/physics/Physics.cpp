/*
 * Answers sphere queries by asking each registered collider for its nearest point, and stores the
 * gravity the simulation reads.
 */
#include "engine/physics/Physics.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
glm::vec3 gravityValue = Physics::DEFAULT_GRAVITY;
}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask) {
    std::vector<Collider*> results;
    OverlapSphere(center, radius, results, layerMask);
    return results;
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results, int layerMask) {
    results.clear();
    // Also rejects NaN.
    if (!(radius >= 0.0f)) return 0;
    const float radiusSq = radius * radius;
    for (Collider* collider : PhysicsWorld::Get().Colliders()) {
        const int layer = collider->gameObject()->layer();
        // A mask of 5 (binary 101) passes layers 0 and 2 and skips layer 1. A layer outside 0..31
        // is not filtered, which also keeps the shift in range.
        if (layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0) continue;
        const glm::vec3 d = center - collider->ClosestPoint(center);
        // A centre inside the solid gives d = 0, so even a radius of 0 finds that collider.
        if (glm::dot(d, d) <= radiusSq) results.push_back(collider);
    }
    return static_cast<int>(results.size());
}

glm::vec3 Physics::gravity() { return gravityValue; }

void Physics::SetGravity(const glm::vec3& value) { gravityValue = value; }

}  // namespace engine

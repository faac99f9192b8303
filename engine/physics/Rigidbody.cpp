/*
 * Feeds forces and explosions into a body's motion state. Immediate modes change linearVelocity at
 * once, while the others add to pendingForce, which waits for the next fixed step. Explosions work
 * out a push and hand it to AddForce, and enabling clears all three motion fields before the body
 * registers.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float MIN_MASS = 1e-7f;
}  // namespace

Rigidbody::~Rigidbody() {
    if (registered) PhysicsWorld::Get().Unregister(this);
}

void Rigidbody::OnEnable() {
    // A body switched on again starts at rest, not with the motion it had when it went off.
    linearVelocity = glm::vec3(0.0f);
    spin = glm::vec3(0.0f);
    pendingForce = glm::vec3(0.0f);
    PhysicsWorld::Ensure().Register(this);
}

void Rigidbody::OnDisable() { PhysicsWorld::Get().Unregister(this); }

// Raises a zero or negative mass to 1e-7, so an Impulse is not divided by zero.
float Rigidbody::EffectiveMass() const { return std::max(mass, MIN_MASS); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force: pendingForce += force; break;
        // Multiplied by mass so it can share one sum with plain forces: 3 on a mass of 2 adds 6.
        case ForceMode::Acceleration: pendingForce += force * EffectiveMass(); break;
        case ForceMode::Impulse: linearVelocity += force / EffectiveMass(); break;
        case ForceMode::VelocityChange: linearVelocity += force; break;
    }
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    if (isKinematic) return;
    const glm::vec3 bodyPosition = transform()->position();
    const float distance = glm::length(bodyPosition - explosionPosition);
    float falloff = 1.0f;
    if (explosionRadius > 0.0f) {
        if (distance >= explosionRadius) return;
        falloff = 1.0f - distance / explosionRadius;
    }
    // Only the direction uses the lowered point: a body 3 to the side with a modifier of 4 gives
    // (3, 4, 0) / 5 = (0.6, 0.8, 0).
    const glm::vec3 source = explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f);
    const glm::vec3 away = bodyPosition - source;
    const float awayLength = glm::length(away);
    const glm::vec3 direction = awayLength > 1e-6f ? away / awayLength : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (explosionForce * falloff), mode);
}

}  // namespace engine

#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

// How AddForce reads its vector: a force or an acceleration applied over the next fixed step,
// or an impulse or velocity change applied at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A simulated body, stepped by the physics world after FixedUpdate in every fixed step; the
// world writes its placement back to the Transform after the step. Its shape comes from the
// non-trigger colliders on its own object (none: it moves but touches nothing); colliders on
// its children stay in queries but out of the simulation. A body that game code moves, or a
// kinematic one, is carried to its new placement before the next step.
class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    // Joins the simulation where the object stands now, at rest.
    void OnEnable() override;
    // Leaves the simulation at once.
    void OnDisable() override;

    glm::vec3 velocity() const { return linearVelocity; }
    void SetVelocity(const glm::vec3& value) { linearVelocity = value; }
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const { return spin; }
    void SetAngularVelocity(const glm::vec3& value) { spin = value; }

    // Applied at the centre of mass (the object's origin); ignored by kinematic bodies.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`: along the line from that point, lowered by
    // `upwardsModifier` (which tilts the push upwards), to the body's origin, scaled by
    // 1 - distance / explosionRadius with the distance taken from the unlowered point, and
    // nothing at or beyond the radius. A radius of 0 or less pushes with the full force at any
    // distance; a body exactly at the point is pushed straight up.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    float mass = 1.0f;
    bool useGravity = true;
    // Moved only by its Transform; forces do nothing to it.
    bool isKinematic = false;
    // Fraction of the velocity lost per second (0 keeps it).
    float drag = 0.0f;
    float angularDrag = 0.05f;

private:
    friend class PhysicsWorld;
    float EffectiveMass() const;

    glm::vec3 linearVelocity{0.0f};
    glm::vec3 spin{0.0f};
    glm::vec3 pendingForce{0.0f};  // summed until the next step
    bool registered = false;
};

}  // namespace engine

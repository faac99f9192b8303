#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class Rigidbody;

// A solid shape on a scene object, seen by overlap queries and, unless it is a trigger, by the
// rigid-body simulation. It takes part only while active and enabled: switching it (or its
// object) off takes it out of the queries at once.
class Collider : public Behaviour {
public:
    ~Collider() override;

    // Joins the physics world's queries; the world is created on first use.
    void OnEnable() override;
    // Leaves them at once, before any later query of this frame.
    void OnDisable() override;

    // The point of the solid nearest to `worldPoint` at the collider's current placement
    // (the point itself when it lies inside).
    virtual glm::vec3 ClosestPoint(const glm::vec3& worldPoint) const = 0;
    float DistanceTo(const glm::vec3& worldPoint) const;

    // The body this collider moves with: a Rigidbody on its object or on an ancestor.
    Rigidbody* attachedRigidbody() const;
    bool isRegistered() const { return registered; }

    // The object's world placement split into an origin, unit axes (the columns of its matrix)
    // and the lengths of those columns; shapes are measured in this frame, so a scaled object
    // keeps exact distances along each axis.
    struct Frame {
        glm::vec3 origin{0.0f};
        glm::mat3 axes{1.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 ToFrame(const glm::vec3& worldPoint) const;
        glm::vec3 ToWorld(const glm::vec3& framePoint) const;
    };
    Frame WorldFrame() const;

    // Triggers are found by queries but do not collide in the simulation.
    bool isTrigger = false;

protected:
    Collider() = default;

private:
    friend class PhysicsWorld;
    bool registered = false;
};

}  // namespace engine

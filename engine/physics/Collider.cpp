/*
 * Ties a collider's active state to the physics world and supplies the frame in which shapes
 * measure distances. WorldFrame splits the object's matrix, and ToFrame and ToWorld carry points
 * in and out of it.
 */
#include "engine/physics/Collider.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Normally OnDisable has already left the world; this covers deletion without teardown.
    if (registered) PhysicsWorld::Get().Unregister(this);
}

void Collider::OnEnable() { PhysicsWorld::Ensure().Register(this); }

void Collider::OnDisable() { PhysicsWorld::Get().Unregister(this); }

float Collider::DistanceTo(const glm::vec3& worldPoint) const {
    return glm::length(worldPoint - ClosestPoint(worldPoint));
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody>(); }

// Projects the offset onto each unit axis; ToWorld reverses this exactly when the axes are
// perpendicular.
glm::vec3 Collider::Frame::ToFrame(const glm::vec3& worldPoint) const {
    const glm::vec3 d = worldPoint - origin;
    return {glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2])};
}

glm::vec3 Collider::Frame::ToWorld(const glm::vec3& framePoint) const {
    return origin + axes[0] * framePoint.x + axes[1] * framePoint.y + axes[2] * framePoint.z;
}

Collider::Frame Collider::WorldFrame() const {
    const Transform* t = transform();
    const glm::mat4& m = t->localToWorldMatrix();
    Frame frame;
    frame.origin = glm::vec3(m[3]);
    for (int i = 0; i < 3; ++i) {
        // The column's length is the scale and its direction the axis: (0, 0, 2) gives scale 2 and
        // axis (0, 0, 1).
        const glm::vec3 column(m[i]);
        const float length = glm::length(column);
        frame.scale[i] = length;
        // A zero-scaled axis has no direction of its own: borrow the object's rotation for it.
        frame.axes[i] = length > 1e-12f ? column / length : glm::mat3_cast(t->rotation())[i];
    }
    return frame;
}

}  // namespace engine

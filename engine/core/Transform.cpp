/*
 * Stores a local placement and derives world values from it through the parent chain on demand.
 * The local setters end in MarkDirty, which flags this transform and its descendants, and the
 * matrix getters rebuild only what is flagged. World setters convert into the parent's space and
 * then go through the local setters, so the local values remain the single source. Parent and
 * child links live in the GameObject, which the hierarchy methods read or change.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Maps an angle into the range from 0 up to 360: -90 gives 270 and 725 gives 5. Values within 1e-4
// below 360 become 0, so rounding noise around zero does not show as almost a full turn.
float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor turns a vector first, which gives the order Z, X, Y.
    return qy * qx * qz;
}

// The angles describe the same rotation but need not be the ones it was made from, because asin
// limits x to -90..90 before wrapping: (100, 0, 0) comes back as (80, 180, 180).
glm::vec3 Transform::QuatToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float m12 = m[2][1];
    // For this order the element equals -sin(x). Rounding can push it slightly past 1, where asin
    // would return NaN.
    const float sx = glm::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at about 90 degrees up or down, Y and Z turn about the same axis and the other
        // branch would feed atan2 values near zero. Z is fixed at 0 and Y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

// The early return relies on localToWorldMatrix bringing the parents up to date before it clears a
// flag, so a clean transform has no dirty one above it.
void Transform::MarkDirty() {
    if (worldDirty) return;  // descendants are dirty whenever this one is
    worldDirty = true;
    inverseDirty = true;
    for (const auto& child : gameObject()->children) child->transform()->MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRot); }

void Transform::SetLocalPosition(const glm::vec3& value) {
    localPos = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& value) {
    // Keeps the quaternion at unit length, so repeated small turns do not build up rounding error.
    localRot = glm::normalize(value);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& value) {
    localScl = value;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldDirty) {
        // Read from the right: scale, then rotation, then translation, so the position is not
        // affected by this object's own scale.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPos) * glm::mat4_cast(localRot) *
                          glm::scale(glm::mat4(1.0f), localScl);
        const Transform* p = parent();
        worldMatrix = p ? p->localToWorldMatrix() * local : local;
        worldDirty = false;
    }
    return worldMatrix;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    if (inverseDirty) {
        inverseWorldMatrix = glm::inverse(localToWorldMatrix());
        inverseDirty = false;
    }
    return inverseWorldMatrix;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    // Combines rotations only. Scale is left out, so skew caused by an unevenly scaled parent does
    // not appear here.
    return p ? p->rotation() * localRot : localRot;
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // A product per axis, which ignores rotations between the levels; it is exact only while
    // uneven scales are not turned against each other.
    return p ? p->lossyScale() * localScl : localScl;
}

void Transform::SetPosition(const glm::vec3& value) {
    const Transform* p = parent();
    // The 1 in the fourth component makes the parent's translation count.
    SetLocalPosition(p ? glm::vec3(p->worldToLocalMatrix() * glm::vec4(value, 1.0f)) : value);
}

void Transform::SetRotation(const glm::quat& value) {
    const Transform* p = parent();
    // World rotation is parent * local, so local is inverse(parent) * world.
    SetLocalRotation(p ? glm::inverse(p->rotation()) * value : value);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& pos, const glm::quat& rot) {
    // Both conversions depend on the parent alone, so neither call disturbs the other's result.
    SetPosition(pos);
    SetRotation(rot);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

// Uses rotation without scale, so the vector keeps its length.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return rotation() * direction; }

void Transform::Translate(const glm::vec3& offset, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(position() + offset);
    else
        SetPosition(position() + TransformDirection(offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat delta = EulerToQuat(eulerDegrees);
    // A factor on the right turns about the object's own axes, one on the left about the world
    // axes.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRot * delta);
    else
        SetRotation(delta * rotation());
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parentObject;
    return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject()->Reparent(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children.size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->children;
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(const std::string& path) const {
    const size_t slash = path.find('/');
    // Without a slash the position is npos, and substr then takes the whole path.
    const std::string first = path.substr(0, slash);
    for (const auto& child : gameObject()->children) {
        if (child->name() != first) continue;
        if (slash == std::string::npos) return child->transform();
        // Siblings may share a name, so a failed descent moves on to the next match: for "a/b", a
        // second "a" is searched when the first has no "b".
        if (Transform* found = child->transform()->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = gameObject()->Siblings();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = gameObject()->Siblings();
    const int from = GetSiblingIndex();
    const int last = static_cast<int>(siblings.size()) - 1;
    const int to = index < 0 ? 0 : (index > last ? last : index);
    if (from == to) return;
    // The target is the final index: moving A to 2 in [A, B, C, D] leaves [B, C, D] after the
    // erase and gives [B, C, A, D]. The owning pointer is moved out first so that the erase does
    // not destroy the object.
    auto moving = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(moving));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(gameObject()->Siblings().size()) - 1); }

}  // namespace engine

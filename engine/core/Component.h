#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a GameObject. Components without hooks (Transform) derive
// from this directly; everything with `enabled` and lifecycle hooks derives from Behaviour.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The class name without its namespace ("PlayerController"), for dumps and log lines.
    std::string ClassName() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    GameObject* owner = nullptr;
};

}  // namespace engine

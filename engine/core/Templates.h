#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

namespace engine {

class GameObject;
class Transform;

// A named factory that builds one object tree (a prefab). Registered by content.
struct Template {
    std::string name;
    std::function<GameObject*()> build;
};

// The template registry and Instantiate. Awake and OnEnable of a new copy run once its
// whole tree exists, before Instantiate returns.
class Templates {
public:
    static void Register(const std::string& name, std::function<GameObject*()> build);
    static const Template* Find(const std::string& name);

    // A copy at the template's own placement, at the scene root.
    static GameObject* Instantiate(const Template* source);
    // A copy under `parent` whose template placement is taken as local values.
    static GameObject* Instantiate(const Template* source, class Transform* parent);
    // A copy at a world position and rotation, under `parent` when one is given.
    static GameObject* Instantiate(const Template* source, const glm::vec3& position, const glm::quat& rotation,
                                   class Transform* parent = nullptr);
    // A fresh copy of a live object made from a template (its template runs again).
    static GameObject* Instantiate(const GameObject* original);
};

}  // namespace engine

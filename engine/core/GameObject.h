/*
 * Declares the node of the scene tree and the typed searches over it. Ownership runs downwards
 * through unique_ptr lists of components and children, while the pointers to parent, scene and
 * Transform are plain and own nothing. The searches go depth first, test types with dynamic_cast
 * and pass over components marked for destruction. Templates that need a complete GameObject or
 * Scene are defined below the class, once those types are known.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Behaviour;
class Scene;

// A thing in a scene: a name, a tag, an active flag, components (the Transform first),
// and the children it owns. Create objects with GameObject::Create or a template; the
// scene (for roots) or the parent owns them, and Destroy deletes them at the end of the frame.
class GameObject : public Object {
public:
    // Makes an object at the root of the active scene, or under `parent`.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void SetName(std::string name) { objectName = std::move(name); }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string tag) { objectTag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return objectTag == tag; }
    int layer() const { return objectLayer; }
    void SetLayer(int layer) { objectLayer = layer; }

    // The object's own switch, which can be on while activeInHierarchy is false because an
    // ancestor is off.
    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const { return isActiveInHierarchy; }
    void SetActive(bool active);

    Transform* transform() const { return transformComponent; }
    Scene* scene() const { return ownerScene; }
    // The template this object was made from (empty for objects built by hand).
    const std::string& templateName() const { return sourceTemplate; }

    // On an active object outside an activation batch, Awake and the enabling step run before this
    // returns, so anything the caller sets on the result comes after them. The object keeps
    // ownership of the returned pointer.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // T may also be a base class or an interface, as the match is by dynamic_cast. With several
    // matches the one added first wins; null when there is none.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsMarkedForDestroy()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsMarkedForDestroy()) out.push_back(t);
        return out;
    }
    // Looks at this object first, then at each child's whole subtree in order. Unless
    // includeInactive is set, an inactive object hides everything below it.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !isActiveInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object itself, then climbs to the root. Active flags are not looked at.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObject)
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    // In order of addition, including components already marked for destruction, which the typed
    // getters leave out.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Calls the method bound under `methodName` on every Behaviour of this object.
    void SendMessage(const std::string& methodName);

    // Search every loaded scene, persistent objects included. Find looks at active objects only.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    // Returns the first match in visiting order. After that the walk goes on, but each further
    // visit returns at once.
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitAll([&](GameObject* g) {
            if (found || (!includeInactive && !g->activeInHierarchy())) return;
            found = g->GetComponent<T>();
        });
        return found;
    }
    // An object adds all its matching components, so it can appear several times through different
    // ones.
    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        VisitAll([&](GameObject* g) {
            if (!includeInactive && !g->activeInHierarchy()) return;
            for (T* t : g->GetComponents<T>()) out.push_back(t);
        });
        return out;
    }
    // Calls `visit` for every object of every loaded scene, parents before children.
    template <typename F>
    static void VisitAll(F&& visit);
    // The index loop lets `visit` add children, which are then visited as well. Removing a child
    // from a list being walked would shift the later ones down, and the next would be skipped.
    template <typename F>
    void VisitSubtree(F&& visit) {
        visit(this);
        for (size_t i = 0; i < children.size(); ++i) children[i]->VisitSubtree(visit);
    }

private:
    friend class Transform;
    friend class Scene;
    friend class Runtime;
    friend class Templates;
    friend class SceneManager;
    friend class Behaviour;

    // Private, because it sets neither parent nor scene; Create fills those in and hands the
    // object to its owner.
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void Reparent(GameObject* newParent, bool worldPositionStays);
    std::vector<std::unique_ptr<GameObject>>& Siblings();
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(Scene* scene);
    // Appends to one shared vector down the recursion, in the same order and with the same pruning
    // as GetComponentInChildren.
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !isActiveInHierarchy) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children) child->CollectInChildren<T>(out, includeInactive);
    }

    std::string objectName;
    std::string objectTag = "Untagged";
    std::string sourceTemplate;
    int objectLayer = 0;
    bool isActiveSelf = true;
    // Cached result of isActiveSelf and the parent's own cached value, so reading it needs no
    // climb. Parents must be updated before children.
    bool isActiveInHierarchy = true;
    // Points at components[0], which owns it.
    Transform* transformComponent = nullptr;
    // Every object of a subtree holds its own copy, which is why a move to another scene has to
    // update them all.
    Scene* ownerScene = nullptr;
    // Null for a root, whose owner is then the scene's list of roots.
    GameObject* parentObject = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> children;
};

// Defined here rather than in Component.h, where GameObject is only declared.
template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/Scene.h"

namespace engine {

// Stands below the include of Scene.h because it reads the scene's roots. `visit` is passed on as
// the same object, not a copy, so state it keeps lasts over all scenes.
template <typename F>
void GameObject::VisitAll(F&& visit) {
    for (Scene* scene : Scene::LoadedScenes())
        for (size_t i = 0; i < scene->roots.size(); ++i) scene->roots[i]->VisitSubtree(visit);
}

}  // namespace engine

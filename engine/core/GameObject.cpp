/*
 * Builds the object tree and keeps it consistent: creation, attaching components, activation,
 * moving between parents and lookup by name or tag. Each object is owned by exactly one list, its
 * parent's children or its scene's roots, and caches whether it and all its ancestors are active.
 * A change of that cached flag is what wakes, enables or disables behaviours, so code that alters
 * a parent or an own flag has to end in RefreshActiveInHierarchy.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

// The Transform is wired by hand instead of through Attach, so it is the first component and
// transform() is valid from the start.
GameObject::GameObject(std::string name) : objectName(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transformComponent = t.get();
    t->owner = this;
    components.push_back(std::move(t));
}

// The Transform was added first, so it goes last and the other components' destructors can still
// reach it.
GameObject::~GameObject() {
    // Children first, then components in reverse order of addition; no hooks run here
    // (the runtime ran OnDisable and OnDestroy before deleting).
    children.clear();
    while (!components.empty()) components.pop_back();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Log::Error("GameObject::Create called with no runtime: " + name);
        return nullptr;
    }
    // The constructor is private, which make_unique could not call.
    std::unique_ptr<GameObject> object(new GameObject(name));
    GameObject* raw = object.get();
    if (parent) {
        GameObject* p = parent->gameObject();
        raw->parentObject = p;
        raw->ownerScene = p->ownerScene;
        p->children.push_back(std::move(object));
    } else {
        Scene* scene = runtime->ActiveScene();
        raw->ownerScene = scene;
        scene->roots.push_back(std::move(object));
    }
    // Set directly, without hooks: the new object has only its Transform, and under an inactive
    // parent it must start inactive.
    raw->isActiveInHierarchy = raw->parentObject ? raw->parentObject->isActiveInHierarchy : true;
    return raw;
}

// Takes ownership, then starts a Behaviour in one of three ways: queued while an activation batch
// is open, woken now when the object is active, or left asleep until RefreshActiveInHierarchy
// first activates the object.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    components.push_back(std::move(component));
    auto* behaviour = dynamic_cast<Behaviour*>(raw);
    if (!behaviour) return;
    Runtime* runtime = Runtime::Current();
    if (runtime && runtime->InActivationBatch()) {
        runtime->QueueForActivation(behaviour);
        return;
    }
    if (isActiveInHierarchy) {
        // Set before the call, so that an Awake which switches the object off and on again is not
        // run twice.
        behaviour->awoken = true;
        behaviour->Awake();
        // Checked again because Awake may have disabled the behaviour, deactivated the object or
        // already led to its being enabled.
        if (behaviour->isEnabled && isActiveInHierarchy && !behaviour->enabledState && runtime)
            runtime->EnableBehaviour(behaviour);
    }
}

void GameObject::SetActive(bool active) {
    if (isActiveSelf == active) return;
    isActiveSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const bool parentActive = parentObject ? parentObject->isActiveInHierarchy : true;
    const bool now = isActiveSelf && parentActive;
    // Children depend on this flag and their own, so when it stays the same the whole subtree
    // does. Switching on a child of an inactive parent ends here, with no hooks run.
    if (now == isActiveInHierarchy) return;
    isActiveInHierarchy = now;
    Runtime* runtime = Runtime::Current();
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components[i].get());
        if (!b || b->IsMarkedForDestroy() || !runtime) continue;
        if (now) {
            if (b->batchPending) continue;  // its batch wakes it when the batch is complete
            if (!b->awoken) {
                b->awoken = true;
                b->Awake();
            }
            if (b->isEnabled && isActiveInHierarchy && !b->enabledState) runtime->EnableBehaviour(b);
        } else {
            // Routines stop before the disable step, and also for a behaviour that was not
            // enabled.
            runtime->Routines().StopAll(b);
            if (b->enabledState) runtime->DisableBehaviour(b);
        }
        if (isActiveInHierarchy != now) return;  // a hook flipped us again; that call finished the job
    }
    for (size_t i = 0; i < children.size(); ++i) children[i]->RefreshActiveInHierarchy();
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() {
    return parentObject ? parentObject->children : ownerScene->roots;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    ownerScene = scene;
    for (auto& child : children) child->SetSceneRecursive(scene);
}

// Moves the object, with its subtree, to the end of the new parent's children, or of its current
// scene's roots when newParent is null.
void GameObject::Reparent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parentObject) return;
    // The walk starts at newParent itself, so making an object its own parent is refused too.
    for (GameObject* p = newParent; p; p = p->parentObject) {
        if (p == this) {
            Log::Error("Cannot make " + objectName + " a child of its own descendant");
            return;
        }
    }
    Transform* t = transformComponent;
    // Read before the move, since these values depend on the old parent.
    const glm::vec3 worldPos = t->position();
    const glm::quat worldRot = t->rotation();
    const glm::vec3 worldScale = t->lossyScale();

    // Siblings picks the list by parentObject, so it has to be called before that pointer changes.
    auto& from = Siblings();
    std::unique_ptr<GameObject> self;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            self = std::move(*it);
            from.erase(it);
            break;
        }
    }
    if (!self) return;
    parentObject = newParent;
    if (newParent) {
        SetSceneRecursive(newParent->ownerScene);
        newParent->children.push_back(std::move(self));
    } else {
        ownerScene->roots.push_back(std::move(self));
    }
    t->MarkDirty();
    t->worldDirty = true;
    t->inverseDirty = true;
    if (worldPositionStays) {
        t->SetRotation(worldRot);
        const glm::vec3 parentScale = newParent ? newParent->transform()->lossyScale() : glm::vec3(1.0f);
        // Divided per axis: world scale 2 under a parent of scale 4 gives local scale 0.5.
        t->SetLocalScale(worldScale / parentScale);
        t->SetPosition(worldPos);
    }
    // Last, so that hooks run by a change of active state see the final parent, scene and pose.
    RefreshActiveInHierarchy();
}

void GameObject::SendMessage(const std::string& methodName) {
    for (size_t i = 0; i < components.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components[i].get())) b->CallMethod(methodName);
}

GameObject* GameObject::Find(const std::string& name) {
    // VisitAll cannot be stopped early, so the first match is kept and the rest of the walk does
    // nothing.
    GameObject* found = nullptr;
    VisitAll([&](GameObject* g) {
        if (!found && g->isActiveInHierarchy && !g->markedForDestroy && g->objectName == name) found = g;
    });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    VisitAll([&](GameObject* g) {
        if (!found && g->isActiveInHierarchy && !g->markedForDestroy && g->objectTag == tag) found = g;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    VisitAll([&](GameObject* g) {
        if (g->isActiveInHierarchy && !g->markedForDestroy && g->objectTag == tag) out.push_back(g);
    });
    return out;
}

}  // namespace engine

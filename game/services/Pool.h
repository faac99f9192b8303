#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace game {

// Reusable scene objects made from one template: an inactive object is free, an active one
// is in use. Handing out activates; giving back is simply deactivating the object.
class Pool {
public:
    Pool() = default;
    Pool(std::string name, const engine::Template* objectToPool, int poolSize, bool willGrow,
         engine::Transform* objectsContainer);
    virtual ~Pool() = default;

    void InitializePool();

    engine::GameObject* GetPooledObject(bool activateObject);
    engine::GameObject* GetPooledObject(const glm::vec3& position, bool activateObject);
    engine::GameObject* GetHierarchyPooledObject(bool activateObject);
    engine::GameObject* GetHierarchyPooledObject(const glm::vec3& position, bool activateObject);

    void ReturnToPoolEverything();
    engine::GameObject* AddObjectToPool();

    std::string name;
    const engine::Template* objectToPool = nullptr;
    int poolSize = 10;
    bool willGrow = true;
    engine::Ref<engine::Transform> objectsContainer;
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;

protected:
    struct DeferFill {};
    // Stores the settings without filling, for derived pools that must set up first.
    Pool(DeferFill, std::string name, const engine::Template* objectToPool, int poolSize, bool willGrow,
         engine::Transform* objectsContainer);

    // Called once for every object the pool creates, right after it was appended.
    virtual void InitPooledObject(engine::GameObject* /*pooledObject*/) {}
    // The first free object's index (growing the pool when allowed), or -1.
    int GetPooledObjectIndex(bool checkTypeActiveSelf);

private:
    engine::GameObject* GetPooledObject(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                        const glm::vec3& position);
};

}  // namespace game

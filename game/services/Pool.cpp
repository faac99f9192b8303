/*
 * Hands out inactive copies of one template again instead of creating new ones. The public getters
 * go through the private GetPooledObject, which takes an index from GetPooledObjectIndex and sets
 * that copy's active state. The active flag is the sole record of use. Entries are appended and
 * not removed singly, so an index stays valid for lists that derived pools keep alongside.
 */
#include "game/services/Pool.h"

namespace game {

using namespace engine;

Pool::Pool(std::string poolName, const Template* templateToPool, int size, bool grow, Transform* container)
    : Pool(DeferFill{}, std::move(poolName), templateToPool, size, grow, container) {
    // During this constructor virtual calls reach Pool's own InitPooledObject, so a derived pool
    // that overrides it takes the DeferFill constructor and fills from its own body.
    InitializePool();
}

Pool::Pool(DeferFill, std::string poolName, const Template* templateToPool, int size, bool grow, Transform* container)
    : name(std::move(poolName)),
      objectToPool(templateToPool),
      poolSize(size),
      willGrow(grow),
      objectsContainer(container) {}

void Pool::InitializePool() {
    pooledObjects.clear();
    if (!objectToPool) return;
    for (int i = 0; i < poolSize; ++i) {
        GameObject* copy = Templates::Instantiate(objectToPool);
        if (!copy) return;
        copy->SetActive(false);
        pooledObjects.emplace_back(copy);
        if (Transform* container = objectsContainer.Get()) copy->transform()->SetParent(container, true);
        InitPooledObject(copy);
    }
}

GameObject* Pool::AddObjectToPool() {
    if (!objectToPool) return nullptr;
    // Grown copies take the template's placement relative to the container.
    GameObject* copy = Templates::Instantiate(objectToPool, objectsContainer.Get());
    if (!copy) return nullptr;
    copy->SetActive(false);
    pooledObjects.emplace_back(copy);
    InitPooledObject(copy);
    return copy;
}

// Scans from index 0 and takes the first free copy. Under an inactive parent, a copy whose own
// flag is on counts as in use by activeSelf but as free by activeInHierarchy.
int Pool::GetPooledObjectIndex(bool checkTypeActiveSelf) {
    for (size_t i = 0; i < pooledObjects.size(); ++i) {
        GameObject* object = pooledObjects[i].Get();
        if (!object) continue;  // went with its scene; never handed out again
        const bool inUse = checkTypeActiveSelf ? object->activeSelf() : object->activeInHierarchy();
        if (!inUse) return static_cast<int>(i);
    }
    if (!willGrow || !AddObjectToPool()) return -1;
    // Growth appends, so the new copy is last: with 4 entries all in use it becomes the fifth, and
    // 4 is returned.
    return static_cast<int>(pooledObjects.size()) - 1;
}

GameObject* Pool::GetPooledObject(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                  const glm::vec3& position) {
    const int index = GetPooledObjectIndex(checkTypeActiveSelf);
    if (index < 0) return nullptr;
    GameObject* object = pooledObjects[static_cast<size_t>(index)].Get();
    // With activateObject false the copy still counts as free, so another call can return the same
    // one until the caller activates it.
    object->SetActive(activateObject);
    if (setPosition) object->transform()->SetPosition(position);
    return object;
}

GameObject* Pool::GetPooledObject(bool activateObject) { return GetPooledObject(true, activateObject, false, {}); }

GameObject* Pool::GetPooledObject(const glm::vec3& position, bool activateObject) {
    return GetPooledObject(true, activateObject, true, position);
}

GameObject* Pool::GetHierarchyPooledObject(bool activateObject) {
    return GetPooledObject(false, activateObject, false, {});
}

GameObject* Pool::GetHierarchyPooledObject(const glm::vec3& position, bool activateObject) {
    return GetPooledObject(false, activateObject, true, position);
}

void Pool::ReturnToPoolEverything() {
    for (auto& object : pooledObjects)
        if (GameObject* g = object.Get()) g->SetActive(false);
}

}  // namespace game

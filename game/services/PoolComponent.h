#pragma once

#include "game/services/Pool.h"

namespace game {

// A pool that also keeps, at the same index as each object, that object's T component
// (null where the object has none).
template <typename T>
class PoolComponent : public Pool {
public:
    PoolComponent(std::string name, const engine::Template* objectToPool, int poolSize, bool willGrow,
                  engine::Transform* objectsContainer)
        : Pool(DeferFill{}, std::move(name), objectToPool, poolSize, willGrow, objectsContainer) {
        // Filled here rather than in the base so that InitPooledObject below sees the list.
        InitializePool();
    }

    // Does not activate: the caller switches the component's object on itself.
    T* GetPooledComponent(bool checkTypeActiveSelf) {
        const int index = GetPooledObjectIndex(checkTypeActiveSelf);
        if (index < 0) return nullptr;
        return pooledComponents[static_cast<size_t>(index)].Get();
    }

    std::vector<engine::Ref<T>> pooledComponents;

protected:
    void InitPooledObject(engine::GameObject* pooledObject) override {
        pooledComponents.emplace_back(pooledObject->GetComponent<T>());
    }
};

}  // namespace game

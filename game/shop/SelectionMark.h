#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class ShopItems;

// Draws a shop item's selection mark: `mark` is shown exactly while the item is selected.
class SelectionMark : public engine::Behaviour {
public:
    // After every item and the shop controller have updated the marks this frame.
    void LateUpdate() override;

    engine::Ref<ShopItems> item;
    engine::Ref<engine::GameObject> mark;
};

}  // namespace game

#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class ShopItems;

// Draws what a shop item's cell says about it: `mark` is shown exactly while the item is
// selected; a locked item shows its price tag, an owned one `ownedLabel` ("Select") in its
// place, and the selected one `selectedLabel`.
class SelectionMark : public engine::Behaviour {
public:
    // After every item and the shop controller have updated the marks this frame.
    void LateUpdate() override;

    engine::Ref<ShopItems> item;
    engine::Ref<engine::GameObject> mark;
    engine::Ref<engine::GameObject> priceTag;
    engine::Ref<engine::GameObject> ownedLabel;
    engine::Ref<engine::GameObject> selectedLabel;
};

}  // namespace game

#include "game/shop/SelectionMark.h"

#include "engine/core/GameObject.h"
#include "game/shop/ShopItems.h"

namespace game {

void SelectionMark::LateUpdate() {
    const ShopItems* shopItem = item.Get();
    engine::GameObject* shown = mark.Get();
    if (shopItem && shown) shown->SetActive(shopItem->isSelected);
}

}  // namespace game

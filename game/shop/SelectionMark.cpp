#include "game/shop/SelectionMark.h"

#include "engine/core/GameObject.h"
#include "game/shop/ShopItems.h"
#include "game/shop/StoreManager.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* g = object.Get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

}  // namespace

void SelectionMark::LateUpdate() {
    const ShopItems* shopItem = item.Get();
    if (!shopItem) return;
    // The special offer writes the selection without telling the item: the store's reading counts too.
    const StoreManager* store = shopItem->storeManager.Get();
    const bool selected =
        shopItem->isSelected || (store && shopItem->isUnlock && store->SelectedBall == shopItem->ItemNo);
    Show(mark, selected);
    Show(priceTag, !shopItem->isUnlock);
    Show(ownedLabel, shopItem->isUnlock && !selected);
    Show(selectedLabel, shopItem->isUnlock && selected);
}

}  // namespace game

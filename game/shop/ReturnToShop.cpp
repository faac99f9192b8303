#include "game/shop/ReturnToShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

using namespace engine;

void ReturnToShop::Arm() { armedFrame = Time::frameCount(); }

void ReturnToShop::OnEnable() {
    // A press that only showed the lock notice must not bring the shop back later.
    openedFromShop = armedFrame == Time::frameCount();
    armedFrame = -1;
}

void ReturnToShop::OnDisable() {
    if (!openedFromShop) return;
    openedFromShop = false;
    if (gameObject()->IsMarkedForDestroy()) return;  // the scene is going away
    GameObject* shop = storeMenu.Get();
    if (shop && !shop->activeSelf() && !shop->IsMarkedForDestroy()) shop->SetActive(true);
}

}  // namespace game

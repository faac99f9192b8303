#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// On the special-skin offer's panel: when the offer was opened from the shop (which hides
// itself for it), the shop comes back once the offer closes, whichever way it closes.
class ReturnToShop : public engine::Behaviour {
public:
    // Opened in the frame the shop's button asked for it: remember to bring the shop back.
    void OnEnable() override;
    // Closed: the shop returns if it was left for the offer.
    void OnDisable() override;

    // Called by the shop's special-skin button before the offer may open.
    void Arm();

    engine::Ref<engine::GameObject> storeMenu;

private:
    long long armedFrame = -1;
    bool openedFromShop = false;
};

}  // namespace game

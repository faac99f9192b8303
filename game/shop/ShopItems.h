#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/persistence/PrefsKeys.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class StoreManager;

// One ball skin of the shop, on the skin's button (whose image is the skin's picture): shows
// the price and the lock, buys the skin with coins or selects it once owned, and can be
// unlocked for free by the shop's random unlock.
class ShopItems : public engine::Behaviour {
public:
    static constexpr const char* SELECTED_BALL_PREFS_NAME = PrefsKeys::SELECTED_BALL;
    static constexpr const char* UNLOCK_PREFS_PREFIX = PrefsKeys::BALL_UNLOCK_PREFIX;
    static constexpr float NOT_ENOUGH_COINS_SEC = 2.5f;

    ShopItems() = default;
    ShopItems(const ShopItems&) = delete;
    ShopItems& operator=(const ShopItems&) = delete;

    // On creation: binds activeFalse for the delayed hide; finds the shop controller above
    // when none was set.
    void Awake() override;
    // Once: the preview, the selection mark, the balance and the lock state from the store.
    void Start() override;
    // Every frame: lock state from the store, the price label, an owned item shown as owned.
    void Update() override;

    // The item's button: buy the skin, or select it when owned.
    void BallBuyPrice();
    // ItemCode and isUnlock from the store; only ever sets isUnlock.
    void SetItemCode();
    // The preview shows this item's picture.
    void DisplayImage();
    // An owned item: no lock, button interactable.
    void BoolChecker();
    // Unlock and select without payment, and save the store (the random unlock).
    void unlockSpecial();
    // Hides the not-enough-coins message (delayed call by name).
    void activeFalse();

    int ItemNo = 0;
    bool isUnlock = false;
    bool isSelected = false;
    int BallPrice = 0;
    std::string ItemCode;
    engine::Ref<engine::GameObject> _lockIcon;
    engine::Ref<engine::Image> displayImage;
    engine::Ref<engine::Text> notEnughCoin;
    engine::Ref<engine::Text> priceText;
    engine::Ref<StoreManager> storeManager;

private:
    int Money = 0;
};

}  // namespace game

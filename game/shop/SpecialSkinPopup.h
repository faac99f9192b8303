#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/persistence/PrefsKeys.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

// The shop's offer of a special skin: each time it opens it draws one special skin (9 to 17)
// the player does not own, shows its picture and the price, and sells it for coins. It closes
// itself when nothing is left to offer and after a purchase.
class SpecialSkinPopup : public engine::Behaviour {
public:
    static constexpr int FIRST_SPECIAL_SKIN = 9;
    static constexpr int LAST_SPECIAL_SKIN = 17;
    static constexpr int DEFAULT_PRICE = 500;
    static constexpr float NOT_ENOUGH_COINS_SEC = 1.0f;
    static constexpr const char* SELECTED_BALL_PREFS_NAME = PrefsKeys::SELECTED_BALL;
    static constexpr const char* UNLOCK_PREFS_PREFIX = PrefsKeys::BALL_UNLOCK_PREFIX;

    SpecialSkinPopup() = default;
    SpecialSkinPopup(const SpecialSkinPopup&) = delete;
    SpecialSkinPopup& operator=(const SpecialSkinPopup&) = delete;

    // On creation: binds hideNotEnough for the delayed hide.
    void Awake() override;
    // Each opening: the message hidden, and a fresh draw of the skin on offer.
    void OnEnable() override;

    void showSpecialSkinToUnlock();
    // The buy button.
    void unlockCoinsButton();
    void hideNotEnough();

    engine::Ref<engine::Image> skinImage;
    // The pictures of skins 9 to 17: skin n at n - 9.
    std::vector<std::shared_ptr<engine::Sprite>> skinsSpecial;
    int unlockCoins = DEFAULT_PRICE;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::GameObject> notEnoughCoins;

    std::vector<int> specialSkinIndexes;
    int selectedIndex = 0;
};

}  // namespace game

#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/persistence/PrefsKeys.h"

namespace engine {
class GameObject;
}

namespace game {

class ShopItems;

// The shop screen: keeps every item's selection mark on the selected skin, grants extra
// coins and unlocks a random locked skin for rewarded adverts, and shows the special-skin
// button's lock while the special offer is out of reach.
class StoreManager : public engine::Behaviour {
public:
    static constexpr const char* SELECTED_BALL_PREFS_NAME = PrefsKeys::SELECTED_BALL;
    static constexpr const char* LAST_LEVEL_PREFS_NAME = PrefsKeys::LAST_LEVEL;
    // The special offer opens at this level number ("lastLevel" + 1).
    static constexpr int SPECIAL_SKIN_LEVEL = 25;
    static constexpr int EXTRA_COINS_MIN = 150;
    static constexpr int EXTRA_COINS_MAX = 250;  // excluded
    static constexpr int EXTRA_COIN_FLIGHTS = 24;
    static constexpr float EXTRA_FLIGHT_MIN_SEC = 0.6f;
    static constexpr float EXTRA_FLIGHT_MAX_SEC = 1.3f;
    static constexpr float EXTRA_FLIGHT_LIFE_SEC = 2.0f;

    StoreManager() = default;
    StoreManager(const StoreManager&) = delete;
    StoreManager& operator=(const StoreManager&) = delete;

    // Every frame: the selection from the store, other items' marks cleared, the preview on
    // the selected skin, the special lock.
    void Update() override;

    // The extra-coins button: a rewarded advert, then SimpleGetCoins.
    void extraCoinsButton();
    void SimpleGetCoins(bool obj);
    // The random-unlock button: a rewarded advert, then unlockRandomCallback.
    void unlockRandomBtnPress();
    void unlockRandomCallback(bool flag);
    // The special-skin button's lock shows while the level number is below SPECIAL_SKIN_LEVEL.
    void checkSpecialSkinLocked();

    std::vector<engine::Ref<ShopItems>> _shopItems;
    int SelectedBall = 0;
    std::vector<int> lockedIndex;
    engine::Ref<engine::GameObject> coinTemplate;
    engine::Ref<engine::GameObject> extraCoinButton;
    engine::Ref<engine::GameObject> coinBar;
    engine::Ref<engine::GameObject> lockSpecialSkinBtn;

private:
    // The skin the preview shows, so it is set again only when the selection changes.
    int previewedBall = -1;
};

}  // namespace game

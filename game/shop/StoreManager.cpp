/*
 * Runs the shop around one stored number, the selected skin, which Update reads afresh from
 * PlayerPrefs and passes on to the items. Each advert button works in two steps: the press asks
 * for a rewarded advert, and its completion calls SimpleGetCoins or unlockRandomCallback, which do
 * nothing unless the reward was earned. Coins go through the scene's UIController, a random unlock
 * through the chosen item's unlockSpecial.
 */
#include "game/shop/StoreManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/shop/CoinFlight.h"
#include "game/shop/ShopItems.h"
#include "game/ui/UIController.h"
#include "sdk/Adverts.h"

namespace game {

using namespace engine;

void StoreManager::Update() {
    SelectedBall = PlayerPrefs::GetInt(SELECTED_BALL_PREFS_NAME, 0);
    for (const Ref<ShopItems>& ref : _shopItems) {
        ShopItems* item = ref.Get();
        if (!item) continue;
        if (item->ItemNo != SelectedBall) item->isSelected = false;
        // Whatever chose the skin (a purchase, the offer, the random unlock, a failed purchase
        // falling back to the default), the preview shows it.
        else if (previewedBall != SelectedBall)
            item->DisplayImage();
    }
    // Set after the loop, because the items above compare with the old value; it starts at -1, so
    // skin 0 also counts as a change on the first frame.
    previewedBall = SelectedBall;
    if (lockSpecialSkinBtn) checkSpecialSkinLocked();
}

void StoreManager::extraCoinsButton() {
    // The completion may come after the scene is gone: it reaches us only through a weak handle.
    Ref<StoreManager> self(this);
    sdk::Adverts::ShowRewarded([self](bool earned) {
        if (StoreManager* store = self.Get()) store->SimpleGetCoins(earned);
    });
}

void StoreManager::SimpleGetCoins(bool obj) {
    if (!obj) return;
    UIController* wallet = GameObject::FindObjectOfType<UIController>(true);
    if (!wallet) {
        Log::Warning("StoreManager: no UIController in the scene; the extra coins are not granted");
        return;
    }
    wallet->RandomCoin(EXTRA_COINS_MIN, EXTRA_COINS_MAX);
    wallet->SaveCoin();
    wallet->coinGain = 0;
    if (Button* mainMenuAdd = wallet->MainMenuAddButton.Get()) mainMenuAdd->SetInteractable(false);
    // Only for show: the coins are granted above, and the number of flights does not follow the
    // amount.
    for (int i = 0; i < EXTRA_COIN_FLIGHTS; ++i)
        CoinFlight::Launch(coinTemplate.Get(), extraCoinButton.Get(), coinBar.Get(), EXTRA_FLIGHT_MIN_SEC,
                           EXTRA_FLIGHT_MAX_SEC, EXTRA_FLIGHT_LIFE_SEC);
}

void StoreManager::unlockRandomBtnPress() {
    Ref<StoreManager> self(this);
    sdk::Adverts::ShowRewarded([self](bool earned) {
        if (StoreManager* store = self.Get()) store->unlockRandomCallback(earned);
    });
}

void StoreManager::unlockRandomCallback(bool flag) {
    if (!flag) return;
    // Holds places in _shopItems, not item numbers: with {2, 5, 7} and r = 1, the item at place 5
    // is unlocked. Null entries never get in, so the pick needs no check.
    lockedIndex.clear();
    for (int p = 0; p < static_cast<int>(_shopItems.size()); ++p) {
        ShopItems* item = _shopItems[static_cast<size_t>(p)].Get();
        if (!item) continue;
        item->SetItemCode();
        if (!item->isUnlock) lockedIndex.push_back(p);
    }
    if (lockedIndex.empty()) return;
    const int r = Random::Range(0, static_cast<int>(lockedIndex.size()));
    _shopItems[static_cast<size_t>(lockedIndex[static_cast<size_t>(r)])]->unlockSpecial();
}

void StoreManager::checkSpecialSkinLocked() {
    GameObject* lock = lockSpecialSkinBtn.Get();
    if (!lock) return;
    // Widened before adding 1, so a stored INT_MAX cannot overflow. A stored 23 gives 24 and shows
    // the lock; 24 gives 25 and hides it.
    const long long levelNumber = static_cast<long long>(PlayerPrefs::GetInt(LAST_LEVEL_PREFS_NAME, 0)) + 1;
    lock->SetActive(levelNumber < SPECIAL_SKIN_LEVEL);
}

}  // namespace game

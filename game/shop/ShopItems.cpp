/*
 * Runs one skin's cell in the shop, with the saved preferences as the source of truth for
 * ownership and selection. Update rereads the unlock key each frame and refreshes the price and
 * lock from it, so the buying methods only need to save the key. A press ends in selecting an
 * owned skin, buying a locked one, or falling back to skin 0 when coins are short.
 */
#include "game/shop/ShopItems.h"

#include <charconv>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/persistence/CoinBalance.h"
#include "game/shop/StoreManager.h"

namespace game {

using namespace engine;

namespace {

void SpawnBall(int ball) {
    if (GameController* controller = GameController::instance) controller->SpawnSelectedBall(ball);
}

}  // namespace

void ShopItems::Awake() {
    BindMethod("activeFalse", &ShopItems::activeFalse);
    if (!storeManager) storeManager = gameObject()->GetComponentInParent<StoreManager>();
    // Last resort when no parent holds the controller: search the scene.
    if (!storeManager) storeManager = GameObject::FindObjectOfType<StoreManager>(true);
}

void ShopItems::Start() {
    if (ItemNo == 0 || ItemNo == 9) DisplayImage();
    if (PlayerPrefs::GetInt(SELECTED_BALL_PREFS_NAME, 0) == ItemNo) isSelected = true;
    Money = CoinBalance::Get();
    SetItemCode();
    if (isSelected) DisplayImage();
    if (PlayerPrefs::GetInt(SELECTED_BALL_PREFS_NAME, 0) == ItemNo) DisplayImage();
}

void ShopItems::Update() {
    SetItemCode();
    if (Text* price = priceText.Get()) {
        // An int needs at most 11 characters. to_chars writes no terminator, so the length comes
        // from the returned pointer.
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof(digits), BallPrice);
        price->SetText(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
    }
    BoolChecker();
}

void ShopItems::SetItemCode() {
    // Items from 1 up are unlocked by a saved 1 under the prefix plus their number; item 0 has no
    // key and is owned from the start.
    if (ItemNo >= 1) {
        // Short enough for the string's own buffer: no allocation in the per-frame refresh.
        ItemCode = UNLOCK_PREFS_PREFIX + std::to_string(ItemNo);
        if (PlayerPrefs::GetInt(ItemCode, 0) == 1) isUnlock = true;
    } else {
        isUnlock = true;
    }
}

void ShopItems::DisplayImage() {
    Image* preview = displayImage.Get();
    const Image* own = GetComponent<Image>();
    if (!preview || !own) return;
    preview->SetSprite(own->sprite());
}

void ShopItems::BoolChecker() {
    // A locked item is left untouched, so its button keeps whatever state the scene gave it.
    if (!isUnlock) return;
    if (GameObject* lock = _lockIcon.Get()) lock->SetActive(false);
    if (Button* button = GetComponent<Button>()) button->SetInteractable(true);
}

void ShopItems::BallBuyPrice() {
    // A press before the first refresh must not write under an empty key.
    if (ItemCode.empty() && ItemNo >= 1) ItemCode = UNLOCK_PREFS_PREFIX + std::to_string(ItemNo);
    // Read afresh, because coins may have been earned or spent since Start.
    Money = CoinBalance::Get();
    Log::Info("unlock : 0");
    if (isUnlock) {
        Log::Info(std::string("unlock : ") + (isSelected ? "True" : "False"));
        // An owned skin costs nothing and goes straight to the shared spawn and save at the end.
        isSelected = true;
    } else if (BallPrice > Money) {
        // With a price of 500 and 499 coins the press lands here, while exactly 500 buys. The
        // selection drops back to skin 0 in the game, the store controller and the preferences
        // alike.
        Log::Info("unlock : 2");
        SpawnBall(0);
        if (StoreManager* store = storeManager.Get()) store->SelectedBall = 0;
        PlayerPrefs::SetInt(SELECTED_BALL_PREFS_NAME, 0);
        PlayerPrefs::Save();
        if (Text* message = notEnughCoin.Get()) {
            // Switching off first makes the message enable anew even if it is still showing from
            // an earlier press.
            message->gameObject()->SetActive(false);
            message->gameObject()->SetActive(true);
        }
        Invoke("activeFalse", NOT_ENOUGH_COINS_SEC);
        // Leaves before the shared ending, which would save this unowned skin as the selected one.
        return;
    } else {
        Log::Info("unlock : 1");
        if (GameObject* lock = _lockIcon.Get()) lock->SetActive(false);
        isSelected = true;
        // The skin is saved owned in the same transaction that takes its price.
        CoinBalance::TrySpend(BallPrice, [this] { PlayerPrefs::SetInt(ItemCode, 1); });
        // Brings the cached balance in line with what the purchase left.
        Money = CoinBalance::Get();
    }
    SpawnBall(ItemNo);
    PlayerPrefs::SetInt(SELECTED_BALL_PREFS_NAME, ItemNo);
    PlayerPrefs::Save();
}

void ShopItems::unlockSpecial() {
    if (ItemCode.empty() && ItemNo >= 1) ItemCode = UNLOCK_PREFS_PREFIX + std::to_string(ItemNo);
    if (GameObject* lock = _lockIcon.Get()) lock->SetActive(false);
    isSelected = true;
    // isUnlock is not set here; the next Update reads this 1 back through SetItemCode and raises
    // it.
    PlayerPrefs::SetInt(ItemCode, 1);
    SpawnBall(ItemNo);
    PlayerPrefs::SetInt(SELECTED_BALL_PREFS_NAME, ItemNo);
    PlayerPrefs::Save();
}

void ShopItems::activeFalse() {
    if (Text* message = notEnughCoin.Get()) message->gameObject()->SetActive(false);
}

}  // namespace game

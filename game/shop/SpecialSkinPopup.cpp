/*
 * Offers one random unowned skin each time the panel is enabled and sells it for unlockCoins. The
 * pick is kept in selectedIndex, which the buy button uses later, so the skin shown and the skin
 * sold are the same. The panel closes itself after a purchase or when nothing is left to offer.
 */
#include "game/shop/SpecialSkinPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/persistence/CoinBalance.h"

namespace game {

using namespace engine;

namespace {

std::string UnlockKey(int skin) { return SpecialSkinPopup::UNLOCK_PREFS_PREFIX + std::to_string(skin); }

}  // namespace

// Invoke finds the method by this name, so the two strings must match.
void SpecialSkinPopup::Awake() { BindMethod("hideNotEnough", &SpecialSkinPopup::hideNotEnough); }

void SpecialSkinPopup::OnEnable() {
    // Clears a message left showing when the panel was last closed.
    if (GameObject* message = notEnoughCoins.Get()) message->SetActive(false);
    showSpecialSkinToUnlock();
}

void SpecialSkinPopup::showSpecialSkinToUnlock() {
    // The list outlives each opening; without clearing, skins bought since would still be drawn.
    specialSkinIndexes.clear();
    for (int n = FIRST_SPECIAL_SKIN; n <= LAST_SPECIAL_SKIN; ++n)
        if (PlayerPrefs::GetInt(UnlockKey(n), 0) == 0) specialSkinIndexes.push_back(n);
    if (specialSkinIndexes.empty()) {
        Log::Info("all unlocked");
        // Nothing left to sell, so the panel switches itself off while still being enabled.
        gameObject()->SetActive(false);
        return;
    }
    // The draw is used as an index, so the upper bound has to be excluded: three skins left give
    // 0, 1 or 2.
    const int r = Random::Range(0, static_cast<int>(specialSkinIndexes.size()));
    selectedIndex = specialSkinIndexes[static_cast<size_t>(r)];
    Log::Info("temp skin : " + std::to_string(selectedIndex - FIRST_SPECIAL_SKIN));
    Log::Info("selected skin : " + std::to_string(selectedIndex));
    // Pictures are stored from the first special skin on, so that skin uses entry 0.
    const size_t picture = static_cast<size_t>(selectedIndex - FIRST_SPECIAL_SKIN);
    if (Image* image = skinImage.Get()) {
        // Without a picture the image keeps its previous sprite, and the skin can still be bought.
        if (picture < skinsSpecial.size())
            image->SetSprite(skinsSpecial[picture]);
        else
            Log::Warning("SpecialSkinPopup: no picture for skin " + std::to_string(selectedIndex));
    }
    if (Text* price = priceText.Get()) price->SetText(std::to_string(unlockCoins));
}

void SpecialSkinPopup::unlockCoinsButton() {
    // The panel may never have made a pick; this check keeps a number outside the special range
    // from being charged for and saved.
    if (selectedIndex < FIRST_SPECIAL_SKIN || selectedIndex > LAST_SPECIAL_SKIN) {
        Log::Warning("SpecialSkinPopup: no special skin on offer; nothing bought");
        return;
    }
    // The skin, the selection and the balance are saved together.
    const bool bought = CoinBalance::TrySpend(unlockCoins, [this] {
        PlayerPrefs::SetInt(UnlockKey(selectedIndex), 1);
        if (GameController* controller = GameController::instance) controller->SpawnSelectedBall(selectedIndex);
        PlayerPrefs::SetInt(SELECTED_BALL_PREFS_NAME, selectedIndex);
    });
    if (!bought) {
        // The panel stays open with the same pick, so the player can try again.
        Log::Info("not enough coins to unlock");
        if (GameObject* message = notEnoughCoins.Get()) message->SetActive(true);
        Invoke("hideNotEnough", NOT_ENOUGH_COINS_SEC);
        return;
    }
    Log::Info("unlocked skin : " + std::to_string(selectedIndex));
    gameObject()->SetActive(false);
}

void SpecialSkinPopup::hideNotEnough() {
    if (GameObject* message = notEnoughCoins.Get()) message->SetActive(false);
}

}  // namespace game

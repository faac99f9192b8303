/*
 * Polls the coin balance every frame to colour the button and its price, and checks it again at
 * the tap, so the tap goes by the balance of that moment and not by the colours last drawn.
 */
#include "game/ui/ReviveCoinsOffer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/persistence/CoinBalance.h"

namespace game {

using namespace engine;

void ReviveCoinsOffer::Awake() { BindMethod("HideMessage", &ReviveCoinsOffer::HideMessage); }

bool ReviveCoinsOffer::Affordable() const { return CoinBalance::Get() >= GameController::REVIVE_PRICE; }

void ReviveCoinsOffer::Update() {
    const bool affordable = Affordable();
    if (Image* image = buttonImage.Get()) image->SetColor(affordable ? buttonColor : unaffordableColor);
    if (Text* price = priceText.Get()) price->SetColor(affordable ? priceColor : warningColor);
}

void ReviveCoinsOffer::Tap() {
    if (Affordable()) {
        if (GameController* flow = GameController::instance) flow->coinsRevive();
        return;
    }
    // Off and on again, so a second tap starts the message afresh.
    if (GameObject* message = notEnoughCoins.Get()) {
        message->SetActive(false);
        message->SetActive(true);
    }
    // Drops the hide still pending from an earlier tap, which would otherwise fire on its old
    // schedule and cut the restarted message short of its full time.
    CancelInvoke("HideMessage");
    Invoke("HideMessage", NOT_ENOUGH_COINS_SEC);
}

void ReviveCoinsOffer::HideMessage() {
    if (GameObject* message = notEnoughCoins.Get()) message->SetActive(false);
}

}  // namespace game

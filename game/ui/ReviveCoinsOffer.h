#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// The revive-for-coins button of the revive offer: greyed, with its price in the warning
// colour, while the balance is below the price; a tap then shows the "not enough coins"
// message for a while instead of reviving. With enough coins a tap revives through the flow
// controller.
class ReviveCoinsOffer : public engine::Behaviour {
public:
    static constexpr float NOT_ENOUGH_COINS_SEC = 2.5f;

    // On creation: binds HideMessage for the delayed hide.
    void Awake() override;
    // Every frame while the offer shows: the button's look follows the balance.
    void Update() override;

    // The button's click.
    void Tap();
    void HideMessage();
    bool Affordable() const;

    engine::Ref<engine::Image> buttonImage;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::GameObject> notEnoughCoins;
    engine::Color buttonColor = engine::Color::White();
    engine::Color unaffordableColor = engine::Color::White();
    engine::Color priceColor = engine::Color::White();
    engine::Color warningColor = engine::Color::White();
};

}  // namespace game

#pragma once

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace game {
class ShopItems;
class SpecialSkinPopup;
class StoreManager;
}  // namespace game

namespace content {

// What BuildShop made, for the scene that wires the shop to its UIController.
struct ShopObjects {
    // The shop screen "StoreMenu" with its StoreManager; active as built.
    engine::GameObject* storeMenu = nullptr;
    game::StoreManager* storeManager = nullptr;
    // Skin order: items[n] sells skin n on the button "Skin<n>Button".
    std::vector<game::ShopItems*> items;
    engine::Image* displayImage = nullptr;         // "ShopPreviewImage"
    engine::GameObject* coinBar = nullptr;         // "ShopCoinBar": the shop's coin counter
    engine::Text* coinText = nullptr;              // its balance label, one of the wallet's MoneyText
    engine::GameObject* coinTemplate = nullptr;    // inactive "Coin" under the shop, the StoreManager's
    engine::Button* closeButton = nullptr;         // "ShopCloseButton": not wired here
    engine::Button* randomUnlockButton = nullptr;  // "RandomUnlockButton": StoreManager::unlockRandomBtnPress
    engine::Button* extraCoinsButton = nullptr;    // "ExtraCoinsButton": StoreManager::extraCoinsButton
    // "SpecialSkinButton": to be wired to UIController::onSpecialSkinButton (after BuildShop,
    // whose own handler on it must run first).
    engine::Button* specialSkinButton = nullptr;
    engine::GameObject* lockSpecialSkinBtn = nullptr;     // the button's lock overlay
    engine::GameObject* infoTextSpecialUnlock = nullptr;  // the lock notice, inactive

    // The special-skin offer "SpecialSkinMenu" (UIController's SpecialSkinMenu and the flow
    // controller's SpecialSkinPanel): inactive as built; opening it draws a skin.
    engine::GameObject* specialSkinMenu = nullptr;
    game::SpecialSkinPopup* specialSkinPopup = nullptr;
    engine::Button* specialBuyButton = nullptr;    // "SpecialSkinBuyButton": wired to unlockCoinsButton
    engine::Button* specialCloseButton = nullptr;  // "SpecialSkinCloseButton": wired, closes the offer
    engine::Text* specialCoinText = nullptr;       // the offer's balance label, one of the wallet's MoneyText
};

// The coin picture of the coin counters and coin flights, drawn in code.
std::shared_ptr<engine::Sprite> CoinSprite();

// The shop's templates ("Coin" and the ball skins Ball0 .. Ball17).
void RegisterShopTemplates();
constexpr const char* COIN_TEMPLATE = "Coin";
// An inactive coin under `parent`, made from the "Coin" template: the object a wallet clones
// for its coin flights.
engine::GameObject* CreateCoinTemplate(engine::Transform* parent);

// The prices of the shop's items, in skin order.
const std::array<int, 18>& ShopPrices();

// Builds the shop screen stretched over `shopParent` and the special-skin offer stretched
// over `popupParent` (the shop's parent when null), both under a canvas.
ShopObjects BuildShop(engine::RectTransform* shopParent, engine::RectTransform* popupParent = nullptr);

}  // namespace content

#include "content/GameScene.h"
#include "content/GameWidgets.h"
#include "content/ShopContent.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIController.h"

// The Game scene's shop and special-skin offer, clear of the advert banner, wired to the
// interface's controller.

namespace content {

using namespace engine;
using W = GameWidgets;

void GameScene::BuildShop(Interface& out, game::UIController* ui, RectTransform* root) {
    // The shop keeps clear of the advert banner at the foot of the screen.
    RectTransform* area = UiKit::Stretched("ShopArea", root->transform());
    area->SetSizeDelta({0.0f, -W::BOTTOM_CLEAR});
    area->SetAnchoredPosition({0.0f, W::BOTTOM_CLEAR * 0.5f});
    ShopObjects shop = content::BuildShop(area, area);
    if (!shop.storeMenu) {
        // No shop content: the shop button opens an empty panel with a way back.
        GameObject* empty = W::Veil("StoreMenu", area->transform(), 0.9f);
        W::Label("StoreMenuEmptyText", empty->transform(), {0.0f, 0.0f}, {900.0f, 120.0f}, "Shop", 80.0f,
                 Color::White(), "shop.title");
        out.shopClose = W::RoundButton("ShopCloseButton", empty->transform(), {1.0f, 1.0f}, {-100.0f, -100.0f}, 120.0f,
                                       W::GREY, UiArt::Icon::Close);
        ui->StoreMenu = empty;
        return;
    }
    ui->StoreMenu = shop.storeMenu;
    ui->SpecialSkinMenu = shop.specialSkinMenu;
    ui->infoTextSpecialUnlock = shop.infoTextSpecialUnlock;
    if (shop.coinText) ui->MoneyText.emplace_back(shop.coinText);
    if (shop.specialCoinText) ui->MoneyText.emplace_back(shop.specialCoinText);
    if (shop.specialSkinButton)
        shop.specialSkinButton->onClick.Add(UiKit::Call(ui, &game::UIController::onSpecialSkinButton));
    out.shopClose = shop.closeButton;
    out.specialSkinMenu = shop.specialSkinMenu;
}

}  // namespace content

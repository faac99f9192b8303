#include "content/ComboContent.h"
#include "content/GameScene.h"
#include "content/ShopContent.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKit.h"
#include "game/gameplay/PlayerController.h"
#include "game/shop/CoinCounterPulse.h"
#include "game/ui/SafeArea.h"
#include "game/ui/UIController.h"

// The Game scene's interface: the canvas with its controller, the safe area, and the panels
// in the order they are drawn (a later one over an earlier one).

namespace content {

using namespace engine;

GameScene::Interface GameScene::BuildInterface(game::PlayerController* ball) {
    Interface out;
    GameObject* canvasObject = GameObject::Create("UI");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetSortingOrder(UI_SORTING_ORDER);
    auto* ui = canvasObject->AddComponent<game::UIController>();
    ui->playerController = ball;
    out.ui = ui;

    RectTransform* safe = UiKit::Stretched("SafeArea", canvasObject->transform());
    safe->gameObject()->AddComponent<game::SafeArea>();
    Transform* root = safe->transform();

    GameObject* menu = UiKit::Stretched("GameMenu", root)->gameObject();
    ui->GameMenu = menu;
    Transform* tapLayer = BuildHud(out, ui, menu->transform());
    BuildMainMenu(out, ui, tapLayer);
    BuildSettingBar(out, ui, tapLayer);
    ComboContent::Build(ball, menu->transform());
    BuildReleaseHint(ball, menu->transform());
    BuildGameOver(out, ui, root);
    BuildWin(out, ui, root);
    BuildSettings(out, ui, root);
    BuildShop(out, ui, safe);
    BuildPause(ui, root);
    BuildDialogs(out, ui, root);

    ui->MoneyText.insert(ui->MoneyText.begin(), ui->StoreCoinText);
    ui->coinTemplate = CreateCoinTemplate(root);
    // Last, so that flying coins pass over the HUD and every panel.
    ui->coinFlightLayer = UiKit::Stretched("CoinFlights", root)->transform();
    // Over the flights, the counter's coin lights up as they land, whatever panel dims it.
    if (game::CoinCounterPulse* pulse = ui->coinCounterPulse.Get()) {
        RectTransform* flash = UiKit::Pinned("CoinCounterFlash", root, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                             RectTransform::Of(pulse->gameObject())->sizeDelta());
        pulse->flash = UiKit::AddImage(flash->gameObject(), CoinSprite(), {.color = Color(1.0f, 1.0f, 1.0f, 0.0f)});
    }
    return out;
}

}  // namespace content

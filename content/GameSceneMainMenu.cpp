/*
 * Fills the layer returned by BuildHud with the level pill, the prompt and a row of buttons at the
 * foot, so they show and hide together with that layer. The shop and coin buttons are wired to the
 * controller here, while the settings button is only handed out through the Interface for its
 * caller to connect.
 */
#include "content/GameScene.h"
#include "content/GameWidgets.h"
#include "content/TableText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIController.h"

// The Game scene's main menu over the tap-to-play layer: the level, the prompt and the
// buttons at the foot (settings, shop, coins for an advert).

namespace content {

using namespace engine;
using W = GameWidgets;
using Icon = UiArt::Icon;

void GameScene::BuildMainMenu(Interface& out, game::UIController* ui, Transform* tap) {
    RectTransform* levelRow = UiKit::Centered("MenuLevel", tap, {0.0f, -160.0f}, {420.0f, 110.0f});
    UiKit::AddImage(levelRow->gameObject(), UiArt::Pill(), {.color = W::ACCENT});
    // The caption is right-aligned and ends at x = 60 (-60 + 120); the number is left-aligned and
    // starts at 80 (150 - 70). The gap between them therefore stays put whatever the language or
    // the number of digits.
    Text* caption = W::Label("MenuLevelCaption", levelRow->transform(), {-60.0f, 0.0f}, {240.0f, 100.0f}, "Level ",
                             62.0f, Color::White());
    caption->SetAlignment(TextAnchor::MiddleRight);
    // The number is kept out of the localized text and has its own label, so a new level changes
    // only LevelNumText.
    TableText::Localize(caption, "hud.level", {""});
    ui->LevelNumText =
        W::Label("LevelNumText", levelRow->transform(), {150.0f, 0.0f}, {140.0f, 100.0f}, "1", 66.0f, Color::White());
    ui->LevelNumText->SetAlignment(TextAnchor::MiddleLeft);
    RectTransform* promptBox = UiKit::Centered("TapToPlayPrompt", tap, {0.0f, -360.0f}, {860.0f, 220.0f});
    UiKit::AddImage(promptBox->gameObject(), UiArt::Pill(), {.color = Color(0.0f, 0.0f, 0.0f, 0.28f)});
    W::Label("TapToPlayText", promptBox->transform(), {0.0f, 30.0f}, {820.0f, 110.0f}, "Tap to play", 88.0f,
             Color::White(), "hud.tap_to_play");
    W::Label("HoldToSmashText", promptBox->transform(), {0.0f, -58.0f}, {820.0f, 70.0f}, "Hold to smash", 48.0f,
             Color(1.0f, 1.0f, 1.0f, 0.85f), "hud.hold_to_smash");

    // Measured from the bottom centre and lifted by BOTTOM_CLEAR to stay off the advert banner.
    // The 150-unit round buttons top out at BOTTOM_CLEAR + 160, which leaves 15 units below the
    // settings bar, whose foot is at BOTTOM_CLEAR + 175; moving this row means moving the bar too.
    const glm::vec2 foot{0.5f, 0.0f};
    const float footY = W::BOTTOM_CLEAR + 85.0f;
    out.settingsToggle = W::RoundButton("SettingsButton", tap, foot, {-390.0f, footY}, 150.0f, W::BLUE, Icon::Settings);
    Button* shop = W::RoundButton("ShopButton", tap, foot, {-200.0f, footY}, 150.0f, W::PURPLE, Icon::Shop);
    // The lambda holds a Ref and looks it up on each tap, so a tap does nothing once the
    // controller is gone.
    shop->onClick.Add([uiRef = Ref<game::UIController>(ui)] {
        if (game::UIController* u = uiRef.Get()) u->UI({.storePanel = true});
    });
    Button* add = W::PillButton(
        "MainMenuAddButton", tap, foot, {225.0f, footY}, {520.0f, 150.0f},
        {.color = W::ORANGE, .icon = Icon::Video, .text = "Get coins", .fontSize = 54.0f, .key = "shop.get_coins"});
    ui->MainMenuAddButton = add;
    add->onClick.Add(UiKit::Call(ui, &game::UIController::GetCoin));
}

}  // namespace content

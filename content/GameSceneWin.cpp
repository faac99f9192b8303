/*
 * Builds the win card from top to bottom and gives the controller the labels and the button it
 * works with. The doubling button is wired to the controller here, while the next button goes out
 * through the Interface with no handler yet, for the caller to connect.
 */
#include "content/GameScene.h"
#include "content/GameWidgets.h"
#include "content/ShopContent.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIController.h"

// The Game scene's win panel: the star, the score, the coin reward with its advert to double
// it, and the way on to the next level.

namespace content {

using namespace engine;
using W = GameWidgets;
using Icon = UiArt::Icon;

void GameScene::BuildWin(Interface& out, game::UIController* ui, Transform* root) {
    GameObject* panel = W::Veil("WinPanel", root, 0.35f);
    ui->winPanel = panel;
    Transform* card = W::Card("WinCard", panel->transform(), {0.0f, 40.0f}, {860.0f, 1120.0f});
    W::Enters(panel, card);
    // The card is 1120 high, so y = 560 is its top edge and the star sits half above it. The glow
    // is added first to lie behind the star, and at 300 against 190 it shows 55 units all round.
    RectTransform* glow = UiKit::Centered("WinStarGlow", card, {0.0f, 560.0f}, {300.0f, 300.0f});
    UiKit::AddImage(glow->gameObject(), UiArt::Glow(), {.color = Color(1.0f, 0.85f, 0.3f, 0.9f)});
    UiKit::AddImage(UiKit::Centered("WinStar", card, {0.0f, 560.0f}, {190.0f, 190.0f})->gameObject(),
                    UiArt::IconSprite(Icon::Star), {.color = W::GOLD});
    W::Label("WinTitle", card, {0.0f, 400.0f}, {820.0f, 130.0f}, "Level complete!", 88.0f, W::ACCENT, "win.title");
    W::Label("WinScoreCaption", card, {0.0f, 280.0f}, {700.0f, 70.0f}, "Score", 52.0f, W::SOFT_INK, "win.score");
    // This is the score, under the "Score" caption, though the controller holds it in levelText.
    ui->levelText = W::Label("WinScoreText", card, {0.0f, 170.0f}, {700.0f, 200.0f}, "0", 140.0f, W::INK);
    W::Label("WinRewardCaption", card, {0.0f, 40.0f}, {700.0f, 70.0f}, "Reward", 52.0f, W::SOFT_INK, "win.reward");
    // Inside the pill the coin ends at x = -100 (-150 + 50), exactly where the amount's box begins
    // (50 - 150), so widening either one makes them overlap.
    RectTransform* reward = UiKit::Centered("WinReward", card, {0.0f, -70.0f}, {520.0f, 140.0f});
    UiKit::AddImage(reward->gameObject(), UiArt::Pill(), {.color = Color(1.0f, 0.93f, 0.7f, 1.0f)});
    UiKit::AddImage(
        UiKit::Centered("WinRewardCoin", reward->transform(), {-150.0f, 0.0f}, {100.0f, 100.0f})->gameObject(),
        CoinSprite(), {});
    ui->coinText = W::Label("CoinText", reward->transform(), {50.0f, 0.0f}, {300.0f, 140.0f}, "0", 100.0f,
                            Color(0.85f, 0.55f, 0.05f, 1.0f));
    Button* doubleCoins =
        W::PillButton("DoubleCoinsButton", card, {0.5f, 0.5f}, {0.0f, -250.0f}, {560.0f, 160.0f},
                      {.color = W::ORANGE, .icon = Icon::Video, .text = "x2", .fontSize = 70.0f, .key = "win.double"});
    ui->doubleCoinButton = doubleCoins;
    doubleCoins->onClick.Add(UiKit::Call(ui, &game::UIController::DoubleCoin));
    // The lowest item on the card: it ends at -440 - 85 = -525, 35 units above the foot at -560,
    // and starts 25 below the doubling button.
    out.next =
        W::PillButton("NextButton", card, {0.5f, 0.5f}, {0.0f, -440.0f}, {620.0f, 170.0f},
                      {.color = W::GREEN, .icon = Icon::Play, .text = "Next", .fontSize = 70.0f, .key = "win.next"});
}

}  // namespace content

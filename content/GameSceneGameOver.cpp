#include <string>

#include "content/GameScene.h"
#include "content/GameWidgets.h"
#include "content/ShopContent.h"
#include "content/TableText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelEntrance.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/ui/ReviveCoinsOffer.h"
#include "game/ui/UIController.h"

// The Game scene's game-over panel: the plain result card, and over it the revive offer with
// its countdown, an advert or coins to go on, and a way to skip.

namespace content {

using namespace engine;
using W = GameWidgets;
using Icon = UiArt::Icon;

namespace {

// The price the player cannot pay, and the message that says so.
constexpr Color WARNING{0.87f, 0.12f, 0.16f, 1.0f};

}  // namespace

void GameScene::BuildGameOver(Interface& out, game::UIController* ui, Transform* root) {
    GameObject* panel = W::Veil("GameOverPanel", root, 0.55f);
    ui->gameOverPanel = panel;

    GameObject* plain = UiKit::Stretched("GameOverDefault", panel->transform())->gameObject();
    ui->defaultGameOverPanel = plain;
    Transform* card = W::Card("GameOverCard", plain->transform(), {0.0f, 60.0f}, {860.0f, 1020.0f});
    W::Label("GameOverTitle", card, {0.0f, 390.0f}, {800.0f, 130.0f}, "Game over", 96.0f, W::INK, "gameover.title");
    W::Label("GameOverScoreCaption", card, {0.0f, 250.0f}, {700.0f, 70.0f}, "Score", 52.0f, W::SOFT_INK,
             "gameover.score");
    ui->resultScoreText = W::Label("ResultScoreText", card, {0.0f, 130.0f}, {700.0f, 240.0f}, "0", 170.0f, W::ACCENT);
    W::Label("GameOverBestCaption", card, {0.0f, -30.0f}, {700.0f, 70.0f}, "Best score", 52.0f, W::SOFT_INK,
             "gameover.best");
    ui->bestScoreText = W::Label("BestScoreText", card, {0.0f, -120.0f}, {700.0f, 140.0f}, "0", 96.0f, W::INK);
    out.retry = W::PillButton(
        "RetryButton", card, {0.5f, 0.5f}, {0.0f, -350.0f}, {620.0f, 170.0f},
        {.color = W::GREEN, .icon = Icon::Retry, .text = "Try again", .fontSize = 64.0f, .key = "gameover.retry"});

    GameObject* revive = W::Veil("ReviveOffer", panel->transform(), 0.7f);
    ui->reviveGameOverPanel = revive;
    Transform* offer = W::Card("ReviveCard", revive->transform(), {0.0f, 60.0f}, {860.0f, 1160.0f});
    // Both wait out the ball's burst. The dim is the panel's; the plain card enters when it
    // shows, at once or once the offer over it has gone.
    constexpr float delaySec = game::UIController::GAME_OVER_PANEL_DELAY_SEC;
    W::Enters(panel, nullptr, delaySec);
    W::Enters(plain, card, delaySec)->coveredBy = revive;
    W::Enters(revive, offer, delaySec);
    W::Label("ReviveTitle", offer, {0.0f, 450.0f}, {800.0f, 130.0f}, "Continue?", 100.0f, W::INK, "revive.title");
    RectTransform* clock = UiKit::Centered("ReviveClock", offer, {0.0f, 250.0f}, {230.0f, 230.0f});
    UiKit::AddImage(clock->gameObject(), UiArt::Circle(), {.color = W::ACCENT});
    UiKit::AddImage(
        UiKit::Centered("ReviveClockIcon", clock->transform(), {0.0f, 0.0f}, {120.0f, 120.0f})->gameObject(),
        UiArt::IconSprite(Icon::Retry), {});
    Text* timer = W::Label("ReviveTimerText", offer, {0.0f, 80.0f}, {800.0f, 100.0f}, "Time Left: 5", 68.0f, W::INK);
    TableText::Localize(timer, "revive.time_left", {"5"});
    ui->reviveTimer = timer;
    out.reviveAds = W::PillButton(
        "ReviveAdsButton", offer, {0.5f, 0.5f}, {0.0f, -90.0f}, {640.0f, 170.0f},
        {.color = W::ORANGE, .icon = Icon::Video, .text = "Revive", .fontSize = 66.0f, .key = "revive.revive"});
    // The coins button spells its price beside the coin itself.
    out.reviveCoins =
        W::PillButton("ReviveCoinsButton", offer, {0.5f, 0.5f}, {0.0f, -290.0f}, {640.0f, 170.0f}, {.color = W::BLUE});
    Transform* coins = out.reviveCoins->transform();
    W::Label("ReviveCoinsLabel", coins, {-80.0f, 0.0f}, {340.0f, 160.0f}, "Revive", 66.0f, Color::White(),
             "revive.revive");
    UiKit::AddImage(UiKit::Centered("ReviveCoinsIcon", coins, {150.0f, 0.0f}, {86.0f, 86.0f})->gameObject(),
                    CoinSprite(), {});
    // Too few coins: the button greys, its price turns red and a tap says why nothing happens.
    auto* offerCoins = coins->gameObject()->AddComponent<game::ReviveCoinsOffer>();
    offerCoins->buttonImage = coins->gameObject()->GetComponent<Image>();
    offerCoins->buttonColor = W::BLUE;
    offerCoins->unaffordableColor = W::GREY;
    offerCoins->priceText = W::Label("ReviveCoinsPrice", coins, {235.0f, 0.0f}, {100.0f, 120.0f},
                                     std::to_string(game::GameController::REVIVE_PRICE), 62.0f, Color::White());
    offerCoins->priceColor = Color::White();
    offerCoins->warningColor = WARNING;
    Text* message = W::Label("ReviveNotEnoughCoins", offer, {0.0f, -392.0f}, {800.0f, 50.0f}, "Not enough coins", 42.0f,
                             WARNING, "shop.not_enough_coins");
    message->gameObject()->SetActive(false);
    offerCoins->notEnoughCoins = message->gameObject();
    out.reviveCoins->onClick.Add(UiKit::Call(offerCoins, &game::ReviveCoinsOffer::Tap));
    ui->extraLifeCoinsBtn = out.reviveCoins->gameObject();
    Button* skip = W::PillButton("SkipButton", offer, {0.5f, 0.5f}, {0.0f, -465.0f}, {380.0f, 120.0f},
                                 {.color = W::GREY, .text = "Skip", .fontSize = 54.0f, .key = "revive.skip"});
    ui->skipReviveButton = skip->gameObject();
    skip->onClick.Add(UiKit::Call(ui, &game::UIController::SkipRevive));
}

}  // namespace content

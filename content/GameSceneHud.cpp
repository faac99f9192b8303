/*
 * Builds the full-screen start button and, as a later sibling drawn over it, the HUD, storing the
 * parts that change during play in the controller's fields. It has to run before the rest of the
 * interface: the main menu and settings bar are parented to the layer it returns, and
 * BuildInterface afterwards reads StoreCoinText and coinCounterPulse from the controller.
 */
#include "content/GameScene.h"
#include "content/GameWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shop/CoinCounterPulse.h"
#include "game/ui/KeyboardTap.h"
#include "game/ui/UIController.h"

// The Game scene's tap-to-play layer and the run's HUD at the top: pause, coins, level
// progress and the score.

namespace content {

using namespace engine;
using W = GameWidgets;

Transform* GameScene::BuildHud(Interface& out, game::UIController* ui, Transform* menu) {
    // The tap-to-play layer: the whole screen is its button; the menu's buttons lie over it.
    GameObject* tapLayer = UiKit::Stretched("TapToPlay", menu)->gameObject();
    // The controller gets the layer rather than the button inside it, so switching this object
    // also switches the menu buttons parented to it.
    ui->tapToPlayObject = tapLayer;
    GameObject* tapArea = UiKit::Stretched("TapToPlayButton", tapLayer->transform())->gameObject();
    // A fully transparent image gives the button its screen-sized area without hiding the game.
    tapArea->AddComponent<Image>()->SetColor(Color::Clear());
    out.tapToPlay = tapArea->AddComponent<Button>();
    tapArea->AddComponent<game::KeyboardTap>();

    Transform* hud = UiKit::Stretched("Hud", menu)->transform();
    Button* pause = W::RoundButton("PauseButton", hud, {0.0f, 1.0f}, {100.0f, -95.0f}, 130.0f,
                                   Color(1.0f, 1.0f, 1.0f, 0.92f), UiArt::Icon::Pause, W::INK);
    ui->PauseIcon = pause->gameObject();
    pause->onClick.Add(UiKit::Call(ui, &game::UIController::_onClickPauseIcon));
    // With the pivot on its right edge, the counter stays 36 units in from the right side however
    // wide it is.
    const W::Counter coins = W::CoinCounter("CoinCounter", hud, {1.0f, 1.0f}, {1.0f, 0.5f}, {-36.0f, -90.0f});
    ui->StoreCoinText = coins.text;
    // The wallet's coins land on the coin itself, which pops at each one.
    ui->coinFlightTarget = coins.icon;
    // The pulse's flash image is not set here: BuildInterface adds it once the panels exist, so
    // that it can lie above them.
    auto* pulse = coins.icon->AddComponent<game::CoinCounterPulse>();
    pulse->icon = coins.icon->transform();
    ui->coinCounterPulse = pulse;

    // The width comes from the badges: centres at 330 either side plus a radius of 60 make 390, so
    // 780 in all.
    RectTransform* progress =
        UiKit::Pinned("ProgressBar", hud, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -250.0f}, {780.0f, 120.0f});
    // Track, badges and score all hang from this object and hide with it. The pause button does
    // not, so the resume handler tests whether this object is active before showing that button
    // again.
    ui->ProgressBar = progress->gameObject();
    RectTransform* track = UiKit::Centered("ProgressTrack", progress->transform(), {0.0f, 0.0f}, {560.0f, 44.0f});
    UiKit::AddImage(track->gameObject(), UiArt::Pill(), {.color = Color(0.0f, 0.0f, 0.0f, 0.28f)});
    RectTransform* fill = UiKit::Centered("ProgressFill", progress->transform(), {0.0f, 0.0f}, {540.0f, 26.0f});
    // The fill amount is a fraction of the 540 units, growing from the left: 0.5 shows 270. The
    // ends sit at 270 either side, right at the badges' inner edges (330 - 60).
    Image* fillImage = UiKit::AddImage(fill->gameObject(), nullptr, {.color = W::ACCENT});
    fillImage->SetType(Image::Type::Filled);
    fillImage->SetFillMethod(Image::FillMethod::Horizontal);
    fillImage->SetFillOrigin(Image::ORIGIN_LEFT);
    fillImage->SetFillAmount(0.0f);
    ui->levelProgressImage = fillImage;
    // Built after the track so that the badges cover its ends, which reach 280 and so run 10 units
    // under each circle.
    RectTransform* current =
        UiKit::Centered("CurrentLevelCircle", progress->transform(), {-330.0f, 0.0f}, {120.0f, 120.0f});
    UiKit::AddImage(current->gameObject(), UiArt::Circle(), {.color = W::ACCENT});
    ui->currentLevelText =
        W::Label("CurrentLevelText", current->transform(), {0.0f, 0.0f}, {120.0f, 110.0f}, "1", 56.0f, Color::White());
    RectTransform* nextCircle =
        UiKit::Centered("NextLevelCircle", progress->transform(), {330.0f, 0.0f}, {120.0f, 120.0f});
    UiKit::AddImage(nextCircle->gameObject(), UiArt::Circle(), {});
    ui->nextLevelText =
        W::Label("NextLevelText", nextCircle->transform(), {0.0f, 0.0f}, {120.0f, 110.0f}, "2", 56.0f, W::ACCENT);

    // The score goes with the level badges: hidden while a result panel is up, back on a revive.
    RectTransform* scoreBox = UiKit::Centered("ScoreBox", progress->transform(), {0.0f, -155.0f}, {340.0f, 150.0f});
    UiKit::AddImage(scoreBox->gameObject(), UiArt::Pill(), {.color = Color(0.0f, 0.0f, 0.0f, 0.25f)});
    ui->scoreText =
        W::Label("ScoreText", scoreBox->transform(), {0.0f, 0.0f}, {320.0f, 150.0f}, "0", 110.0f, Color::White());
    return tapLayer->transform();
}

}  // namespace content

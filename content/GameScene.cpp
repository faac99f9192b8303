/*
 * Builds the Game scene in a fixed order and ties its parts to the flow controller. Services come
 * first, then the level data, the world, and the interface, which needs the world's ball. The
 * World and Interface structs carry the resulting pointers into the GameController's fields, and
 * WireFlow then connects the buttons to methods of the flow, the UI controller and the ball.
 * WireFlow reads the ball back from the flow, so the fields have to be filled before it is called.
 */
#include "content/GameScene.h"

#include <memory>

#include "content/BallSkins.h"
#include "content/GameplayTemplates.h"
#include "content/LevelBackdrop.h"
#include "content/PlatformServicesContent.h"
#include "content/SharedAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiKit.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelDatabase.h"
#include "game/gameplay/PlayerController.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioController.h"
#include "game/shop/CoinCounterPulse.h"
#include "game/ui/PauseManager.h"
#include "game/ui/UIController.h"
#include "sdk/AdvertOverlay.h"
#include "tween/Tweens.h"

// The order of the Game scene's build, and the wiring of the interface to the game flow.

namespace content {

using namespace engine;

void GameScene::Register() { SceneManager::Register(BUILD_INDEX, NAME, Build); }

void GameScene::Build(Scene&) {
    tween::Tweens::Init();
    // The pause service first: the audio controller listens to it when it wakes.
    GameObject::Create("PauseManager")->AddComponent<game::PauseManager>();
    GameObject::Create("AudioController")->AddComponent<game::AudioController>();
    sdk::AdvertOverlay::Ensure();

    // This is the shared database itself, not a copy as in the dev scene. A first level without a
    // platform type is the sign that Init hasn't run yet. The empty test must come first, because
    // front() on an empty list is undefined.
    const std::shared_ptr<game::LevelDatabase> levels = SharedAssets::Levels();
    // Started straight into the Game scene (tests, --scene Game) the initialiser has not run.
    if (!levels->levels.empty() && !levels->levels.front().levelPlatformType) levels->Init();
    const std::shared_ptr<game::ProjectData> projectData = SharedAssets::Project();

    GameObject* backdropObject = GameObject::Create("LevelBackdrop");
    auto* backdrop = backdropObject->AddComponent<LevelBackdrop>();
    // The interface is built second because it takes the ball that BuildWorld made.
    World world = BuildWorld(backdrop, projectData);
    Interface ui = BuildInterface(world.ball);

    GameObject* flowObject = GameObject::Create("GameController");
    // The component starts out unwired; the assignments that follow give it the world, the panels
    // and the data it works on.
    auto* flow = flowObject->AddComponent<game::GameController>();
    flow->playerController = world.ball;
    flow->levelController = world.tower;
    flow->cameraFollow = world.follow;
    flow->uiController = ui.ui;
    flow->projectData = projectData;
    flow->levelDatabase = levels;
    flow->defaultPlatformMaterial = GameplayTemplates::DefaultPlatformMaterial();
    flow->obstaclePlatformMaterial = GameplayTemplates::ObstaclePlatformMaterial();
    flow->winParticle = world.confetti;
    flow->PrivacyPopup = ui.privacyPopup;
    flow->SettingBar = ui.settingBar;
    flow->SettingPanel = ui.settingPanel;
    flow->RateusPanel = ui.rateUsPanel;
    flow->ThankYouPanel = ui.thankYouPanel;
    flow->SpecialSkinPanel = ui.specialSkinMenu;
    flow->Balls = BallSkins::All();
    // Made once per scene load, so the game-data event goes out once per run.
    AddSendEventLog(flowObject);
    // BuildDialogs hands this panel over still active, so it is hidden here.
    ui.thankYouPanel->SetActive(false);
    // The pulse is optional; when there is one, its tick sound comes from the project data.
    if (game::CoinCounterPulse* pulse = ui.ui->coinCounterPulse.Get()) pulse->tick = projectData->coinAudioClip;
    WireFlow(flow, ui);
}

// Each UiKit::Call pairs an object with one of its methods as a click listener. Apart from
// shopClose, the buttons are used without a null test, so the panel builders must have made them
// all.
void GameScene::WireFlow(game::GameController* flow, const Interface& in) {
    using game::GameController;
    // Retry and next share one listener, so any difference between replaying and moving on has to
    // be settled outside this wiring.
    auto replay = UiKit::Call(flow, &GameController::ReplayLevelButton);
    in.retry->onClick.Add(replay);
    in.next->onClick.Add(replay);
    in.reviveAds->onClick.Add(UiKit::Call(flow, &GameController::ReviveAdsButton));
    in.settingsToggle->onClick.Add(UiKit::Call(flow, &GameController::ShowHideBar));
    in.rateUs->onClick.Add(UiKit::Call(flow, &GameController::_onClickRateUs));
    in.rateGreat->onClick.Add(UiKit::Call(flow, &GameController::_onClickGreat));
    in.rateNoThanks->onClick.Add(UiKit::Call(flow, &GameController::_onClickNoThanks));
    // This button gets two listeners, the flow's own handler and then the return to the menu.
    in.awesome->onClick.Add(UiKit::Call(flow, &GameController::_onClickAwesome));
    // After the thanks the player lands on the main menu, not on an empty screen.
    in.awesome->onClick.Add(UiKit::Call(in.ui, &game::UIController::showMainMenu));
    in.share->onClick.Add(UiKit::Call(flow, &GameController::_onClickShare));
    in.terms->onClick.Add(UiKit::Call(flow, &GameController::_onClickTOC));
    in.privacy->onClick.Add(UiKit::Call(flow, &GameController::_onClickPPURL));
    in.moreGames->onClick.Add(UiKit::Call(flow, &GameController::_onClickAppIns));
    in.facebook->onClick.Add(UiKit::Call(flow, &GameController::_onClickFbShare));
    in.update->onClick.Add(UiKit::Call(flow, &GameController::_onClickUpdate));
    // The shop's close button may be absent, and then both listeners are skipped. The offer check
    // also needs the special-skin menu to exist.
    if (in.shopClose) {
        in.shopClose->onClick.Add(UiKit::Call(in.ui, &game::UIController::showMainMenu));
        // Leaving the shop now and then brings up the special-skin offer.
        if (in.specialSkinMenu)
            in.shopClose->onClick.Add(UiKit::Call(flow, &GameController::checkIfShowSpecialSkinMenu));
    }
    // Without a ball the tap layer gets no listener from here, and tapping it doesn't start a run
    // through this path.
    if (game::PlayerController* ball = flow->playerController.Get())
        in.tapToPlay->onClick.Add(UiKit::Call(ball, &game::PlayerController::_onClickTapToStart));
}

}  // namespace content

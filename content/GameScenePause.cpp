#include "content/GameScene.h"
#include "content/GameWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/PausePanel.h"
#include "game/ui/UIController.h"

// The Game scene's pause menu: resume or go home.

namespace content {

using namespace engine;
using W = GameWidgets;
using Icon = UiArt::Icon;

void GameScene::BuildPause(game::UIController* ui, Transform* root) {
    GameObject* panel = W::Veil("PauseMenu", root, 0.6f);
    ui->pauseMenu = panel;
    Transform* card = W::Card("PauseCard", panel->transform(), {0.0f, 40.0f}, {820.0f, 720.0f});
    W::Enters(panel, card);
    W::Label("PauseTitle", card, {0.0f, 230.0f}, {700.0f, 130.0f}, "Paused", 100.0f, W::INK, "pause.title");
    Button* resume = W::PillButton(
        "ResumeButton", card, {0.5f, 0.5f}, {0.0f, 20.0f}, {600.0f, 170.0f},
        {.color = W::GREEN, .icon = Icon::Play, .text = "Resume", .fontSize = 66.0f, .key = "pause.resume"});
    Button* home =
        W::PillButton("HomeButton", card, {0.5f, 0.5f}, {0.0f, -200.0f}, {600.0f, 170.0f},
                      {.color = W::BLUE, .icon = Icon::Home, .text = "Home", .fontSize = 66.0f, .key = "pause.home"});
    // The pause service's panel is this menu too: it also opens when the game goes to the
    // background, and resume releases the service.
    auto* servicePanel = ui->gameObject()->AddComponent<game::PausePanel>();
    servicePanel->pausePanel = panel;
    resume->onClick.Add(UiKit::Call(ui, &game::UIController::_onClickResumeButton));
    resume->onClick.Add(UiKit::Call(servicePanel, &game::PausePanel::ResumeButton));
    // Back in the run, the pause button comes back too.
    Ref<game::UIController> uiRef(ui);
    resume->onClick.Add([uiRef] {
        if (game::UIController* u = uiRef.Get(); u && u->PauseIcon && u->ProgressBar && u->ProgressBar->activeSelf())
            u->PauseIcon->SetActive(true);
    });
    home->onClick.Add(UiKit::Call(ui, &game::UIController::_onclickHomeButton));
}

}  // namespace content

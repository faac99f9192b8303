/*
 * Drives one run of the Game scene and carries progress between runs through PlayerPrefs. Awake
 * loads the scores, then Start reads the stored level index, builds the ring pool from that level
 * and hands both to the tower before the ball, UI and camera are set up. A run ends in WinGame or
 * GameOver, which write what the next scene load will read back, and ReplayLevelButton triggers
 * that load. The static methods reach the live controller through instance, so they do nothing, or
 * return 0 or null, when there is none.
 */
#include "game/gameplay/GameController.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelDatabase.h"
#include "game/gameplay/PlayerController.h"
#include "game/persistence/CoinBalance.h"
#include "game/persistence/ProjectData.h"
#include "game/persistence/SettingToggle.h"
#include "game/services/AudioController.h"
#include "game/services/Pool.h"
#include "game/services/SceneLoader.h"
#include "game/ui/UIController.h"
#include "sdk/Adverts.h"
#include "sdk/ShareSheet.h"

namespace game {

using namespace engine;

namespace {

// An unset or expired handle is skipped, so a scene may leave out any of these panels.
void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* g = object.Get()) g->SetActive(active);
}

}  // namespace

GameController* GameController::instance = nullptr;

// The stored running score is what a won level left behind, so points carry over from level to
// level; after a loss it is 0. It has to be read before Start, which passes it to the UI.
void GameController::Awake() {
    instance = this;
    score = PlayerPrefs::GetInt(CURRENT_SCORE_PREFS_NAME, 0);
    bestScore = PlayerPrefs::GetInt(BEST_SCORE_PREFS_NAME, 0);
}

// Should another controller have become the instance in the meantime, its pointer must survive
// this one's destruction.
void GameController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameController::InitializeInstance() { instance = this; }

// Each failed lookup logs and returns, leaving the later steps undone: without a ring template,
// for example, there is a ball model but no pool, and neither tower, ball nor UI is initialised.
void GameController::Start() {
    if (!levelDatabase) {
        Log::Error("GameController: no level database to play from");
        return;
    }
    SpawnSelectedBall(PlayerPrefs::GetInt(SELECTED_BALL_PREFS_NAME, 0));

    currentLevelIndex = PlayerPrefs::GetInt(LAST_LEVEL_PREFS_NAME, 0);
    level = levelDatabase ? levelDatabase->GetLevel(currentLevelIndex) : nullptr;
    // WinGame stores the next index without asking whether such a level exists. When the lookup
    // yields null, play starts over at level 0, and the store is corrected to match.
    if (!level) {
        currentLevelIndex = 0;
        level = levelDatabase ? levelDatabase->GetLevel(0) : nullptr;
        PlayerPrefs::SetInt(LAST_LEVEL_PREFS_NAME, 0);
    }
    if (!level || !level->levelPlatformType) {
        Log::Error("GameController: no level to play");
        return;
    }

    const Template* ringTemplate = Templates::Find(level->levelPlatformType->ringTemplate);
    if (!ringTemplate) {
        Log::Error("GameController: no ring template named '" + level->levelPlatformType->ringTemplate + "'");
        return;
    }
    platformPool = std::make_shared<Pool>(POOL_NAME, ringTemplate, PLATFORMS_ON_START, true, nullptr);
    // The tower needs its pool and level from Init before it can spawn rings.
    if (LevelController* tower = levelController.Get()) {
        tower->Init(platformPool, level);
        tower->SpawnPlatforms(PLATFORMS_ON_START);
        tower->rotateSpeed = ROTATE_DEFAULT_SPEED;
    }
    if (PlayerController* ball = playerController.Get()) {
        ball->Init();
        ball->onPlayerDown.Set(this, &GameController::OnPlayerDown);
    }
    // Levels count from 0 in the store and from 1 on screen: index 0 is passed as 1.
    if (UIController* ui = uiController.Get())
        ui->Init(currentLevelIndex + 1, static_cast<int>(level->levelPlatformsData.size()), score);
    Camera* camera = Camera::main();
    // The project flag can switch orthographic projection on; when it is false the camera keeps
    // whatever projection it has.
    if (camera && projectData && projectData->isOrthographicCamera) camera->SetOrthographic(true);
    if (camera && level->levelColorPreset) camera->SetBackgroundColor(level->levelColorPreset->cameraStartColor);
    if (CameraFollow* follow = cameraFollow.Get()) follow->Init();

    if (PlayerPrefs::GetInt(PRIVACY_PREFS_NAME, 0) != 0) {
        SetActive(PrivacyPopup, false);
    } else {
        SetActive(PrivacyPopup, false);
        PlayerPrefs::SetInt(PRIVACY_PREFS_NAME, 1);
        PlayerPrefs::Save();
    }
    SetActive(SettingBar, false);
    checkIfShowRateMenu();
}

void GameController::SpawnSelectedBall(int ball) {
    // An unknown skin (a damaged store) leaves the ball as it is rather than taking it away.
    if (ball < 0 || ball >= static_cast<int>(Balls.size()) || !Balls[static_cast<size_t>(ball)]) {
        Log::Warning("GameController: there is no ball skin " + std::to_string(ball) + "; the ball stays as it is");
        return;
    }
    GameObject* parent = GameObject::Find(PLAYER_OBJECT_NAME);
    // Old models are looked up by tag before the new one is built, so the new one cannot be among
    // those destroyed.
    for (GameObject* old : GameObject::FindGameObjectsWithTag(BALL_TAG)) Object::Destroy(old);
    if (!parent) {
        Log::Warning("GameController: no object named '" + std::string(PLAYER_OBJECT_NAME) + "' to hold the ball");
        return;
    }
    const Template* skin = Balls[static_cast<size_t>(ball)];
    // Built under the parent with the template's placement as local values, then put at the
    // parent's world position with the template's rotation as its world rotation.
    GameObject* model = Templates::Instantiate(skin, parent->transform());
    if (!model) return;
    // The rotation has to be taken before the next call overwrites it. Used as a world rotation,
    // it keeps the parent's own turn out of the model's orientation.
    const glm::quat own = model->transform()->localRotation();
    model->transform()->SetPositionAndRotation(parent->transform()->position(), own);
}

void GameController::OnPlayerDown(bool /*state*/) {
    // Both speeds are equal: the tower turns at one speed throughout.
    if (LevelController* tower = levelController.Get()) tower->rotateSpeed = ROTATE_DOWN_SPEED;
}

// Only the stored running score is zeroed; the member keeps its value so that a revived run goes
// on counting. With score 40 and best 30, the best becomes 40 and the store holds 0, until a win
// after a revive writes the full score again. The panel is told whether a revive is still unused.
void GameController::GameOver() {
    if (score > bestScore) {
        bestScore = score;
        PlayerPrefs::SetInt(BEST_SCORE_PREFS_NAME, score);
    }
    PlayerPrefs::SetInt(CURRENT_SCORE_PREFS_NAME, 0);
    if (UIController* ui = uiController.Get()) ui->ShowGameOverPanel(!revived);
}

// Progress goes to the store alone: currentLevelIndex stays on the finished level, and the next
// one is picked up by Start after the scene reloads.
void GameController::WinGame() {
    GameController* self = instance;
    if (!self) return;
    if (SettingToggle::IsOn(SOUND_PREFS_NAME) && AudioController::instance && self->projectData)
        AudioController::PlaySound(self->projectData->winSound, AudioType::Sound, 1.0f, 1.0f);
    PlayerPrefs::SetInt(CURRENT_SCORE_PREFS_NAME, self->score);
    PlayerPrefs::SetInt(LAST_LEVEL_PREFS_NAME, self->currentLevelIndex + 1);
    if (ParticleSystem* particle = self->winParticle.Get()) particle->Play();
    if (UIController* ui = self->uiController.Get()) ui->ShowWinPanel();
    // With 4 wins stored, this one makes 5, so the advert is requested and the count returns to 0;
    // with 2 stored, 3 is written back.
    int wins = PlayerPrefs::GetInt(WIN_ADS_PREFS_NAME, 0) + 1;
    if (wins >= WINS_PER_INTERSTITIAL) {
        sdk::Adverts::ShowInterstitial(nullptr);
        wins = 0;
    }
    PlayerPrefs::SetInt(WIN_ADS_PREFS_NAME, wins);
    PlayerPrefs::Save();
}

void GameController::ReviveAdsButton() {
    // The completion may arrive after the scene is gone: it reaches us through a weak handle.
    Ref<GameController> self(this);
    sdk::Adverts::ShowRewarded([self](bool earned) {
        if (GameController* controller = self.Get()) controller->GetRevive(earned);
    });
}

// An advert that was not completed leaves the game-over state as it was.
void GameController::GetRevive(bool completed) {
    if (!completed) return;
    ReviveSteps();
}

// The price is taken first, and a failed payment ends the call before anything is revived.
void GameController::coinsRevive() {
    if (!CoinBalance::TrySpend(REVIVE_PRICE)) return;
    ReviveSteps();
}

// Shared by the advert and coin paths. The game-over panel and the revived flag are not touched
// here; the static Revive handles both.
void GameController::ReviveSteps() {
    UIController* ui = uiController.Get();
    if (ui) SetActive(ui->ProgressBar, true);
    if (PlayerController* ball = playerController.Get()) ball->Revive();
    if (ui) {
        ui->DisableReviveCountdown();
        SetActive(ui->PauseIcon, true);
    }
}

// The flag is set even without a UI. Nothing here resets it, so it lasts as long as this
// controller, and GameOver reads it.
void GameController::Revive() {
    GameController* self = instance;
    if (!self) return;
    if (UIController* ui = self->uiController.Get()) ui->DisableGameOverPanel();
    self->revived = true;
}

// The pending coins are banked before their counter is cleared. The request flag is never lowered,
// since the reloaded scene brings its own controller.
void GameController::ReplayLevelButton() {
    if (replayRequested) return;
    replayRequested = true;
    if (UIController* ui = uiController.Get()) {
        ui->SaveCoin();
        ui->coinGain = 0;
    }
    // Without a SceneLoader the scene is loaded directly, with no fade.
    if (SceneLoader::instance)
        SceneLoader::LoadScene(Scenes::Game, SceneLoader::SceneTransition::Fade);
    else
        SceneManager::LoadScene(GAME_SCENE_INDEX);
}

// For a player who has not rated, stored indices 5, 10, 15 and so on open the panel. Index 0 also
// divides by 5, but the minimum of 2 rules it out.
void GameController::checkIfShowRateMenu() {
    SetActive(RateusPanel, false);
    const int lastLevel = PlayerPrefs::GetInt(LAST_LEVEL_PREFS_NAME, 0);
    if (PlayerPrefs::GetInt(RATED_PREFS_NAME, 0) == 0 && lastLevel >= RATE_LEVEL_MIN &&
        lastLevel % RATE_LEVEL_STEP == 0)
        SetActive(RateusPanel, true);
}

void GameController::_onClickRateUs() { SetActive(RateusPanel, true); }

void GameController::_onClickNoThanks() { SetActive(RateusPanel, false); }

void GameController::_onClickGreat() { StartCoroutine(ThankYou()); }

// The rated flag is saved before the wait, so it holds even if the routine never resumes after the
// link opens.
Routine GameController::ThankYou() {
    Application::OpenURL(RateUs);
    PlayerPrefs::SetInt(RATED_PREFS_NAME, 1);
    PlayerPrefs::Save();
    co_await WaitForSeconds{THANK_YOU_DELAY_SEC};
    SetActive(ThankYouPanel, true);
}

void GameController::_onClickAwesome() {
    SetActive(ThankYouPanel, false);
    SetActive(RateusPanel, false);
    SetActive(SettingPanel, false);
}

void GameController::_onClickUpdate() { Application::OpenURL(RateUs); }

void GameController::_onClickShare() { sdk::ShareSheet::Share(ShareApp); }
void GameController::_onClickTOC() { Application::OpenURL(TOCURL); }
void GameController::_onClickPPURL() { Application::OpenURL(PPURL); }
void GameController::_onClickAppIns() { Application::OpenURL(AppInstall); }
void GameController::_onClickFbShare() { Application::OpenURL(FBShare); }

void GameController::checkIfShowSpecialSkinMenu() {
    SetActive(SpecialSkinPanel, false);
    const int r = Random::Range(0, 5);
    if (r == 0 || r == 2) SetActive(SpecialSkinPanel, true);
}

// ShowBar mirrors the bar's visibility. Both begin as false because Start hides the bar; code that
// shows or hides it elsewhere must update the flag too, or the next press will appear to do
// nothing.
void GameController::ShowHideBar() {
    SetActive(SettingBar, !ShowBar);
    ShowBar = !ShowBar;
    Log::Info(std::string("bar ") + (ShowBar ? "True" : "False"));
}

int GameController::Score() { return instance ? instance->score : 0; }

// Changes the value in memory; it reaches the store when the level is won.
void GameController::SetScore(int value) {
    if (instance) instance->score = value;
}

int GameController::BestScore() { return instance ? instance->bestScore : 0; }

int GameController::CurrentLevelIndex() { return instance ? instance->currentLevelIndex : 0; }

std::shared_ptr<Material> GameController::DefaultPlatformMaterial() {
    return instance ? instance->defaultPlatformMaterial : nullptr;
}

std::shared_ptr<Material> GameController::ObstaclePlatformMaterial() {
    return instance ? instance->obstaclePlatformMaterial : nullptr;
}

}  // namespace game

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/gameplay/RingLayout.h"
#include "game/persistence/PrefsKeys.h"

namespace engine {
class GameObject;
class Material;
class ParticleSystem;
struct Template;
}  // namespace engine

namespace game {

class CameraFollow;
class LevelController;
class LevelDatabase;
class PlayerController;
class Pool;
class ProjectData;
class UIController;
struct Level;

// Runs one run of the Game scene: spawns the chosen ball, builds the stored level, keeps the
// running score, shows the result panels, stores progress on a win and the best score on a
// loss, offers one revive per scene load, and reloads the scene to play on. It also owns the
// rate-us panels, the link buttons, the settings bar and the random special-skin trigger.
class GameController : public engine::Behaviour {
public:
    static constexpr float ROTATE_DEFAULT_SPEED = RingLayout::TOWER_TURN_DEG_PER_SEC;
    static constexpr float ROTATE_DOWN_SPEED = RingLayout::TOWER_TURN_DEG_PER_SEC;
    static constexpr int PLATFORMS_ON_START = 20;
    static constexpr const char* CURRENT_SCORE_PREFS_NAME = PrefsKeys::PLAYER_SCORE;
    static constexpr const char* BEST_SCORE_PREFS_NAME = PrefsKeys::PLAYER_BEST_SCORE;
    static constexpr const char* LAST_LEVEL_PREFS_NAME = PrefsKeys::LAST_LEVEL;
    static constexpr const char* SELECTED_BALL_PREFS_NAME = PrefsKeys::SELECTED_BALL;
    static constexpr const char* PRIVACY_PREFS_NAME = PrefsKeys::PRIVACY_ACCEPTED;
    static constexpr const char* RATED_PREFS_NAME = PrefsKeys::RATED;
    static constexpr const char* WIN_ADS_PREFS_NAME = PrefsKeys::WIN_ADS;
    static constexpr const char* SOUND_PREFS_NAME = PrefsKeys::SOUND;
    static constexpr const char* PLAYER_OBJECT_NAME = "Player";
    static constexpr const char* BALL_TAG = "Ball";
    static constexpr const char* POOL_NAME = "Platform";
    static constexpr int REVIVE_PRICE = 10;
    static constexpr int WINS_PER_INTERSTITIAL = 5;
    static constexpr int RATE_LEVEL_MIN = 2;
    static constexpr int RATE_LEVEL_STEP = 5;
    static constexpr float THANK_YOU_DELAY_SEC = 1.0f;
    static constexpr int GAME_SCENE_INDEX = 1;

    // The flow controller of the scene; null when the scene has none (the development scene).
    static GameController* instance;

    GameController() = default;
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // On creation: becomes the instance and reads the running and best scores.
    void Awake() override;
    // Once every object of the scene has awoken: the start sequence of a run.
    void Start() override;
    // Clears the instance if it is this one.
    void OnDestroy() override;

    void InitializeInstance();

    // Replaces the ball's model by skin `ball` of Balls; a number outside Balls spawns nothing.
    void SpawnSelectedBall(int ball);
    // The tower's turning speed follows the ball's presses.
    void OnPlayerDown(bool state);
    // The ball died: the best score is kept, the running score stored as 0, the panel shown.
    void GameOver();
    // The last ring was smashed: score and next level stored, the win panel, every fifth win
    // an interstitial, and the store saved.
    static void WinGame();
    // The two revive buttons of the game-over panel, and the rewarded advert's completion.
    void ReviveAdsButton();
    void GetRevive(bool completed);
    void coinsRevive();
    // Called by the ball once it is whole again: a run is revived at most once.
    static void Revive();
    // Banks the pending coins and loads the Game scene again (home, replay and next).
    void ReplayLevelButton();

    void checkIfShowRateMenu();
    void _onClickRateUs();
    void _onClickNoThanks();
    void _onClickGreat();
    void _onClickAwesome();
    void _onClickUpdate();
    engine::Routine ThankYou();

    void _onClickShare();
    void _onClickTOC();
    void _onClickPPURL();
    void _onClickAppIns();
    void _onClickFbShare();

    // Opens the special-skin offer in two of five calls.
    void checkIfShowSpecialSkinMenu();
    void ShowHideBar();

    // Static views of the instance; 0 or null without one.
    static int Score();
    static void SetScore(int value);
    static int BestScore();
    static int CurrentLevelIndex();
    static std::shared_ptr<engine::Material> DefaultPlatformMaterial();
    static std::shared_ptr<engine::Material> ObstaclePlatformMaterial();

    engine::Ref<PlayerController> playerController;
    engine::Ref<LevelController> levelController;
    engine::Ref<CameraFollow> cameraFollow;
    engine::Ref<UIController> uiController;
    std::shared_ptr<ProjectData> projectData;
    std::shared_ptr<LevelDatabase> levelDatabase;
    std::shared_ptr<engine::Material> defaultPlatformMaterial;
    std::shared_ptr<engine::Material> obstaclePlatformMaterial;
    engine::Ref<engine::ParticleSystem> winParticle;
    engine::Ref<engine::GameObject> PrivacyPopup;
    engine::Ref<engine::GameObject> SettingBar;

    bool revived = false;
    int score = 0;
    int bestScore = 0;
    int currentLevelIndex = 0;

    engine::Ref<engine::GameObject> SettingPanel;
    engine::Ref<engine::GameObject> RateusPanel;
    engine::Ref<engine::GameObject> ThankYouPanel;
    engine::Ref<engine::GameObject> SpecialSkinPanel;

    std::string RateUs = "https://play.google.com/store/apps/details?id=com.ringfall.game";
    std::string ShareApp = "https://ringfall.example.com/play";
    std::string TOCURL = "https://ringfall.example.com/terms";
    std::string PPURL = "https://ringfall.example.com/privacy";
    std::string AppInstall = "https://ringfall.example.com/install";
    std::string FBShare = "https://www.facebook.com/sharer/sharer.php?u=https://ringfall.example.com/play";

    std::vector<const engine::Template*> Balls;
    bool ShowBar = false;

    // Run state: the level being played and the ring pool built for it at the start.
    Level* level = nullptr;
    std::shared_ptr<Pool> platformPool;

private:
    void ReviveSteps();
    // A second replay press while the first load is under way changes nothing.
    bool replayRequested = false;
};

}  // namespace game

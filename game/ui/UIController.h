#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/persistence/PrefsKeys.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class CoinCounterPulse;
class Platform;
class PlayerController;

// The user interface of the Game scene: the run's HUD (level labels, progress bar, score,
// tap-to-play prompt), the switcher of the six top-level panels, the game-over panel with
// its six-second revive offer and counting score, the win panel, the pause, home, quit and
// reset buttons, the advert banner, the coin wallet (draws, coin flights, doubling and
// banking of coin gains) and the shop's special-skin entry button.
class UIController : public engine::Behaviour {
public:
    static constexpr const char* TIME_LEFT_PREFIX = "Time Left: ";
    static constexpr const char* LAST_LEVEL_PREFS_NAME = PrefsKeys::LAST_LEVEL;
    static constexpr int REVIVE_COUNTDOWN_START = 5;
    static constexpr int SKIP_HIDDEN_AT = 3;
    static constexpr float REVIVE_STEP_SEC = 1.0f;
    static constexpr float GAME_OVER_COUNT_UP_SEC = 1.0f;
    static constexpr float REVIVE_COUNT_UP_SEC = 0.5f;
    // The game-over panel and the revive offer stay unseen (and let touches through) this long
    // in real time after the hit, so that the ball's burst is seen first; then they enter.
    static constexpr float GAME_OVER_PANEL_DELAY_SEC = 0.25f;
    static constexpr int WIN_COINS_MIN = 50;
    static constexpr int WIN_COINS_MAX = 100;  // excluded
    static constexpr int MENU_COINS_MIN = 100;
    static constexpr int MENU_COINS_MAX = 150;  // excluded
    static constexpr int MENU_EXTRA_FLIGHTS = 25;
    static constexpr float GAIN_FLIGHT_MIN_SEC = 0.6f;
    static constexpr float GAIN_FLIGHT_MAX_SEC = 2.0f;
    static constexpr float GAIN_FLIGHT_LIFE_SEC = 2.5f;
    static constexpr float EXTRA_FLIGHT_MIN_SEC = 0.6f;
    static constexpr float EXTRA_FLIGHT_MAX_SEC = 1.3f;
    static constexpr float EXTRA_FLIGHT_LIFE_SEC = 2.0f;
    // How far from their start the coins of a shower set off, in canvas units.
    static constexpr float COIN_BURST_SPREAD = 120.0f;
    static constexpr int SPECIAL_SKIN_LEVEL = 25;
    static constexpr float INFO_UNLOCK_SEC = 1.0f;
    static constexpr int INIT_SCENE_INDEX = 0;

    UIController() = default;
    UIController(const UIController&) = delete;
    UIController& operator=(const UIController&) = delete;

    // On creation: binds hideInfoUnlock for its delayed call.
    void Awake() override;
    // Once, before the first frame: the balance, then the advertising SDK and its banner.
    void Start() override;
    // Each activation: the main menu only, and the ball's two events subscribed.
    void OnEnable() override;
    void OnDisable() override;
    // Every frame: the balance labels from the store.
    void Update() override;

    // Called by the game flow controller at the start of a run, after the tower is built.
    void Init(int levelID, int totalPlatforms, int score);
    void OnPlayerDestructPlatform(Platform* platform);
    void OnGameStarted();

    // The panel switcher: GameMenu, gameOverPanel, winPanel, settingPanel, StoreMenu, pauseMenu.
    void UI(bool Game, bool gameOver, bool Win, bool Settings, bool storePanel, bool pausemenu);
    // The same with the panels named: UI({.storePanel = true}) shows the shop alone.
    struct Panels {
        bool Game = false;
        bool gameOver = false;
        bool Win = false;
        bool Settings = false;
        bool storePanel = false;
        bool pausemenu = false;
    };
    void UI(const Panels& shown) {
        UI(shown.Game, shown.gameOver, shown.Win, shown.Settings, shown.storePanel, shown.pausemenu);
    }
    void ShowGameOverPanel(bool showRevive);
    void ShowWinPanel();
    // Stops the revive countdown (a revive succeeded); nothing when none runs.
    void DisableReviveCountdown();
    void DisableGameOverPanel();
    // The revive offer's countdown: 5 .. 0, a second each, then the plain game-over panel.
    engine::Routine ShowRevivePanel();
    // Counts resultScoreText up from 0 to `value` over `time` seconds of game time.
    engine::Routine FillTextSmooth(int value, float time);

    void SkipRevive();
    void _onClickPauseIcon();
    void _onClickResumeButton();
    void _onclickHomeButton();
    void _onClickYesButton();
    void showMainMenu();
    // Deletes every preference and starts again from the Init scene.
    void resetButton();

    // The coin wallet.
    void showMoney();
    void RandomCoin(int min, int max);
    void SaveCoin();
    void GetCoin();
    void SimpleGetCoins(bool obj);
    void DoubleCoin();
    void GetDoubleCoins(bool obj);

    // The shop's special-skin button and the delayed hide of its lock notice.
    void onSpecialSkinButton();
    void hideInfoUnlock();

    // The label value a count-up shows at `progress` (0..1) of `value`: rounded to the
    // nearest integer, halves to the even one.
    static int CountUpValue(float progress, int value);

    engine::Ref<PlayerController> playerController;
    engine::Ref<engine::Text> currentLevelText;
    engine::Ref<engine::Text> LevelNumText;
    engine::Ref<engine::Text> nextLevelText;
    engine::Ref<engine::Image> levelProgressImage;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::GameObject> tapToPlayObject;
    engine::Ref<engine::GameObject> gameOverPanel;
    engine::Ref<engine::GameObject> defaultGameOverPanel;
    engine::Ref<engine::GameObject> reviveGameOverPanel;
    engine::Ref<engine::Text> resultScoreText;
    engine::Ref<engine::Text> bestScoreText;
    engine::Ref<engine::GameObject> extraLifeCoinsBtn;
    engine::Ref<engine::GameObject> winPanel;

    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::GameObject> coinTemplate;
    engine::Ref<engine::Text> StoreCoinText;
    std::vector<engine::Ref<engine::Text>> MoneyText;
    int coinGain = 0;
    int Money = 0;
    // Where the coin flights land (the counter's coin icon; the counter's label when unset),
    // what they fly over (the top of the interface) and what answers each landing.
    engine::Ref<engine::GameObject> coinFlightTarget;
    engine::Ref<engine::Transform> coinFlightLayer;
    engine::Ref<CoinCounterPulse> coinCounterPulse;

    engine::Ref<engine::GameObject> GameMenu;
    engine::Ref<engine::GameObject> StoreMenu;
    engine::Ref<engine::GameObject> pauseMenu;
    engine::Ref<engine::GameObject> SpecialSkinMenu;
    engine::Ref<engine::GameObject> infoTextSpecialUnlock;
    engine::Ref<engine::GameObject> PauseIcon;
    engine::Ref<engine::GameObject> ProgressBar;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> reviveTimer;
    engine::Ref<engine::GameObject> skipReviveButton;
    int totalPlatformsCount = 0;
    engine::RoutineHandle reviveCountdown;
    engine::Ref<engine::GameObject> settingPanel;
    engine::Ref<engine::Button> doubleCoinButton;
    engine::Ref<engine::Button> MainMenuAddButton;

private:
    void ShowCountdown(int seconds);
    // One coin flight of the wallet from `start` to the counter.
    void FlyCoin(engine::GameObject* start, float minSec, float maxSec, float lifeSec);
    void StopCountUps();
    void Subscribe();
    void Unsubscribe();

    engine::RoutineHandle countUp;
    engine::RoutineHandle reviveCountUp;
    engine::Ref<PlayerController> subscribedTo;
};

}  // namespace game

/*
 * Runs the interface from calls made by the game flow, from the ball's two events and from a
 * balance poll in Update. A coin gain takes two steps: RandomCoin puts the draw in coinGain and
 * flies coins for show, and SaveCoin adds it to the balance, so doubling must come in between. The
 * end of a run goes through ShowGameOverPanel, first with the revive offer if there is one, then
 * again without it when the offer is skipped or runs out. The coroutine handles let these paths
 * stop each other's work.
 */
#include "game/ui/UIController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/Platform.h"
#include "game/gameplay/PlayerController.h"
#include "game/persistence/CoinBalance.h"
#include "game/services/SceneLoader.h"
#include "game/shop/CoinFlight.h"
#include "sdk/Adverts.h"
#include "sdk/localization/LocalizeStringEvent.h"

namespace game {

using namespace engine;

namespace {

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* g = object.Get()) g->SetActive(active);
}

void ShowNumber(const Ref<Text>& label, int value) {
    if (Text* t = label.Get()) t->SetText(std::to_string(value));
}

GameObject* ObjectOf(const Ref<Text>& label) { return label ? label->gameObject() : nullptr; }

}  // namespace

void UIController::Awake() { BindMethod("hideInfoUnlock", &UIController::hideInfoUnlock); }

void UIController::Start() {
    Money = CoinBalance::Get();
    sdk::Adverts::Initialize();
    sdk::Adverts::ShowBanner(sdk::Adverts::BannerPosition::Bottom, sdk::Adverts::BannerType::SmartBanner);
}

void UIController::OnEnable() {
    // Each activation returns to the main menu, whatever panel was open when the object was
    // disabled.
    UI(true, false, false, false, false, false);
    Subscribe();
}

void UIController::OnDisable() { Unsubscribe(); }

void UIController::Subscribe() {
    PlayerController* ball = playerController.Get();
    if (!ball) return;
    ball->onPlayerDestructPlatform.Add(this, &UIController::OnPlayerDestructPlatform);
    ball->onGameStarted.Add(this, &UIController::OnGameStarted);
    // Remembers which ball was subscribed to, so Unsubscribe removes the handlers from that one
    // even if playerController has been pointed at another since.
    subscribedTo = Ref<PlayerController>(ball);
}

void UIController::Unsubscribe() {
    if (PlayerController* ball = subscribedTo.Get()) {
        ball->onPlayerDestructPlatform.Remove(this, &UIController::OnPlayerDestructPlatform);
        ball->onGameStarted.Remove(this, &UIController::OnGameStarted);
    }
    subscribedTo.Reset();
}

void UIController::Update() { showMoney(); }

void UIController::Init(int levelID, int totalPlatforms, int score) {
    totalPlatformsCount = totalPlatforms;
    ShowNumber(currentLevelText, levelID);
    ShowNumber(LevelNumText, levelID);
    Log::Info("level no : " + std::to_string(levelID));
    ShowNumber(nextLevelText, levelID + 1);
    ShowNumber(scoreText, score);
    if (Image* bar = levelProgressImage.Get()) bar->SetFillAmount(0.0f);
}

void UIController::OnPlayerDestructPlatform(Platform* platform) {
    Image* bar = levelProgressImage.Get();
    // The fill grows as the index falls: of 40 platforms, index 30 gives 0.25 and index 10 gives
    // 0.75. The count is 0 until Init sets it, so the check also prevents a division by zero.
    if (bar && platform && totalPlatformsCount > 0)
        bar->SetFillAmount(1.0f -
                           static_cast<float>(platform->platformIndex) / static_cast<float>(totalPlatformsCount));
    ShowNumber(scoreText, GameController::Score());
}

void UIController::OnGameStarted() { SetActive(tapToPlayObject, false); }

// Sets all six panels at once, so a panel passed as false is closed even if some other path opened
// it.
void UIController::UI(bool Game, bool gameOver, bool Win, bool Settings, bool storePanel, bool pausemenu) {
    SetActive(GameMenu, Game);
    SetActive(gameOverPanel, gameOver);
    SetActive(winPanel, Win);
    SetActive(settingPanel, Settings);
    SetActive(StoreMenu, storePanel);
    SetActive(pauseMenu, pausemenu);
}

void UIController::showMainMenu() { UI(true, false, false, false, false, false); }

void UIController::ShowGameOverPanel(bool showRevive) {
    SetActive(PauseIcon, false);
    SetActive(ProgressBar, false);
    SetActive(gameOverPanel, true);
    SetActive(defaultGameOverPanel, true);
    if (Text* result = resultScoreText.Get()) result->SetText("0");
    ShowNumber(bestScoreText, GameController::BestScore());
    // The panel can be shown twice in one run, and a count still going from the first time would
    // write to the same label as the new one.
    StopCountUps();
    countUp = StartCoroutine(FillTextSmooth(GameController::Score(), GAME_OVER_COUNT_UP_SEC));
    // Hidden first in either case, so a second call with showRevive false clears the offer that
    // the first one opened.
    SetActive(reviveGameOverPanel, false);
    SetActive(extraLifeCoinsBtn, false);
    if (showRevive) {
        SetActive(extraLifeCoinsBtn, true);
        SetActive(reviveGameOverPanel, true);
        reviveCountdown = StartCoroutine(ShowRevivePanel());
        reviveCountUp = StartCoroutine(FillTextSmooth(GameController::Score(), REVIVE_COUNT_UP_SEC));
    }
}

void UIController::StopCountUps() {
    if (countUp) StopCoroutine(countUp);
    if (reviveCountUp) StopCoroutine(reviveCountUp);
    // Emptied so that a later call does not try to stop a coroutine that is already stopped.
    countUp = {};
    reviveCountUp = {};
}

void UIController::ShowCountdown(int seconds) {
    Text* timer = reviveTimer.Get();
    if (!timer) return;
    timer->SetText(TIME_LEFT_PREFIX + std::to_string(seconds));
    // A translated label takes the number as its argument (the English text is the same).
    if (auto* localized = timer->GetComponent<sdk::LocalizeStringEvent>())
        localized->SetArguments({std::to_string(seconds)});
}

// Shows 5, 4, 3, 2, 1 and 0 for one step each, so the offer lasts six steps. Only then does the
// counter reach -1 and end it.
Routine UIController::ShowRevivePanel() {
    int counter = REVIVE_COUNTDOWN_START;
    for (;;) {
        ShowCountdown(counter);
        co_await WaitForSeconds{REVIVE_STEP_SEC};
        counter -= 1;
        if (counter < 0) {
            // The routine is about to end by itself; clearing its handle first leaves nothing for
            // SkipRevive or DisableReviveCountdown to stop.
            reviveCountdown = {};
            SetActive(reviveGameOverPanel, false);
            ShowGameOverPanel(false);
            SetActive(extraLifeCoinsBtn, false);
            co_return;
        }
        // Reached after two steps, just before the label changes to 3; from then on the offer can
        // no longer be skipped.
        if (counter == SKIP_HIDDEN_AT) SetActive(skipReviveButton, false);
    }
}

int UIController::CountUpValue(float progress, int value) {
    // Exact halves show the rounding: 0.25 of 10 is 2.5 and gives 2, while 0.75 of 10 is 7.5 and
    // gives 8. The clamp keeps the result between 0 and value.
    const float shown = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(value);
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return static_cast<int>(std::nearbyint(shown));
}

Routine UIController::FillTextSmooth(int value, float time) {
    float progress = 0.0f;
    ShowNumber(resultScoreText, 0);
    // Leaves the 0 on screen for a frame before counting begins.
    co_await NextFrame{};
    for (;;) {
        // Adds this frame's share of the whole time: 0.02 s of a 0.5 s count is 0.04. A time of
        // zero or less goes straight to the end, which avoids the division.
        progress = time > 0.0f ? progress + Time::deltaTime() / time : 1.0f;
        if (progress >= 1.0f) {
            // Writes the value itself and not a product, so the count ends exactly on it even
            // though progress overshoots 1.
            ShowNumber(resultScoreText, value);
            co_return;
        }
        ShowNumber(resultScoreText, CountUpValue(progress, value));
        co_await NextFrame{};
    }
}

void UIController::SkipRevive() {
    // Stopped before the panel changes; left running, the countdown would reach its end and open
    // the game-over panel a second time.
    if (reviveCountdown) StopCoroutine(reviveCountdown);
    reviveCountdown = {};
    SetActive(reviveGameOverPanel, false);
    ShowGameOverPanel(false);
    sdk::Adverts::ShowInterstitial(nullptr);
}

void UIController::DisableReviveCountdown() {
    if (reviveCountdown) StopCoroutine(reviveCountdown);
    reviveCountdown = {};
}

void UIController::DisableGameOverPanel() { SetActive(gameOverPanel, false); }

void UIController::ShowWinPanel() {
    SetActive(PauseIcon, false);
    SetActive(ProgressBar, false);
    SetActive(winPanel, true);
    ShowNumber(levelText, GameController::Score());
    RandomCoin(WIN_COINS_MIN, WIN_COINS_MAX);
}

void UIController::_onClickPauseIcon() {
    SetActive(pauseMenu, true);
    SetActive(PauseIcon, false);
    // Stops game time, and with it whatever advances by deltaTime. The resume, home and reset
    // handlers each set the scale back to 1, and a new way out of the pause must do so too.
    Time::SetTimeScale(0.0f);
}

void UIController::_onClickResumeButton() {
    SetActive(pauseMenu, false);
    Time::SetTimeScale(1.0f);
}

void UIController::_onclickHomeButton() {
    if (GameController* flow = GameController::instance) flow->ReplayLevelButton();
    Time::SetTimeScale(1.0f);
}

void UIController::_onClickYesButton() { Application::Quit(); }

void UIController::resetButton() {
    PlayerPrefs::DeleteAll();
    // The reset may be pressed while the game is paused, so time is set running before the Init
    // scene loads.
    Time::SetTimeScale(1.0f);
    // The loader is used when it exists; otherwise the scene is loaded directly by its index.
    if (SceneLoader::instance)
        SceneLoader::LoadScene(Scenes::Init, SceneLoader::SceneTransition::None);
    else
        SceneManager::LoadScene(INIT_SCENE_INDEX);
}

void UIController::showMoney() {
    // Read from the store each time, so a change made elsewhere shows in the next frame without
    // any notice to this class.
    Money = CoinBalance::Get();
    for (const Ref<Text>& label : MoneyText) ShowNumber(label, Money);
}

// Replaces the pending gain and starts one flight per coin, so a win launches 50 to 99. The
// balance does not change here.
void UIController::RandomCoin(int min, int max) {
    coinGain = Random::Range(min, max);
    ShowNumber(coinText, coinGain);
    for (int i = 0; i < coinGain; ++i)
        FlyCoin(ObjectOf(coinText), GAIN_FLIGHT_MIN_SEC, GAIN_FLIGHT_MAX_SEC, GAIN_FLIGHT_LIFE_SEC);
}

void UIController::FlyCoin(GameObject* start, float minSec, float maxSec, float lifeSec) {
    GameObject* target = coinFlightTarget ? coinFlightTarget.Get() : ObjectOf(StoreCoinText);
    CoinFlight::Launch(
        coinTemplate.Get(), start, target, minSec, maxSec, lifeSec,
        {.spread = COIN_BURST_SPREAD, .layer = coinFlightLayer.Get(), .landing = coinCounterPulse.Get()});
}

// Leaves coinGain as it is, so a second call would add the same gain again; SimpleGetCoins clears
// it itself.
void UIController::SaveCoin() {
    // The balance is read afresh: a purchase or revive earlier this frame is not undone.
    Money = CoinBalance::Add(coinGain);
}

void UIController::GetCoin() {
    // The callback holds a Ref and not a bare this, because the advert may finish after this
    // object is gone; Get then returns null and the result is dropped.
    Ref<UIController> self(this);
    sdk::Adverts::ShowRewarded([self](bool earned) {
        if (UIController* ui = self.Get()) ui->SimpleGetCoins(earned);
    });
}

void UIController::SimpleGetCoins(bool obj) {
    if (!obj) return;
    RandomCoin(MENU_COINS_MIN, MENU_COINS_MAX);
    SaveCoin();
    // This gain is already banked; clearing it keeps a later SaveCoin from paying it twice.
    coinGain = 0;
    if (Button* button = MainMenuAddButton.Get()) button->SetInteractable(false);
    GameObject* start = MainMenuAddButton ? MainMenuAddButton->gameObject() : nullptr;
    // Extra flights from the button itself, on top of those RandomCoin started; they add nothing
    // to the balance.
    for (int i = 0; i < MENU_EXTRA_FLIGHTS; ++i)
        FlyCoin(start, EXTRA_FLIGHT_MIN_SEC, EXTRA_FLIGHT_MAX_SEC, EXTRA_FLIGHT_LIFE_SEC);
}

void UIController::DoubleCoin() {
    Ref<UIController> self(this);
    sdk::Adverts::ShowRewarded([self](bool earned) {
        if (UIController* ui = self.Get()) ui->GetDoubleCoins(earned);
    });
}

void UIController::GetDoubleCoins(bool obj) {
    if (!obj) return;
    // Doubles only the pending gain, 60 to 120 for example, so it counts only if SaveCoin runs
    // afterwards. Disabling the button below allows this once.
    coinGain *= 2;
    ShowNumber(coinText, coinGain);
    if (Button* button = doubleCoinButton.Get()) button->SetInteractable(false);
}

void UIController::onSpecialSkinButton() {
    const int level = PlayerPrefs::GetInt(LAST_LEVEL_PREFS_NAME, 0) + 1;
    Log::Info("current Level : " + std::to_string(level));
    // The level is the stored one plus 1: a stored 23 gives 24 and shows the lock notice, while a
    // stored 24 gives 25 and opens the menu.
    if (level <= SPECIAL_SKIN_LEVEL - 1) {
        SetActive(infoTextSpecialUnlock, true);
        Invoke("hideInfoUnlock", INFO_UNLOCK_SEC);
        return;
    }
    SetActive(StoreMenu, false);
    SetActive(SpecialSkinMenu, true);
}

void UIController::hideInfoUnlock() { SetActive(infoTextSpecialUnlock, false); }

}  // namespace game

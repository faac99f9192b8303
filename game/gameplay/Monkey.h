#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/script/Script.h"
#include "sdk/ConsentForm.h"

namespace engine {
class GameObject;
}

namespace game {

class PlayerController;
class UIController;

// The random-input monkey (`ringfall --headless --monkey N`): plays N random events from the
// Init scene on — taps on buttons and anywhere, holds, back, pause, the app to the background
// and back, language changes, shop visits with coins seeded at random — and checks that nothing
// a player could do broke the game: the log, the coins and the level index after every frame,
// the singletons at every event and after every scene load, the way back to play at random
// moments and at the end, the store's integrity at the end. Its events go through the script
// runner (it feeds the runner's nextCommand hook), so the script it writes replays them frame
// for frame. On the first broken invariant it prints one line, writes that script and ends
// with status 1; otherwise it prints a summary line and ends with 0. Its own draws come from
// a generator of its own: the game's random draws stay those of `--seed`.
// Register it before the script runner, so it looks at what the last frame left before the
// next input arrives.
class Monkey : public engine::FrameSystem {
public:
    // From any moment, back, close and tap reach a playable run within this much game time.
    static constexpr double STUCK_LIMIT_SEC = 10.0;
    // A recovery (the stuck check) starts at this share of the events, and always at the end.
    static constexpr double RECOVERY_CHANCE = 0.01;
    // Buttons that lead back to play without spending coins, in the order recovery taps them:
    // overlays and dialogs first (the consent SDK's form takes an answer, not a back), tap-to-play
    // last.
    static constexpr const char* RECOVERY_BUTTONS[] = {sdk::ConsentForm::DO_NOT_CONSENT_BUTTON,
                                                       "AdCloseButton",
                                                       "ConsentCloseButton",
                                                       "PrivacyOkButton",
                                                       "ExitNoButton",
                                                       "ResetCancelButton",
                                                       "RateNoThanksButton",
                                                       "ThankYouAwesomeButton",
                                                       "SpecialSkinCloseButton",
                                                       "ResumeButton",
                                                       "ShopCloseButton",
                                                       "SettingsCloseButton",
                                                       "SkipButton",
                                                       "RetryButton",
                                                       "NextButton",
                                                       "TapToPlayButton"};
    // Never tapped: it ends the game (the monkey could not go on).
    static constexpr const char* QUIT_BUTTON = "ExitYesButton";

    struct Settings {
        long long events = 0;
        unsigned seed = 0;
        int levelCount = 0;      // levels in the database: the stored index must lie inside
        std::string replayPath;  // where the failing events go as a script
        std::string replayRun;   // the command line that replays it, for the script's header
    };

    struct Hooks {
        // The failure line and the summary line.
        std::function<void(const std::string&)> output;
    };

    struct Totals {
        long long events = 0;
        long long frames = 0;
        int runs = 0;
        int wins = 0;
        int deaths = 0;
        int purchases = 0;
        int revives = 0;
        int resets = 0;
        int recoveries = 0;
        int scenes = 0;
    };

    Monkey(Settings settings, Hooks hooks);
    ~Monkey() override;
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Phase 1: the invariants on what the last frame left; the counts of runs, wins, deaths.
    void OnPlatformEvents() override;
    // After a scene load: the singletons of the new scene.
    void OnFrameEnd() override;

    // The runner's feed: the next command of the current event, a new event, or false at the end.
    bool NextCommand(engine::ScriptCommand& out);
    // The game stopped (a quit, a signal): broken unless every event was played.
    void GameStopped();

    bool Finished() const { return finished; }
    int ExitStatus() const { return broken ? 1 : 0; }
    const Totals& totals() const { return sums; }
    std::string SummaryLine() const;

private:
    struct ButtonSpot {
        std::string name;
        float x = 0.0f, y = 0.0f;  // centre, screen pixels, origin top left (as scripts have it)
    };

    void Break(const std::string& invariant, const std::string& detail);
    void Finish();
    void WriteReplay(const std::string& reason) const;
    void Output(const std::string& line) const;

    void CheckErrorLine();
    void CheckCoins();
    void CheckLevelIndex();
    void CheckSingletons();
    void CountRunEvents();

    void NextEvent();
    void NextRecoveryStep();
    bool Playable() const;
    std::vector<ButtonSpot> ReachableButtons() const;
    bool Reachable(const std::string& name, ButtonSpot& out) const;

    void Push(engine::ScriptCommand command);
    void PushFrames(int frames);
    void PushTap(float x, float y);
    int Draw(int lowest, int highest);  // both included
    double Chance();

    Settings settings;
    Hooks hooks;
    std::mt19937 random;
    std::deque<engine::ScriptCommand> pending;
    std::string replay;
    Totals sums;
    bool finished = false;
    bool broken = false;

    int logSink = 0;
    std::string firstError;

    // Coins as the last frame left them; a seeding by the monkey itself is allowed once.
    int lastCoins = 0;
    bool coinsSeeded = false;
    std::uint64_t clicksSeen = 0;

    bool recovering = false;
    bool finalRecovery = false;
    double recoveringSinceSec = 0.0;

    engine::Ref<PlayerController> ball;
    engine::Ref<UIController> hud;
    bool ballStarted = false;
    bool winShown = false;
    bool gameOverShown = false;
    std::string sceneName;
    double startWallSec = 0.0;
};

}  // namespace game

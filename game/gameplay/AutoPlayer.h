#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "game/gameplay/AutoPlayerBrain.h"

namespace game {

class LevelController;
class Platform;
class PlayerController;

// The autoplay bot (`ringfall --autoplay N`): plays level after level like a player. Each
// frame, where platform events arrive, it looks at what the last frame showed — the dark
// parts of the next rings near the ball, the tower's turn, the combo meter — lets the brain
// decide, and holds or lets go of Space through engine::Input. Between levels it taps the
// flow's buttons by name (the win panel's next, the game-over skip, tap to play), or, in a
// scene without a flow, asks the app to load the level. It never reads level data.
// Register it after the platform event pump and before the event system.
class AutoPlayer : public engine::FrameSystem {
public:
    // How many of the next rings the bot looks at: the ones near the ball on screen.
    static constexpr int RINGS_SEEN = 8;
    // A level not ended by then is given up as a stall.
    static constexpr double LEVEL_TIMEOUT_SEC = 300.0;
    // Game seconds with no level to play and no button to tap before the bot gives up.
    static constexpr double NOTHING_TO_PLAY_SEC = 30.0;
    // The tower's turn is measured over this many frames (ten fixed steps at 60 Hz).
    static constexpr int TURN_WINDOW_FRAMES = 12;
    // Buttons that lead from a finished level to the next play without spending coins or
    // watching adverts, in the order they are tapped: overlays first, tap-to-play last.
    static constexpr std::array<const char*, 10> FLOW_BUTTONS{
        "AdCloseButton",      "ConsentCloseButton",    "PrivacyOkButton",
        "RateNoThanksButton", "ThankYouAwesomeButton", "SpecialSkinCloseButton",
        "SkipButton",         "RetryButton",           "NextButton",
        "TapToPlayButton"};

    struct Hooks {
        // One report line (a line per level and the summary).
        std::function<void(const std::string&)> output;
        // Resident memory of the process in bytes; 0 when unknown.
        std::function<long long()> residentBytes;
        // A scene without a flow: load level `levelIndex` (0 = the first) to replay or move on;
        // returns the index it loads (it may go round). Empty when the scene's buttons lead on.
        std::function<int(int levelIndex)> loadLevel;
    };

    struct Totals {
        int played = 0;
        int wins = 0;
        int deaths = 0;
        int stalls = 0;
        int presses = 0;
        double playSec = 0.0;
    };

    AutoPlayer(int levels, Hooks hooks, int firstLevelIndex = 0);
    ~AutoPlayer() override;
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // Phase 1: look, decide, feed the pointer or tap a button.
    void OnPlatformEvents() override;
    void OnSceneUnloading() override;

    // True once the asked number of levels has been played, or the bot gave up.
    bool Finished() const { return finished; }
    // 0 after playing every level asked for; 1 when there was nothing the bot could play.
    int ExitStatus() const { return gaveUp ? 1 : 0; }
    const Totals& totals() const { return sums; }
    // The summary line, also written through the output hook when the run finishes.
    std::string SummaryLine() const;

private:
    enum class Phase { Waiting, Playing, Ended };

    bool FindPlay();
    void Play();
    bool BuildView();
    void EndLevel(bool won, bool stalled);
    void BetweenLevels();
    void SetHeld(bool down);
    void Finish(bool nothingToPlay);
    int ShownLevelIndex() const;
    void Output(const std::string& line) const;

    int levelsToPlay = 0;
    Hooks hooks;
    int levelIndex = 0;
    Phase phase = Phase::Waiting;
    bool finished = false;
    bool gaveUp = false;
    bool held = false;
    Totals sums;

    AutoPlayerBrain brain;
    std::vector<AutoPlayerBrain::Ring> rings;
    AutoPlayerBrain::View view;
    engine::Ref<LevelController> tower;
    engine::Ref<PlayerController> ball;

    double levelStartSec = 0.0;
    double waitingSinceSec = 0.0;
    double endedAtSec = 0.0;
    double startWallSec = 0.0;
    bool started = false;
    int lastHead = -1;

    std::array<float, TURN_WINDOW_FRAMES> turnAngles{};
    std::array<double, TURN_WINDOW_FRAMES> turnTimes{};
    int turnSamples = 0;
    float lastYawDeg = 0.0f;
    float unwrappedYawDeg = 0.0f;

    std::vector<long long> residentPerLevel;
};

}  // namespace game

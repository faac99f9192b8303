/*
 * Plays the real Game scene from menu to win, loss, revive, pause and reset, and checks what the
 * player and the saved preferences are left with. A test writes its levels and preferences first,
 * because the scene reads them as it loads; then it presses buttons by name and steps the clock in
 * frames of 1/60 s. Results are read back as visible objects, label texts, stored values and
 * advert state. Tests that loop over cases load the scene afresh for each one, so they unload it
 * and wipe the preferences themselves; the fixture does that just once per test.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/GameSceneFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameController.h"
#include "game/ui/UIController.h"
#include "sdk/Adverts.h"

using namespace engine;
using scenetest::GameSceneFixture;

namespace {

using GameSceneTest = GameSceneFixture;

// One start of the scene: the two stored preferences, then the level index that must be played and
// whether the rate panel shows.
struct StartCase {
    int storedLevel;
    int rated;
    int playedIndex;
    bool rateShown;
};

// With 12 levels the valid indices are 0 to 11. A stored 12 falls back to 0, and that repaired
// index also decides the rate panel: stored 10 unrated shows it, stored 12 unrated does not.
TEST_F(GameSceneTest, StartPlaysTheStoredLevelRepairsAnIndexPastTheEndAndAppliesTheRateRule) {
    const StartCase cases[] = {
        {0, 0, 0, false},  {1, 0, 1, false},   {7, 0, 7, false},
        {10, 0, 10, true}, {10, 1, 10, false}, {12, 0, 0, false},  // 12 levels: index 12 has none
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE("lastLevel " + std::to_string(c.storedLevel) + ", rated " + std::to_string(c.rated));
        // The scene of the previous case goes first, so that its objects neither answer a lookup
        // by name nor touch the preferences prepared next.
        runtime.UnloadAll();
        PlayerPrefs::DeleteAll();
        SetLevels(12, 6, 0);
        PlayerPrefs::SetInt("lastLevel", c.storedLevel);
        PlayerPrefs::SetInt("Vantrel_Rated", c.rated);
        // Must exist before the load, since the level message is logged while the scene starts.
        LogCapture log;
        LoadGame();
        ASSERT_NE(Flow(), nullptr);
        EXPECT_EQ(Flow()->currentLevelIndex, c.playedIndex);
        // A valid index stays stored as it was, while the one past the end is overwritten: 12
        // becomes 0. The default of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(PlayerPrefs::GetInt("lastLevel", -1), c.playedIndex == 0 ? 0 : c.storedLevel);
        EXPECT_EQ(Shown("RateUsPanel"), c.rateShown);
        // The labels count from one: index 7 reads "8" with "9" as the next level.
        EXPECT_EQ(TextOf("CurrentLevelText"), std::to_string(c.playedIndex + 1));
        EXPECT_EQ(TextOf("NextLevelText"), std::to_string(c.playedIndex + 2));
        EXPECT_TRUE(log.Contains("level no : " + std::to_string(c.playedIndex + 1)));
        // Holds for the repaired index too: falling back to level 0 is not reported as an error.
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        // The main menu: the prompt, no result panel, the settings bar folded, the notice recorded.
        EXPECT_TRUE(Shown("TapToPlayButton"));
        EXPECT_FALSE(Shown("GameOverPanel"));
        EXPECT_FALSE(Shown("WinPanel"));
        EXPECT_FALSE(Shown("SettingBar"));
        EXPECT_FALSE(Shown("PrivacyPopup"));
        EXPECT_EQ(PlayerPrefs::GetInt("PrivacyAccepted"), 1);
        EXPECT_TRUE(sdk::Adverts::IsBannerVisible());
    }
}

// The stored count of wins before and after one more win. The fifth win shows the advert and sets
// the count back, so 4 becomes 0 rather than 5.
struct WinCase {
    int winsBefore;
    int winsStored;
    bool interstitial;
};

TEST_F(GameSceneTest, AWinStoresScoreAndNextLevelDrawsTheRewardAndEveryFifthShowsAnInterstitial) {
    for (const WinCase c : {WinCase{0, 1, false}, WinCase{3, 4, false}, WinCase{4, 0, true}}) {
        SCOPED_TRACE("wins before " + std::to_string(c.winsBefore));
        runtime.UnloadAll();
        // Clears the advert state between cases, so that an interstitial seen below belongs to
        // this win.
        sdk::Adverts::ResetForTests();
        PlayerPrefs::DeleteAll();
        SetLevels(3, 4, 0);
        PlayerPrefs::SetInt("lastLevel", 1);
        PlayerPrefs::SetInt("playerScore", 7);
        PlayerPrefs::SetInt("playerBestScore", 50);
        PlayerPrefs::SetInt("ShowWinAds", c.winsBefore);
        LoadGame();
        PlayUntilOver();
        ASSERT_TRUE(Shown("WinPanel"));
        EXPECT_EQ(PlayerPrefs::GetInt("lastLevel"), 2);
        // The stored 7 is carried into the run and each of the 4 rings adds one: 7 + 4 = 11.
        EXPECT_EQ(PlayerPrefs::GetInt("playerScore"), 11);
        EXPECT_EQ(PlayerPrefs::GetInt("playerBestScore"), 50) << "the best score changes only on a loss";
        EXPECT_EQ(TextOf("WinScoreText"), "11") << "the win panel shows the score, not the level";
        EXPECT_EQ(PlayerPrefs::GetInt("ShowWinAds", -1), c.winsStored);
        EXPECT_EQ(sdk::Adverts::IsInterstitialShowing(), c.interstitial);
        const int gain = Ui()->coinGain;
        // The reward is random, so the test checks its range, 50 to 99, and compares the label
        // with the value actually drawn.
        EXPECT_GE(gain, 50);
        EXPECT_LT(gain, 100);
        EXPECT_EQ(TextOf("CoinText"), std::to_string(gain));
        EXPECT_FALSE(Shown("PauseButton"));
        EXPECT_FALSE(Shown("ProgressBar"));
        EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), 0) << "the reward is banked only on leaving";
    }
}

// A drawn reward of 60 becomes 120 after the video, and the stored 5 becomes 125. Banking it twice
// would give 245.
TEST_F(GameSceneTest, NextBanksTheDoubledRewardOnceAndPlaysTheNextLevelWithTheScoreCarried) {
    SetLevels(3, 4, 0);
    PlayerPrefs::SetInt("SaveCoin", 5);
    LoadGame();
    PlayUntilOver();
    ASSERT_TRUE(Shown("WinPanel"));
    const int gain = Ui()->coinGain;
    ASSERT_TRUE(Click("DoubleCoinsButton"));
    Run(5.2);  // the rewarded video runs to its end
    EXPECT_EQ(Ui()->coinGain, 2 * gain);
    EXPECT_EQ(TextOf("CoinText"), std::to_string(2 * gain));
    EXPECT_FALSE(Click("DoubleCoinsButton")) << "the double button reacts once";
    ASSERT_TRUE(Click("NextButton"));
    // The result is ignored on purpose: whether or not the button still answers, the balance
    // checked below must not grow again.
    Click("NextButton");  // a second press while the scene loads banks nothing more
    Run(0.2);
    EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), 5 + 2 * gain);
    ASSERT_NE(Flow(), nullptr);
    EXPECT_EQ(Flow()->currentLevelIndex, 1);
    // The first level has 4 rings, so the next one opens with a score of 4 instead of zero.
    EXPECT_EQ(TextOf("ScoreText"), "4");
    EXPECT_EQ(Ui()->coinGain, 0);
}

// A score below the best leaves it alone (12 against 30), a higher one replaces it (31 against
// 30).
struct LossCase {
    int score;
    int best;
    int bestAfter;
};

TEST_F(GameSceneTest, ALossKeepsTheBestScoreStoresZeroAndOffersARevive) {
    for (const LossCase c : {LossCase{12, 30, 30}, LossCase{31, 30, 31}}) {
        SCOPED_TRACE("score " + std::to_string(c.score));
        runtime.UnloadAll();
        PlayerPrefs::DeleteAll();
        // Every ring is an obstacle, so the run ends on the first hit and the score stays exactly
        // what was stored.
        SetLevels(2, 6, 1);
        PlayerPrefs::SetInt("playerScore", c.score);
        PlayerPrefs::SetInt("playerBestScore", c.best);
        LoadGame();
        PlayUntilOver();
        ASSERT_TRUE(Shown("GameOverPanel"));
        EXPECT_EQ(PlayerPrefs::GetInt("playerBestScore"), c.bestAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("playerScore", -1), 0);
        EXPECT_EQ(TextOf("BestScoreText"), std::to_string(c.bestAfter));
        EXPECT_TRUE(Shown("ReviveOffer"));
        EXPECT_TRUE(Shown("ReviveCoinsButton"));
        EXPECT_EQ(TextOf("ReviveTimerText"), "Time Left: 5");
        EXPECT_EQ(Flow()->score, c.score) << "the run's score is kept in memory for a revive";
        Run(1.2);
        EXPECT_EQ(TextOf("ResultScoreText"), std::to_string(c.score)) << "the count-up ends on the exact score";
    }
}

// The samples lie in the middle of each second, so a frame or two of drift cannot change the text
// expected. Skip is there for 5 and 4 and gone from 3 on.
TEST_F(GameSceneTest, TheReviveCountdownHidesSkipAtThreeAndClosesItselfAfterSixSecondsWithoutAnAdvert) {
    SetLevels(1, 6, 1);
    LoadGame();
    PlayUntilOver();
    ASSERT_TRUE(Shown("ReviveOffer"));
    struct Sample {
        double at;
        const char* text;
        bool skip;
    };
    const Sample samples[] = {{0.5, "Time Left: 5", true},  {1.5, "Time Left: 4", true},  {2.5, "Time Left: 3", false},
                              {3.5, "Time Left: 2", false}, {4.5, "Time Left: 1", false}, {5.5, "Time Left: 0", false}};
    double now = 0.0;
    for (const Sample& s : samples) {
        // Runs just the gap since the last sample, as the times in the table count from the loss.
        Run(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_TRUE(Shown("ReviveOffer"));
        EXPECT_EQ(TextOf("ReviveTimerText"), s.text);
        EXPECT_EQ(Shown("SkipButton"), s.skip);
    }
    // Reaches 6.5 s, past the six one-second waits from 5 down to 0.
    Run(1.0);
    EXPECT_FALSE(Shown("ReviveOffer"));
    EXPECT_FALSE(Shown("ReviveCoinsButton"));
    EXPECT_TRUE(Shown("GameOverDefault"));
    EXPECT_FALSE(sdk::Adverts::IsInterstitialShowing());
}

TEST_F(GameSceneTest, SkipWhileFourShowsClosesTheOfferAndRequestsOneInterstitial) {
    SetLevels(1, 6, 1);
    LoadGame();
    PlayUntilOver();
    Run(1.5);
    ASSERT_EQ(TextOf("ReviveTimerText"), "Time Left: 4");
    LogCapture log;
    ASSERT_TRUE(Click("SkipButton"));
    Frames(1);
    EXPECT_FALSE(Shown("ReviveOffer"));
    EXPECT_TRUE(Shown("GameOverDefault"));
    EXPECT_TRUE(sdk::Adverts::IsInterstitialShowing());
    // Longer than the whole six-second countdown, so one that was still running would have come to
    // its end by now.
    Run(7.0);
    EXPECT_TRUE(Shown("GameOverDefault")) << "the stopped countdown does not come back";
    EXPECT_TRUE(log.Contains("Adverts: sample interstitial shown"));
}

TEST_F(GameSceneTest, AReviveByAdvertPlaysOnAndTheNextLossComesWithoutTheOffer) {
    // One breakable ring on top of obstacles: the first press smashes it and dies on the next.
    SetLevels(1, 6, 1);
    // Levels list the bottom ring first, so the last entry is the top ring, the one the ball meets
    // first. Replacing it keeps the count at six.
    database->levels[0].levelPlatformsData.back() = game::LevelBytes(Ring(0));
    LoadGame();
    PlayUntilOver();
    ASSERT_TRUE(Shown("ReviveOffer"));
    // The panel takes no touches during its entrance delay, and Click refuses a button that is not
    // interactable.
    UntilThePanelShows();
    ASSERT_TRUE(Click("ReviveAdsButton"));
    Run(5.2);
    EXPECT_FALSE(Shown("GameOverPanel"));
    EXPECT_TRUE(Shown("PauseButton"));
    EXPECT_TRUE(Shown("ProgressBar"));
    EXPECT_TRUE(Flow()->revived);
    // With the 5.2 s of the video this passes the six seconds of the countdown. The hold is still
    // released, so the ball is not driven into the obstacles meanwhile.
    Run(2.0);
    EXPECT_FALSE(Shown("GameOverPanel")) << "the stopped countdown cannot close anything later";

    holding.hold = true;
    Run(1.0);
    holding.hold = false;
    Frames(1);
    ASSERT_TRUE(Shown("GameOverPanel"));
    EXPECT_FALSE(Shown("ReviveOffer"));
    EXPECT_FALSE(Shown("ReviveCoinsButton"));
}

TEST_F(GameSceneTest, AnUnearnedRewardedAdvertLeavesTheOfferUp) {
    sdk::Adverts::SetOutcome(sdk::Adverts::Outcome::NeverEarned);
    SetLevels(1, 6, 1);
    LoadGame();
    PlayUntilOver();
    UntilThePanelShows();
    ASSERT_TRUE(Click("ReviveAdsButton"));
    // Long enough for the video to end, yet with the panel's delay still under six seconds, so the
    // offer could not have closed by its own countdown.
    Run(5.2);
    EXPECT_TRUE(Shown("ReviveOffer"));
    EXPECT_FALSE(Flow()->revived);
}

// A revive costs 10 coins: 10 is just enough and leaves 0, 9 is refused and stays whole, 25 leaves
// 15.
struct CoinReviveCase {
    int balance;
    bool revives;
    int balanceAfter;
};

TEST_F(GameSceneTest, AReviveForCoinsNeedsTenCoins) {
    for (const CoinReviveCase c :
         {CoinReviveCase{10, true, 0}, CoinReviveCase{9, false, 9}, CoinReviveCase{25, true, 15}}) {
        SCOPED_TRACE(c.balance);
        runtime.UnloadAll();
        PlayerPrefs::DeleteAll();
        SetLevels(1, 6, 1);
        PlayerPrefs::SetInt("SaveCoin", c.balance);
        LoadGame();
        PlayUntilOver();
        UntilThePanelShows();
        ASSERT_TRUE(Click("ReviveCoinsButton"));
        Frames(2);
        EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), c.balanceAfter);
        EXPECT_EQ(Flow()->revived, c.revives);
        EXPECT_EQ(Shown("GameOverPanel"), !c.revives);
        EXPECT_EQ(TextOf("CoinCounterText"), std::to_string(c.balanceAfter)) << "the counter follows within a frame";
    }
}

// This reward goes straight into the stored balance and leaves coinGain at 0, so Home has nothing
// pending to add when it leaves the scene.
TEST_F(GameSceneTest, MainMenuCoinsAreBankedAtOnceAndNotAgainByHome) {
    SetLevels(1, 6, 0);
    LoadGame();
    ASSERT_TRUE(Click("MainMenuAddButton"));
    Run(5.2);
    const int balance = PlayerPrefs::GetInt("SaveCoin");
    EXPECT_GE(balance, 100);
    EXPECT_LT(balance, 150);
    EXPECT_EQ(Ui()->coinGain, 0);
    EXPECT_FALSE(Click("MainMenuAddButton")) << "the button is used up";
    ASSERT_TRUE(Click("PauseButton"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(Click("HomeButton"));
    // Home must undo the pause's zero time scale, or the reloaded scene would start with its time
    // standing still.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Run(0.2);
    EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), balance);
    EXPECT_TRUE(Shown("TapToPlayButton"));
}

TEST_F(GameSceneTest, PauseAndResumeLeaveThePauseButtonToTheScene) {
    SetLevels(1, 6, 0);
    LoadGame();
    ASSERT_TRUE(Click("PauseButton"));
    EXPECT_TRUE(Shown("PauseMenu"));
    EXPECT_FALSE(Shown("PauseButton"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Calls the handler directly instead of clicking, which leaves out whatever else the scene has
    // attached to the resume button.
    Ui()->_onClickResumeButton();
    EXPECT_FALSE(Shown("PauseMenu"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("PauseButton")) << "the handler itself does not bring it back";
    EXPECT_FALSE(Click("PauseButton"));
    // The pause button is still hidden and cannot be clicked, so the second pause also goes
    // through its handler.
    Ui()->_onClickPauseIcon();
    ASSERT_TRUE(Click("ResumeButton"));
    EXPECT_TRUE(Shown("PauseButton")) << "the scene's resume button does";
}

TEST_F(GameSceneTest, ResetDeletesEveryPreferenceAndStartsAgainFromInit) {
    SetLevels(3, 6, 0);
    PlayerPrefs::SetInt("lastLevel", 2);
    PlayerPrefs::SetInt("SaveCoin", 300);
    PlayerPrefs::SetInt("ReleaseHintLearned", 1);
    LoadGame();
    ASSERT_TRUE(Click("SettingsButton"));
    ASSERT_TRUE(Click("MoreSettingsButton"));
    ASSERT_TRUE(Shown("SettingsPanel"));
    ASSERT_TRUE(Click("ResetButton"));
    ASSERT_TRUE(Click("ResetConfirmButton"));
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Init");
    // Checks that the keys are gone, not merely zero, as GetInt could not tell the two apart.
    EXPECT_FALSE(PlayerPrefs::HasKey("SaveCoin"));
    EXPECT_FALSE(PlayerPrefs::HasKey("lastLevel"));
    EXPECT_FALSE(PlayerPrefs::HasKey("ReleaseHintLearned")) << "the release tip shows again";
}

TEST_F(GameSceneTest, TheSettingsBarToggleLogsItsState) {
    SetLevels(1, 6, 0);
    LoadGame();
    // Starts after the load to keep the scene's own start messages out. The list is compared
    // whole, so the sound button pressed in between must add no info message.
    LogCapture log;
    ASSERT_TRUE(Click("SettingsButton"));
    EXPECT_TRUE(Shown("SettingBar"));
    ASSERT_TRUE(Click("SoundButton"));
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
    ASSERT_TRUE(Click("SettingsButton"));
    EXPECT_FALSE(Shown("SettingBar"));
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"bar True", "bar False"}));
}

}  // namespace

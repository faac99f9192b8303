#include <gtest/gtest.h>

#include <string>

#include "content/GameSceneFixture.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;
using scenetest::GameSceneFixture;

namespace {

using NaivePlayerTest = GameSceneFixture;

// A new player's first go at the shipped level 1 in the real Game scene: tap to play, wait a
// moment, then hold and never let go. The first level teaches, so most such tries win. Frames
// are counted, never timed.
TEST_F(NaivePlayerTest, TapWaitAndHoldClearsTheFirstLevelFromMostStartingMoments) {
    struct Moment {
        double waitSeconds;
        bool won = false;
    };
    Moment moments[] = {{0.0}, {0.2}, {0.4}, {0.6}, {0.8}, {1.0}, {1.2}, {1.4}, {1.6}, {1.8}};
    int wins = 0;
    std::string table;
    for (Moment& m : moments) {
        runtime.UnloadAll();
        PlayerPrefs::DeleteAll();
        LoadGame();
        ASSERT_NE(Flow(), nullptr);
        ASSERT_EQ(Flow()->currentLevelIndex, 0);
        ASSERT_TRUE(Click("TapToPlayButton"));
        Run(m.waitSeconds);
        holding.hold = true;
        // 169 rings at 20 a second, and room to spare. The level's dark parts come only where
        // the held ball is on fire, so the release tip has nothing to say to it.
        bool tipSeen = false;
        for (int frame = 0; frame < 30 * 60 && !Shown("WinPanel") && !Shown("GameOverPanel"); ++frame) {
            Frames(1);
            tipSeen = tipSeen || Shown("ReleaseHintTip");
        }
        EXPECT_FALSE(tipSeen) << "after waiting " << m.waitSeconds << " s";
        holding.hold = false;
        m.won = Shown("WinPanel");
        EXPECT_TRUE(m.won || Shown("GameOverPanel")) << "the run ended after waiting " << m.waitSeconds << " s";
        wins += m.won ? 1 : 0;
        table += "  wait " + std::to_string(m.waitSeconds).substr(0, 3) + " s: " + (m.won ? "won" : "died") + "\n";
    }
    EXPECT_GE(wins, 7) << table;
}

}  // namespace

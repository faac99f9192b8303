#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/GameSceneFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Platform.h"
#include "game/gameplay/PlayerController.h"
#include "support/AllocationCounter.h"

using namespace engine;
using scenetest::GameSceneFixture;

namespace {

// The one-time "Release over black" tip in the real Game scene, over levels of clear rings
// with one ring that is dark all round.
class ReleaseHintTest : public GameSceneFixture {
protected:
    static constexpr const char* KEY = "ReleaseHintLearned";

    // The dark ring's index: five clear rings lie under it.
    static constexpr int DARK_RING = 5;

    // `clearAbove` clear rings, one dark ring, five clear rings.
    void DarkRingAfter(int clearAbove) {
        SetLevels(1, 5, 0);
        auto& rings = database->levels[0].levelPlatformsData;
        rings.emplace_back(Ring(1));
        for (int i = 0; i < clearAbove; ++i) rings.emplace_back(Ring(0));
        database->Init();
    }
    static game::PlayerController* Ball() { return game::PlayerController::instance; }
    static bool TipShown() { return Shown("ReleaseHintTip"); }
    static int Head() {
        const game::Platform* head = Ball()->levelController->NextPlatform();
        return head ? head->platformIndex : -1;
    }
    // Holds until ring `index` is the one under the ball (or the run ends).
    void HoldUntilHead(int index) {
        holding.hold = true;
        for (int i = 0; i < 600 && Ball()->isEnabled && Head() > index; ++i) Frames(1);
    }
    void Release() {
        holding.hold = false;
        Frames(1);
    }
};

TEST_F(ReleaseHintTest, ShowsAsTheDarkRingNearsAndGoesForGoodOnceThePlayerLetsGoOverIt) {
    DarkRingAfter(10);
    LoadGame();
    ASSERT_TRUE(Click("TapToPlayButton"));
    Frames(2);
    EXPECT_FALSE(TipShown()) << "nothing dark near the top";
    // The tip looks in the frame after a smash.
    HoldUntilHead(DARK_RING + 7);
    Frames(1);
    EXPECT_FALSE(TipShown()) << "the dark ring is still 7 rings down";
    HoldUntilHead(DARK_RING + 5);
    Frames(1);
    EXPECT_TRUE(TipShown()) << "the dark ring is 5 rings down";

    // Touches go through the tip: a tap on its text reaches what lies under it.
    for (const char* part : {"ReleaseHintPill", "ReleaseHintText", "ReleaseHintFinger"}) {
        const std::optional<glm::vec2> centre = EventSystem::ScreenCenterOf(Object(part));
        ASSERT_TRUE(centre) << part;
        const GameObject* hit = EventSystem::Raycast(*centre);
        EXPECT_TRUE(hit == nullptr || hit->name().rfind("ReleaseHint", 0) != 0) << part << " took the touch";
    }

    // Standing on a clear ring the tip stays up and moves, and the frames allocate nothing
    // (once the smashed rings have switched themselves off, a second after the smash).
    Release();
    Run(1.5);
    ASSERT_TRUE(TipShown());
    const long before = testsupport::AllocationCount();
    Frames(60);
    EXPECT_EQ(testsupport::AllocationCount() - before, 0);
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(PlayerPrefs::GetInt(KEY, 0), 0) << "a release over a clear part teaches nothing";

    // Lifted as the last clear ring goes (the dark ring's grace is two frames): the ball
    // stands on the dark ring and lives.
    HoldUntilHead(DARK_RING);
    LogCapture log;
    Release();
    Frames(12);
    ASSERT_TRUE(Ball()->isEnabled);
    EXPECT_EQ(PlayerPrefs::GetInt(KEY, 0), 1);
    EXPECT_TRUE(log.Contains("ReleaseHint: the player let go over a dark part; the tip is done"));
    Run(0.5);
    EXPECT_FALSE(TipShown()) << "faded out";

    // Never again, on this run or the next.
    runtime.UnloadAll();
    LoadGame();
    ASSERT_TRUE(Click("TapToPlayButton"));
    Frames(2);
    HoldUntilHead(DARK_RING + 2);
    Frames(1);
    EXPECT_FALSE(TipShown());
}

TEST_F(ReleaseHintTest, ADeathOrAFireTeachesNothingAndFireKeepsTheTipAway) {
    struct Case {
        const char* what;
        int clearAbove;
        bool tipWhileHeld;  // the tip is up on the way to the dark ring
        bool survives;
    };
    const Case cases[] = {
        {"held into the dark ring", 10, true, false},
        {"held on fire through it", 30, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runtime.UnloadAll();
        PlayerPrefs::DeleteAll();
        DarkRingAfter(c.clearAbove);
        LoadGame();
        ASSERT_TRUE(Click("TapToPlayButton"));
        Frames(2);
        bool tipSeen = false;
        holding.hold = true;
        for (int i = 0; i < 600 && Ball()->isEnabled; ++i) {
            Frames(1);
            tipSeen = tipSeen || TipShown();
        }
        holding.hold = false;
        Frames(30);
        EXPECT_EQ(tipSeen, c.tipWhileHeld);
        EXPECT_EQ(Shown("WinPanel"), c.survives);
        EXPECT_FALSE(TipShown()) << "the run is over";
        EXPECT_FALSE(PlayerPrefs::HasKey(KEY));
    }
}

// Revived on the dark ring that killed it, the ball stands over black without having let go
// over it: the tip is back, and nothing is learnt until the player lets go there.
TEST_F(ReleaseHintTest, ARevivedBallOnTheDarkRingGetsTheTipBackAndLearnsOnlyFromARelease) {
    DarkRingAfter(10);
    LoadGame();
    ASSERT_TRUE(Click("TapToPlayButton"));
    Frames(2);
    holding.hold = true;
    for (int i = 0; i < 600 && Ball()->isEnabled; ++i) Frames(1);
    holding.hold = false;
    Run(0.6);
    ASSERT_FALSE(TipShown());
    ASSERT_TRUE(Click("ReviveAdsButton"));
    Run(5.2);
    ASSERT_TRUE(Ball()->isEnabled);
    ASSERT_EQ(Head(), DARK_RING);
    EXPECT_TRUE(TipShown());
    EXPECT_FALSE(PlayerPrefs::HasKey(KEY));

    // A press here would die at once; a tap too short to reach the probe is a release over black.
    holding.hold = true;
    Frames(1);
    Release();
    Frames(2);
    EXPECT_TRUE(Ball()->isEnabled);
    EXPECT_EQ(PlayerPrefs::GetInt(KEY, 0), 1);
}

}  // namespace

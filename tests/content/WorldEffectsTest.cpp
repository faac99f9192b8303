#include <gtest/gtest.h>

#include <string>

#include "content/GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/ImpactEffects.h"

using namespace engine;
using scenetest::GameSceneFixture;

namespace {

class WorldEffectsTest : public GameSceneFixture {
protected:
    static game::ImpactEffects* Impacts() { return GameObject::FindObjectOfType<game::ImpactEffects>(); }
};

struct OneHoldCase {
    const char* name;
    int releaseAfterSec100;  // hundredths of a second into the hold; 0 for a hold to the end
    bool flourish;
};

TEST_F(WorldEffectsTest, TheFlourishComesOnlyWhenOnePressSmashesTheWholeLevel) {
    for (const OneHoldCase c : {OneHoldCase{"one hold", 0, true}, OneHoldCase{"lifted halfway", 40, false},
                                OneHoldCase{"lifted at once", 12, false}}) {
        SCOPED_TRACE(c.name);
        runtime.UnloadAll();
        PlayerPrefs::DeleteAll();
        SetLevels(1, 16, 0);
        LoadGame();
        int flourishes = 0;
        Impacts()->onOneHoldClear.Add([&flourishes] { ++flourishes; });
        ASSERT_TRUE(Click("TapToPlayButton"));
        Frames(1);
        holding.hold = true;
        if (c.releaseAfterSec100 > 0) {
            Run(c.releaseAfterSec100 / 100.0);
            holding.hold = false;
            Frames(2);
            holding.hold = true;
        }
        Run(2.0);
        holding.hold = false;
        Frames(1);
        ASSERT_TRUE(Shown("WinPanel"));
        EXPECT_EQ(Impacts()->ringsThisRun(), 16);
        EXPECT_EQ(flourishes, c.flourish ? 1 : 0);
    }
}

}  // namespace

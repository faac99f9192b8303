#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/GameSceneFixture.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/DeathBeat.h"
#include "game/gameplay/ImpactEffects.h"
#include "game/gameplay/ScreenFlash.h"
#include "game/persistence/ProjectData.h"

using namespace engine;
using scenetest::GameSceneFixture;

namespace {

class WorldEffectsTest : public GameSceneFixture {
protected:
    static game::ImpactEffects* Impacts() { return GameObject::FindObjectOfType<game::ImpactEffects>(); }
    static game::DeathBeat* Beat() { return GameObject::FindObjectOfType<game::DeathBeat>(); }
    static game::CameraShake* Shake() { return game::CameraShake::instance; }
    static float FlashAlpha() { return game::ScreenFlash::instance ? game::ScreenFlash::instance->alpha() : -1.0f; }
    // The dark parts of every ring drawn with a colour of their own (the death flash paints them).
    static int PaintedObstacleParts() {
        int painted = 0;
        for (GameObject* part : GameObject::FindGameObjectsWithTag("Obstacle"))
            if (auto* renderer = part->GetComponent<MeshRenderer>(); renderer && renderer->HasAnyOverride()) ++painted;
        return painted;
    }
    // One breakable ring on top of obstacles: the press smashes it and dies on the next.
    void LoadDeathLevel() {
        SetLevels(1, 6, 1);
        database->levels[0].levelPlatformsData.back() = game::LevelBytes(Ring(0));
        LoadGame();
    }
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

TEST_F(WorldEffectsTest, ALongHoldKnocksNoHarderThanTheCap) {
    // The smashes alone: the combo (which knocks the camera when its fire starts) kept out of reach.
    struct NoCombo {
        std::shared_ptr<game::ProjectData> project = content::SharedAssets::Project();
        int start = project->comboStartColums;
        NoCombo() { project->comboStartColums = 1000; }
        ~NoCombo() { project->comboStartColums = start; }
    } noCombo;
    SetLevels(1, 90, 0);
    LoadGame();
    ASSERT_TRUE(Click("TapToPlayButton"));
    Frames(1);
    holding.hold = true;
    float strongestTrauma = 0.0f, brightestFlash = 0.0f;
    // Eighty rings: well past the streak at which the knocks stop growing.
    for (int i = 0; i < 250; ++i) {
        Frames(1);
        strongestTrauma = std::max(strongestTrauma, Shake()->trauma());
        brightestFlash = std::max(brightestFlash, FlashAlpha());
    }
    holding.hold = false;
    ASSERT_GE(Impacts()->ringsThisRun(), 70);
    ASSERT_FALSE(Shown("WinPanel"));
    using game::ImpactEffects;
    EXPECT_GT(strongestTrauma, ImpactEffects::SMASH_SHAKE_CAPPED - 0.01f) << "the streak did make it stronger";
    EXPECT_LE(strongestTrauma, ImpactEffects::SMASH_SHAKE_CAPPED + ImpactEffects::MILESTONE_TRAUMA + 1e-6f);
    EXPECT_LE(brightestFlash, ImpactEffects::SMASH_FLASH_CAPPED + 1e-6f);
}

TEST_F(WorldEffectsTest, TheDeathBeatPlaysAtTheHitAndAReviveMidBeatLeavesNoTraceOfIt) {
    PlayerPrefs::SetInt("SaveCoin", 20);
    LoadDeathLevel();
    PlayUntilOver();
    ASSERT_TRUE(Shown("GameOverPanel"));
    game::DeathBeat* beat = Beat();
    ASSERT_TRUE(beat->playing());
    EXPECT_TRUE(beat->splatShown());
    EXPECT_TRUE(beat->segmentFlashing());
    EXPECT_GT(PaintedObstacleParts(), 0);
    EXPECT_GT(Shake()->trauma(), 0.5f);
    EXPECT_GT(FlashAlpha(), 0.0f);
    EXPECT_GT(beat->spray->particleCount(), 0);

    // The offer takes touches a quarter of a second in, while the beat still plays.
    UntilThePanelShows();
    ASSERT_TRUE(beat->playing());
    ASSERT_TRUE(beat->segmentFlashing());
    ASSERT_GT(Shake()->trauma(), 0.0f);
    ASSERT_TRUE(Click("ReviveCoinsButton"));
    Frames(1);
    ASSERT_FALSE(Shown("GameOverPanel"));
    EXPECT_FALSE(beat->playing());
    EXPECT_FALSE(beat->splatShown());
    EXPECT_FALSE(beat->segmentFlashing());
    EXPECT_EQ(PaintedObstacleParts(), 0);
    EXPECT_EQ(Shake()->trauma(), 0.0f);
    EXPECT_EQ(Camera::main()->viewShift(), glm::vec3(0.0f));
    EXPECT_EQ(FlashAlpha(), 0.0f);
    EXPECT_EQ(beat->spray->particleCount(), 0);

    // The next death plays the beat again from the start.
    holding.hold = true;
    Run(0.5);
    holding.hold = false;
    Frames(1);
    ASSERT_TRUE(Shown("GameOverPanel"));
    EXPECT_TRUE(beat->playing());
    EXPECT_TRUE(beat->splatShown());
}

}  // namespace

/*
 * Checks that an effect object switches itself off once its particles, and those of its children,
 * are gone. The component looks about every 0.1 s, so the tests run just short of a check, read
 * the active flag, and then run past it. All times are measured from a start value taken when the
 * effect is activated.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/effects/ParticleSystem.h"
#include "game/gameplay/ParticleDisabler.h"

using namespace engine;
using namespace game;

namespace {

// A one-shot burst whose particles all live exactly `lifetimeSec`.
void SetUpBurst(ParticleSystem& system, float lifetimeSec) {
    // Duration is no longer than the lifetimes used here, so the lifetime alone decides when the
    // system is over.
    system.main.durationSec = 0.05f;
    system.main.looping = false;
    system.main.playOnAwake = true;
    system.main.startLifetime = FloatRange(lifetimeSec);
    system.main.startSpeed = FloatRange(0.0f);
    system.emission.rateOverTime = 0.0f;
    system.emission.bursts = {{0.0f, 4}};
}

class ParticleDisablerTest : public ::testing::Test {
protected:
    GameObject* MakeEffect(float lifetimeSec) {
        runtime.BeginActivationBatch();
        GameObject* object = GameObject::Create("Splash");
        // The settings are written inside the batch, after AddComponent but before activation,
        // because playOnAwake has to start the burst with its final values.
        SetUpBurst(*object->AddComponent<ParticleSystem>(), lifetimeSec);
        object->AddComponent<ParticleDisabler>();
        runtime.EndActivationBatch();
        return object;
    }
    // Frames of 1/64 s add up exactly, so the checks fall at 7, 14, 21... frames (0.109, 0.219,
    // 0.328 s): the first frame whose total reaches each 0.1 s wait.
    void RunUntil(double sinceSec, double untilSec) {
        // Stops at the first whole frame at or past the target: 0.3 s takes 20 frames (0.3125 s),
        // between the checks at 14 and 21.
        while (clockSec - sinceSec < untilSec) {
            runtime.Frame(FRAME_SEC);
            clockSec += FRAME_SEC;
        }
    }
    static constexpr double FRAME_SEC = 1.0 / 64.0;
    double clockSec = 0.0;

    Runtime runtime;
};

}  // namespace

TEST_F(ParticleDisablerTest, AQuarterSecondEffectGoesOffAtTheThirdCheck) {
    GameObject* splash = MakeEffect(0.25f);
    const double start = clockSec;
    RunUntil(start, 0.3);
    EXPECT_TRUE(splash->activeSelf()) << "the first two checks still see particles";
    RunUntil(start, 0.34);
    EXPECT_FALSE(splash->activeSelf()) << "the third check finds the effect over";
}

TEST_F(ParticleDisablerTest, ReactivatingStartsANewCheckSoAPooledEffectGoesOffAgain) {
    GameObject* splash = MakeEffect(0.15f);
    double start = clockSec;
    RunUntil(start, 0.25);
    ASSERT_FALSE(splash->activeSelf());

    // The new run is timed from here: after 10 frames the check at frame 7 has still seen
    // particles, and the one at frame 14 finds none.
    splash->SetActive(true);  // handed out again by its pool; playOnAwake plays it anew
    start = clockSec;
    RunUntil(start, 0.15);
    EXPECT_TRUE(splash->activeSelf());
    RunUntil(start, 0.25);
    EXPECT_FALSE(splash->activeSelf());
}

TEST_F(ParticleDisablerTest, AChildSystemStillPlayingKeepsTheObjectOn) {
    runtime.BeginActivationBatch();
    GameObject* splash = GameObject::Create("Splash");
    SetUpBurst(*splash->AddComponent<ParticleSystem>(), 0.05f);
    splash->AddComponent<ParticleDisabler>();
    GameObject* child = GameObject::Create("Splat", splash->transform());
    SetUpBurst(*child->AddComponent<ParticleSystem>(), 0.45f);
    runtime.EndActivationBatch();

    const double start = clockSec;
    // The object's own burst ended long before, so only the child, alive until 0.45 s, keeps it
    // on. The check at frame 28 (0.4375 s) still sees it; the one at frame 35 (0.547 s) does not.
    RunUntil(start, 0.42);
    EXPECT_TRUE(splash->activeSelf());
    RunUntil(start, 0.56);
    EXPECT_FALSE(splash->activeSelf());
}

TEST_F(ParticleDisablerTest, AnObjectWithoutAParticleSystemIsLeftOn) {
    GameObject* object = GameObject::Create("Plain");
    object->AddComponent<ParticleDisabler>();
    const double start = clockSec;
    RunUntil(start, 1.0);
    EXPECT_TRUE(object->activeSelf());
}

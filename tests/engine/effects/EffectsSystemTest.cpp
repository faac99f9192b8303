/*
 * Checks animators, particle systems and trails working together through EffectsSystem. An
 * animation event calls a bound method that restarts a particle splash, as a bouncing ball would.
 * The tests check that this chain allocates nothing once warmed up, that a splash begins in the
 * frame of its event, and that the lists given to the renderer follow activation, enabling and
 * destruction.
 */
#include "engine/effects/EffectsSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/effects/AnimationClip.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/TrailRenderer.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// Plays a splash from an animation event, the way the ball's bounce does.
class Bouncer : public Behaviour {
public:
    void Awake() override {
        BindMethod("OnHit", [this] {
            ++hits;
            // Switching the object off drops the particles of the previous splash, and switching
            // it on starts a new run. Without this pair, a splash still playing would carry its
            // old particles into the next hit.
            splash->gameObject()->SetActive(false);
            splash->gameObject()->SetActive(true);
            splash->Play();
        });
    }
    ParticleSystem* splash = nullptr;
    int hits = 0;
};

ParticleSystem* MakeSplash() {
    GameObject* g = GameObject::Create("Splash");
    // Configured while inactive, so the system does not start with default settings; the
    // activation at the end is what starts it.
    g->SetActive(false);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->main.looping = false;
    ps->main.durationSec = 0.2f;
    ps->main.startLifetime = 0.3f;
    ps->main.gravityModifier = 1.0f;
    // One run emits 8 from the burst and about 50 * 0.2 = 10 from the rate, so this cap is not
    // reached.
    ps->main.maxParticles = 64;
    ps->emission.rateOverTime = 50.0f;
    ps->emission.bursts = {{0.0f, 8}};
    ps->colorOverLifetime.enabled = true;
    g->SetActive(true);
    return ps;
}

}  // namespace

TEST(EffectsSystemTest, PlayingEffectsAllocateNothingPerFrameAfterWarmUp) {
    Runtime runtime;
    GameObject* ball = GameObject::Create("Ball");
    ball->SetActive(false);
    auto* bouncer = ball->AddComponent<Bouncer>();
    bouncer->splash = MakeSplash();
    auto clip = std::make_shared<AnimationClip>("Bounce", 0.4f);
    clip->AddTransformCurve("", AnimationClip::Property::LocalScale,
                            {{0.0f, glm::vec3(1.0f)}, {0.2f, glm::vec3(1.2f)}, {0.4f, glm::vec3(1.0f)}});
    clip->AddEvent(0.2f, "OnHit");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Down");
    controller->AddState("Bounce", clip);
    controller->AddState("Down", std::make_shared<AnimationClip>("Down", 1.0f));
    controller->AddTransition("Bounce", "Down").WhenTrue("Down");
    controller->AddTransition("Down", "Bounce").WhenFalse("Down");
    auto* animator = ball->AddComponent<Animator>(controller);
    ball->AddComponent<TrailRenderer>(64)->time = 0.3f;
    ball->SetActive(true);

    // Moves the ball so the trail keeps getting new positions, and flips "Down" after every 60
    // frames: false for the first second, true for the next.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ball->transform()->Translate({0.0f, -0.05f, 0.0f}, Space::World);
            if (i % 60 == 0) animator->SetBool("Down", (i / 60) % 2 == 1);
            runtime.Frame(1.0 / 60.0);
        }
    };
    // Four seconds visit both states twice and play splashes, so buffers reach their working size
    // before the count is taken.
    frames(240);
    const int hitsBefore = bouncer->hits;
    // Read directly around the measured frames; setup and test assertions may allocate and must
    // stay outside the two readings.
    const long before = testsupport::AllocationCount();
    frames(600);
    const long after = testsupport::AllocationCount();
    EXPECT_EQ(after - before, 0);
    EXPECT_GT(bouncer->hits, hitsBefore) << "the measured frames did play splashes";
    // The splash was switched off and on at each hit, yet it is listed once: re-activation leaves
    // no duplicate entry.
    EXPECT_EQ(EffectsSystem::Get().ParticleSystems().size(), 1u);
}

TEST(EffectsSystemTest, ASplashPlayedByAnAnimationEventStartsInTheSameFrame) {
    Runtime runtime;
    GameObject* ball = GameObject::Create("Ball");
    ball->SetActive(false);
    auto* bouncer = ball->AddComponent<Bouncer>();
    bouncer->splash = MakeSplash();
    // With no steady emission, the particle count is exactly the burst's 8.
    bouncer->splash->emission.rateOverTime = 0.0f;
    // MakeSplash returns an active, playing system; it is switched off so that the event alone
    // starts it.
    bouncer->splash->gameObject()->SetActive(false);
    auto clip = std::make_shared<AnimationClip>("Bounce", 1.0f);
    clip->AddEvent(0.15f, "OnHit");
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Bounce", clip);
    ball->AddComponent<Animator>(controller);
    ball->SetActive(true);

    runtime.Frame(0.1);
    EXPECT_EQ(bouncer->hits, 0);
    // This frame carries the clip from 0.1 to 0.2 s and passes the event at 0.15. The burst can
    // appear in the same frame only if particles advance after animators.
    runtime.Frame(0.1);
    ASSERT_EQ(bouncer->hits, 1);
    EXPECT_EQ(bouncer->splash->particleCount(), 8) << "its burst was emitted in the frame of the hit";
    EXPECT_TRUE(bouncer->splash->IsAlive());
    for (int i = 0; i < 5; ++i) runtime.Frame(0.1);
    EXPECT_FALSE(bouncer->splash->IsAlive()) << "a 0.2 s run of 0.3 s particles dies out";
}

TEST(EffectsSystemTest, OnlyActiveEnabledComponentsAreListedForTheRenderer) {
    Runtime runtime;
    ParticleSystem* splash = MakeSplash();
    GameObject* ball = GameObject::Create("Ball");
    auto* trail = ball->AddComponent<TrailRenderer>();
    EffectsSystem& effects = EffectsSystem::Get();
    EXPECT_EQ(effects.ParticleSystems(), std::vector<ParticleSystem*>{splash});
    EXPECT_EQ(effects.Trails(), std::vector<TrailRenderer*>{trail});
    splash->gameObject()->SetActive(false);
    trail->SetEnabled(false);
    // No frame has run since the switches, so the lists must drop the components at once.
    EXPECT_TRUE(effects.ParticleSystems().empty());
    EXPECT_TRUE(effects.Trails().empty());
    // Enabled again first, so that the empty list below is due to the destruction and not to the
    // disabled flag.
    trail->SetEnabled(true);
    Object::Destroy(ball);
    runtime.Frame(0.1);
    EXPECT_TRUE(effects.Trails().empty());
}

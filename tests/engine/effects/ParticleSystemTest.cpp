/*
 * Checks ParticleSystem's emission, lifetime, motion, play state and random start values. The
 * fixture creates a system on an inactive object, applies the test's settings and then activates
 * it, which starts playback. Emission waits for the next frame, and burst particles have age 0 at
 * the end of the frame that emits them, so many tests run one frame to emit and count ages from
 * there. Each particle offers a world position and a position in the system's simulation space.
 */
#include "engine/effects/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // Configured before it wakes, as a template would be: playOnAwake then sees the settings.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& configure, Transform* parent = nullptr,
                         const char* name = "Effect") {
        GameObject* g = GameObject::Create(name, parent);
        g->SetActive(false);
        auto* ps = g->AddComponent<ParticleSystem>();
        // Steady emission and start speed are zeroed before `configure` runs, so counts and
        // positions come from what the test sets; `configure` can still override both.
        ps->emission.rateOverTime = 0.0f;
        ps->main.startSpeed = 0.0f;
        configure(*ps);
        g->SetActive(true);
        return ps;
    }
    void Frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) runtime.Frame(dt);
    }
    Runtime runtime;
};

struct BurstCase {
    const char* label;
    std::vector<ParticleSystem::Burst> bursts;
    bool looping;
    float durationSec;
    int frames;  // of 0.1 s
    int expected;
};

}  // namespace

TEST_F(ParticleSystemTest, BurstsFireOncePerLoopAtTheirTime) {
    // A burst fires in the frame that moves past its time: after 5 frames the clock stands at 0.5
    // and the second burst is still waiting, and frame 6 releases it. Looping for 21 frames passes
    // 0, 1 and 2 s, giving 3 * 3 = 9. A burst placed exactly at the end of a single run is still
    // emitted.
    const std::vector<BurstCase> cases = {
        {"one burst at the start", {{0.0f, 10}}, false, 1.0f, 1, 10},
        {"second burst not reached yet", {{0.0f, 10}, {0.5f, 5}}, false, 1.0f, 5, 10},
        {"second burst passed", {{0.0f, 10}, {0.5f, 5}}, false, 1.0f, 6, 15},
        {"burst at the very end of a single run", {{1.0f, 4}}, false, 1.0f, 12, 4},
        {"looping repeats its bursts", {{0.0f, 3}}, true, 1.0f, 21, 9},
        {"single run does not repeat", {{0.0f, 3}}, false, 1.0f, 21, 3},
    };
    for (const BurstCase& c : cases) {
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.main.looping = c.looping;
            p.main.durationSec = c.durationSec;
            // Far longer than the test runs, so no particle dies and the count equals the number
            // emitted.
            p.main.startLifetime = 100.0f;
            p.emission.bursts = c.bursts;
        });
        EXPECT_EQ(ps->particleCount(), 0) << c.label << ": bursts wait for the frame's advance";
        Frames(c.frames);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.label;
        Object::Destroy(ps->gameObject());
        // Lets the destruction go through without advancing time, so the next case starts with a
        // new system alone.
        runtime.Frame(0.0);
    }
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsPerSecondAndRespectsMaxParticles) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.startLifetime = 100.0f;
        p.emission.rateOverTime = 20.0f;
        p.main.maxParticles = 30;
    });
    Frames(10);
    // 20 per second for one second, with one particle of tolerance for rounding in the summed
    // steps.
    EXPECT_NEAR(ps->particleCount(), 20, 1);
    // Two seconds would give 40, so the cap of 30 is what stops the count.
    Frames(10);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 30) << "Emit respects the cap too";
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetimeAndASingleRunThenStops) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.looping = false;
        p.main.durationSec = 0.1f;
        // Placed between the ages 0.4 and 0.5 that the frames produce, so rounding cannot move the
        // death to another frame.
        p.main.startLifetime = 0.45f;
        p.emission.bursts = {{0.0f, 10}};
    });
    Frames(1);
    ASSERT_EQ(ps->particleCount(), 10);
    Frames(4);  // ages 0.4
    EXPECT_EQ(ps->particleCount(), 10);
    // The 0.1 s run is over, so emission has ended, but a run that ends by itself counts as
    // playing until its last particle dies.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    Frames(1);  // age 0.5
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDownAlongWorldY) {
    ParticleSystem* falling = Make([](ParticleSystem& p) {
        p.main.startLifetime = 10.0f;
        p.main.gravityModifier = 1.0f;
        p.main.simulationSpace = ParticleSystem::SimulationSpace::World;
        // With the shape off, the particle starts at the object's origin, so its position shows
        // gravity's effect alone.
        p.shape.enabled = false;
        p.emission.bursts = {{0.0f, 1}};
    });
    ParticleSystem* floating = Make([](ParticleSystem& p) {
        p.main.startLifetime = 10.0f;
        p.shape.enabled = false;
        p.emission.bursts = {{0.0f, 1}};
    });
    // Rotated upside down: gravity still pulls to world -Y in local simulation space.
    ParticleSystem* turned = Make([](ParticleSystem& p) {
        p.main.startLifetime = 10.0f;
        p.main.gravityModifier = 2.0f;
        p.shape.enabled = false;
        p.emission.bursts = {{0.0f, 1}};
    });
    turned->transform()->SetEulerAngles({180.0f, 0.0f, 0.0f});
    // Emits the particles at age 0; the ten frames that follow then make a full second of falling.
    Frames(1);
    Frames(10);  // 1 s of falling
    ASSERT_EQ(falling->particleCount(), 1);
    const float y = falling->Particles()[0].position.y;
    // The exact value is about -4.9. Steps of 0.1 s give roughly -4.4 or -5.4 depending on whether
    // position or velocity is updated first, and the bounds accept both.
    EXPECT_LT(y, -4.0f);
    EXPECT_GT(y, -6.0f) << "about g t^2 / 2";
    EXPECT_LT(falling->Particles()[0].velocity.y, -9.0f);
    EXPECT_FLOAT_EQ(floating->Particles()[0].position.y, 0.0f);
    // Twice the gravity gives about twice the fall. `position` is in world space, so a pull along
    // the object's own flipped axis would show up as a positive y.
    EXPECT_LT(turned->Particles()[0].position.y, -8.0f);
}

TEST_F(ParticleSystemTest, IsAliveCountsChildSystemsOnChildObjects) {
    ParticleSystem* parent = Make([](ParticleSystem& p) {
        p.main.looping = false;
        p.main.durationSec = 0.1f;
        p.main.startLifetime = 0.2f;
        p.emission.bursts = {{0.0f, 1}};
    });
    ParticleSystem* child = Make(
        [](ParticleSystem& p) {
            p.main.looping = false;
            p.main.durationSec = 0.1f;
            p.main.startLifetime = 1.0f;
            p.emission.bursts = {{0.0f, 1}};
        },
        parent->transform(), "Sparks");
    // The particles are now 0.4 s old: past the parent's 0.2 s lifetime but within the child's 1
    // s.
    Frames(5);
    EXPECT_EQ(parent->particleCount(), 0);
    // Passing false asks about this system alone; the default includes the children.
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(parent->IsAlive()) << "the child still has a live particle";
    EXPECT_TRUE(child->IsAlive());
    Frames(6);
    EXPECT_FALSE(parent->IsAlive());

    parent->Play();
    EXPECT_TRUE(child->isEmitting()) << "Play reaches child systems";
    // The first argument carries the stop to the children, and clearing removes live particles at
    // once, so no frame is needed before the check.
    parent->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(ParticleSystemTest, StopLetsParticlesPlayOutThenTheSystemIsDead) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.startLifetime = 0.3f;
        p.emission.rateOverTime = 20.0f;
    });
    Frames(5);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop();
    // An explicit Stop ends the playing state at once, unlike a run that ends by itself, while
    // IsAlive still follows the particles.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive()) << "live particles keep it alive";
    const int left = ps->particleCount();
    Frames(1);
    EXPECT_LE(ps->particleCount(), left) << "nothing new after Stop";
    // Four frames since Stop make 0.4 s, longer than the 0.3 s lifetime, so even a particle
    // emitted just before Stop has died.
    Frames(3);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Frames(2);
    EXPECT_TRUE(ps->isEmitting()) << "Play after Stop starts again";
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingReplays) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.looping = false;
        p.main.durationSec = 1.0f;
        p.main.startLifetime = 5.0f;
        p.emission.bursts = {{0.0f, 6}};
    });
    Frames(2);
    ASSERT_EQ(ps->particleCount(), 6);
    ps->gameObject()->SetActive(false);
    // Cleared by the deactivation itself, before a frame runs.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    Frames(3);
    EXPECT_EQ(ps->particleCount(), 0) << "an inactive system does not advance";
    ps->gameObject()->SetActive(true);
    ps->Play();  // what a pool user does after activation: no second start
    Frames(1);
    // Six and not twelve: activation had already started the run, and the extra Play neither
    // restarts it nor repeats the burst.
    EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(ParticleSystemTest, LocalSpaceParticlesFollowTheObjectAndWorldSpaceOnesStay) {
    // Returns a configuring function that holds its own copy of the space, so the two systems
    // differ in that setting alone.
    auto config = [](ParticleSystem::SimulationSpace space) {
        return [space](ParticleSystem& p) {
            p.main.startLifetime = 10.0f;
            p.main.simulationSpace = space;
            p.shape.enabled = false;
            p.emission.bursts = {{0.0f, 1}};
        };
    };
    ParticleSystem* local = Make(config(ParticleSystem::SimulationSpace::Local));
    ParticleSystem* world = Make(config(ParticleSystem::SimulationSpace::World));
    // The particles must be emitted before the objects move, or both would simply be born at the
    // new place.
    Frames(1);
    local->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    world->transform()->SetPosition({3.0f, 0.0f, 0.0f});
    // Positions are read after another frame, which carries the local particle along with its
    // object.
    Frames(1);
    EXPECT_FLOAT_EQ(local->Particles()[0].position.x, 3.0f);
    EXPECT_FLOAT_EQ(world->Particles()[0].position.x, 0.0f);
}

TEST_F(ParticleSystemTest, ShapesEmitWithinTheirRadiusAndDirection) {
    struct ShapeCase {
        ParticleSystem::ShapeType type;
        bool upward;      // every direction has y >= 0
        bool horizontal;  // every direction has y == 0
    };
    // The circle has both flags set: its directions lie flat, and y == 0 also meets y >= 0.
    const std::vector<ShapeCase> cases = {
        {ParticleSystem::ShapeType::Sphere, false, false},
        {ParticleSystem::ShapeType::Hemisphere, true, false},
        {ParticleSystem::ShapeType::Cone, true, false},
        {ParticleSystem::ShapeType::Circle, true, true},
    };
    for (const ShapeCase& c : cases) {
        ParticleSystem* ps = Make([&](ParticleSystem& p) {
            p.main.startLifetime = 10.0f;
            // Make sets the speed to 0, which would leave no direction to test; at speed 1 the
            // velocity is the direction itself.
            p.main.startSpeed = 1.0f;
            p.shape.shapeType = c.type;
            p.shape.radius = 0.5f;
            p.shape.angleDeg = 30.0f;
            p.emission.bursts = {{0.0f, 50}};
        });
        // One frame only: the particles still sit where they were born. A further 0.1 s at speed 1
        // could carry them outside the 0.5 radius.
        Frames(1);
        for (const Particle& p : ps->Particles()) {
            EXPECT_LE(glm::length(p.simPosition), 0.5f + 1e-4f) << static_cast<int>(c.type);
            EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
            if (c.upward) {
                EXPECT_GE(p.velocity.y, -1e-6f) << static_cast<int>(c.type);
            }
            if (c.horizontal) {
                EXPECT_NEAR(p.velocity.y, 0.0f, 1e-6f);
            }
            if (c.type == ParticleSystem::ShapeType::Cone) {
                // A direction within 30 degrees of the upward axis has a y of at least cos 30 =
                // 0.866.
                EXPECT_GE(p.velocity.y, std::cos(glm::radians(30.0f)) - 1e-4f);
            }
        }
        Object::Destroy(ps->gameObject());
        runtime.Frame(0.0);
    }
}

TEST_F(ParticleSystemTest, LifetimeModulesShapeColourAndSize) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.main.startLifetime = 1.0f;
        p.main.startSize = 2.0f;
        p.main.startColor = Color(1.0f, 0.5f, 0.0f, 1.0f);
        p.colorOverLifetime.enabled = true;
        p.colorOverLifetime.color = Gradient::TwoColors(Color(1, 1, 1, 1), Color(0, 0, 0, 0));
        p.sizeOverLifetime.enabled = true;
        p.sizeOverLifetime.startMultiplier = 1.0f;
        p.sizeOverLifetime.endMultiplier = 0.0f;
        p.emission.bursts = {{0.0f, 1}};
    });
    Frames(1);
    // At age 0 both modules multiply by 1, so the start values show unchanged.
    EXPECT_FLOAT_EQ(ps->Particles()[0].size, 2.0f);
    EXPECT_FLOAT_EQ(ps->Particles()[0].color.g, 0.5f);
    Frames(5);  // half its life
    // The modules multiply the start values. At half life the size is 2 * 0.5 = 1, and the
    // gradient's 0.5 in each channel turns (1, 0.5, 0, 1) into (0.5, 0.25, 0, 0.5).
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.size, 1.0f, 1e-4f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.g, 0.25f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, StartValuesDrawnFromTheSeededGenerator) {
    auto run = [this] {
        // Seeded before the system is created, so a draw during setup would repeat as well as
        // those made when emitting.
        Random::InitState(42);
        ParticleSystem* ps = Make([](ParticleSystem& p) {
            p.main.startLifetime = FloatRange(1.0f, 2.0f);
            p.main.startSize = FloatRange(0.1f, 0.3f);
            p.main.startSpeed = FloatRange(1.0f, 3.0f);
            p.shape.shapeType = ParticleSystem::ShapeType::Sphere;
            p.emission.bursts = {{0.0f, 20}};
        });
        Frames(1);
        std::vector<float> values;
        for (const Particle& p : ps->Particles()) {
            EXPECT_GE(p.lifetimeSec, 1.0f);
            EXPECT_LE(p.lifetimeSec, 2.0f);
            // Adds up three drawn values, so a change in the lifetime, size or position draws
            // shows in the comparison.
            values.push_back(p.lifetimeSec + p.size + p.position.x);
        }
        Object::Destroy(ps->gameObject());
        // The first system has to be gone before the second run, or it could take draws from the
        // same generator.
        runtime.Frame(0.0);
        return values;
    };
    const std::vector<float> first = run();
    // Compares the floats exactly: the same seed and the same order of draws must give identical
    // results.
    EXPECT_EQ(first, run());
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesUnlessUnscaled) {
    auto config = [](bool unscaled) {
        return [unscaled](ParticleSystem& p) {
            p.main.startLifetime = 0.25f;
            p.main.useUnscaledTime = unscaled;
            p.emission.bursts = {{0.0f, 1}};
            p.main.looping = false;
            p.main.durationSec = 0.1f;
        };
    };
    ParticleSystem* scaled = Make(config(false));
    ParticleSystem* unscaled = Make(config(true));
    // Runs at normal speed, so both systems emit their particle before time is frozen.
    Frames(1);
    Time::SetTimeScale(0.0f);
    // Adds 0.5 s of real time, past the 0.25 s lifetime, but no scaled time, so the scaled
    // particle stays at age 0.
    Frames(5);
    EXPECT_EQ(scaled->particleCount(), 1);
    EXPECT_EQ(unscaled->particleCount(), 0);
}

/*
 * Tests the splash, sound and trail that go with the bouncing ball. The fixture builds a
 * three-ring tower and a bare PlayerController, and MakeHits adds a PlayerHitParticle wired to
 * both. A hit takes a splash from a pool and attaches it to the ring under the ball, and the
 * controller's smash event puts the splashes away again. Most tests call OnHit or raise that event
 * directly, so no real bounce or descent is needed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/effects/AnimationClip.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/physics/AnnularSectorCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Platform.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerHitParticle.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioController.h"
#include "game/services/Pool.h"

using namespace engine;
using namespace game;

namespace {

// Template names carry the test's name so that they don't collide with templates registered
// elsewhere.
constexpr const char* RING_TEMPLATE = "PlayerHitParticleTest.Ring";
constexpr const char* SPLASH_TEMPLATE = "PlayerHitParticleTest.Splash";

// SetUp prepares the tower and the ball but no hit effect. Each test creates that through
// MakeHits, so it can choose the splash template or leave it out.
class PlayerHitParticleTest : public ::testing::Test {
protected:
    void TearDown() override { PlayerPrefs::DeleteAll(); }
    void SetUp() override {
        // Prefs are cleared before and after each test, because one test switches the sound off
        // and that must not reach the others.
        PlayerPrefs::DeleteAll();
        Assets::SetRoot(RINGFALL_ASSETS_DIR);
        Templates::Register(RING_TEMPLATE, [] {
            GameObject* ring = GameObject::Create("Ring");
            auto* platform = ring->AddComponent<Platform>();
            GameObject* part = GameObject::Create("Part0", ring->transform());
            part->AddComponent<MeshRenderer>();
            // A single part spans the full 360 degrees, so there is ring under the ball whatever
            // the tower's rotation.
            part->AddComponent<AnnularSectorCollider>(0.5f, 1.6f, 0.25f, 0.0f, 360.0f);
            platform->platformParts.emplace_back(part->transform());
            return ring;
        });
        Templates::Register(SPLASH_TEMPLATE, [] {
            GameObject* splash = GameObject::Create("Splash");
            auto* system = splash->AddComponent<ParticleSystem>();
            system->main.playOnAwake = false;  // so only OnHit's Play starts it
            system->main.looping = false;
            // A lifetime of 5 s is far longer than the frames run in these tests, so a splash
            // doesn't run out by itself in the middle of one.
            system->main.startLifetime = FloatRange(5.0f);
            system->emission.rateOverTime = 0.0f;
            system->emission.bursts = {{0.0f, 3}};
            return splash;
        });

        // Three rings of one breakable part each, matching the single part of the ring template.
        for (int i = 0; i < 3; ++i) level.levelPlatformsData.emplace_back(std::vector<std::uint8_t>{0});
        level.levelColorPreset = &preset;

        GameObject* towerObject = GameObject::Create("Tower");
        tower = towerObject->AddComponent<LevelController>();
        tower->platformsContainer = GameObject::Create("Platforms", towerObject->transform())->transform();
        tower->defaultPlatformMaterial = std::make_shared<Material>("Platform");
        tower->obstaclePlatformMaterial = std::make_shared<Material>("Obstacle");
        // The tower is given the address of level, a fixture member, so the level stays valid
        // while a test runs.
        tower->Init(std::make_shared<Pool>("Platform", Templates::Find(RING_TEMPLATE), 3, true, nullptr), &level);
        tower->SpawnPlatforms(20);

        ball = GameObject::Create("Ball")->AddComponent<PlayerController>();
    }

    // The bouncing ball with its hit effects, wired the way a scene is built.
    PlayerHitParticle* MakeHits(const char* splashTemplate = SPLASH_TEMPLATE) {
        LogCapture quiet;  // a missing splash template warns
        // The fields are filled inside the batch so that they are set when the component becomes
        // active. By then it needs the ball to subscribe to and the template to build its pool
        // from.
        runtime.BeginActivationBatch();
        GameObject* player = GameObject::Create("Player");
        player->transform()->SetPosition({0.0f, 1.35f, 1.05f});
        auto* hits = player->AddComponent<PlayerHitParticle>();
        hits->playerController = ball;
        hits->levelController = tower;
        hits->playerPosition = player->transform();
        // A null name leaves the template empty, which gives an effect that plays sound but has no
        // splash to show.
        hits->hitParticleTemplate = splashTemplate ? Templates::Find(splashTemplate) : nullptr;
        hits->particleOffset = {0.0f, -0.2f, 0.0f};
        runtime.EndActivationBatch();
        return hits;
    }

    // Counts by each splash's own active flag, so the state of the ring it hangs on doesn't
    // matter.
    static int ActiveSplashes(const PlayerHitParticle& hits) {
        int active = 0;
        for (const auto& splash : hits.hitParticlePool->pooledComponents)
            active += splash->gameObject()->activeSelf() ? 1 : 0;
        return active;
    }

    Runtime runtime;
    LevelColorPreset preset;
    Level level;
    LevelController* tower = nullptr;
    PlayerController* ball = nullptr;
};

}  // namespace

TEST_F(PlayerHitParticleTest, CreationMakesAPoolOfFiveInactiveSplashes) {
    PlayerHitParticle* hits = MakeHits();
    ASSERT_TRUE(hits->hitParticlePool);
    EXPECT_EQ(hits->hitParticlePool->name, "HitParticle");
    EXPECT_EQ(hits->hitParticlePool->poolSize, 5);
    EXPECT_TRUE(hits->hitParticlePool->willGrow);
    ASSERT_EQ(hits->hitParticlePool->pooledComponents.size(), 5u);
    EXPECT_EQ(ActiveSplashes(*hits), 0);
}

TEST_F(PlayerHitParticleTest, AHitPlaysASplashOnTheRingUnderTheBallAtTheOffset) {
    PlayerHitParticle* hits = MakeHits();
    Platform* head = tower->NextPlatform();
    ASSERT_NE(head, nullptr);
    hits->OnHit();

    ParticleSystem* splash = hits->hitParticlePool->pooledComponents[0].Get();
    EXPECT_TRUE(splash->gameObject()->activeSelf());
    EXPECT_TRUE(splash->isPlaying());
    EXPECT_EQ(splash->transform()->parent(), head->transform()) << "the splash turns with its ring";
    const glm::vec3 at = splash->transform()->position();
    EXPECT_NEAR(at.x, 0.0f, 1e-5f);
    // The ball's height plus the offset: 1.35 - 0.2 = 1.15. It is a world position, so attaching
    // the splash to the ring must not shift it.
    EXPECT_NEAR(at.y, 1.15f, 1e-5f);
    EXPECT_NEAR(at.z, 1.05f, 1e-5f);

    // The tower turns; the splash stays on the same spot of its ring.
    tower->rotateSpeed = 60.0f;
    runtime.Frame(0.0);
    runtime.Frame(0.3);
    // Only the size of x is checked, as its sign depends on the turning direction. At 1.05 from
    // the axis, a turn of about 5.5 degrees is enough to pass 0.1.
    EXPECT_GT(std::abs(splash->transform()->position().x), 0.1f);
}

TEST_F(PlayerHitParticleTest, WithNoRingUnderTheBallTheSplashGoesToTheSceneRoot) {
    PlayerHitParticle* hits = MakeHits();
    // Without a tower there is no ring to attach to. The splash still plays at the same height,
    // just without a parent.
    hits->levelController.Reset();
    hits->OnHit();
    ParticleSystem* splash = hits->hitParticlePool->pooledComponents[0].Get();
    EXPECT_TRUE(splash->gameObject()->activeSelf());
    EXPECT_EQ(splash->transform()->parent(), nullptr);
    EXPECT_NEAR(splash->transform()->position().y, 1.15f, 1e-5f);
}

TEST_F(PlayerHitParticleTest, MoreHitsThanSplashesGrowThePool) {
    PlayerHitParticle* hits = MakeHits();
    // Five hits use up the pool and the sixth has to add a splash. Since no smash comes in
    // between, all six stay active.
    for (int i = 0; i < 6; ++i) hits->OnHit();
    EXPECT_EQ(hits->hitParticlePool->pooledComponents.size(), 6u);
    EXPECT_EQ(ActiveSplashes(*hits), 6);
}

TEST_F(PlayerHitParticleTest, ASmashClearsEverySplashIncludingOnePlayedThisFrame) {
    PlayerHitParticle* hits = MakeHits();
    hits->OnHit();
    hits->OnHit();
    runtime.Frame(0.1);
    hits->OnHit();  // same frame as the smash below
    ASSERT_EQ(ActiveSplashes(*hits), 3);
    // The event is raised by hand, so the ring itself stays in the tower and only the reaction of
    // the effect is tested.
    ball->onPlayerDestructPlatform.Raise(tower->NextPlatform());
    EXPECT_EQ(ActiveSplashes(*hits), 0);

    hits->OnHit();  // freed splashes are handed out again before the pool grows
    EXPECT_EQ(hits->hitParticlePool->pooledComponents.size(), 5u);
    EXPECT_EQ(ActiveSplashes(*hits), 1);
}

TEST_F(PlayerHitParticleTest, ListensToSmashesOnlyWhileActiveAndOnceAfterReactivation) {
    PlayerHitParticle* hits = MakeHits();
    EXPECT_EQ(ball->onPlayerDestructPlatform.Count(), 1);
    hits->OnHit();
    hits->gameObject()->SetActive(false);
    EXPECT_EQ(ball->onPlayerDestructPlatform.Count(), 0);
    // The splash hangs on the ring and not on the player, so switching the player off leaves it
    // active. With no listener left, the smash doesn't clear it either.
    ball->onPlayerDestructPlatform.Raise(nullptr);
    EXPECT_EQ(ActiveSplashes(*hits), 1) << "an inactive effect does not react";

    // Repeated switching must leave exactly one listener: the first call finds the object already
    // inactive, and the two rounds after it must not add up.
    hits->gameObject()->SetActive(false);
    hits->gameObject()->SetActive(true);
    hits->gameObject()->SetActive(false);
    hits->gameObject()->SetActive(true);
    EXPECT_EQ(ball->onPlayerDestructPlatform.Count(), 1);
    // The handler clears the splashes without needing the ring, so a null one is accepted.
    ball->onPlayerDestructPlatform.Raise(nullptr);
    EXPECT_EQ(ActiveSplashes(*hits), 0);
}

TEST_F(PlayerHitParticleTest, TheBounceAnimationsContactEventCallsOnHit) {
    auto clip = std::make_shared<AnimationClip>("Bounce", 0.5f);
    // The event finds its method by name, so renaming OnHit would cut the link between the
    // animation and the effect.
    clip->AddEvent(0.0f, "OnHit");
    auto controller = std::make_shared<AnimatorController>("Ball");
    controller->AddState("Bounce", clip);

    PlayerHitParticle* hits = MakeHits();
    hits->gameObject()->AddComponent<Animator>(controller);
    runtime.Frame(0.1);  // entering the state fires its contact at time 0
    EXPECT_EQ(ActiveSplashes(*hits), 1);
    runtime.Frame(0.2);
    // The frames add up to 0.1 + 0.2 + 0.25 = 0.55 s, just past the 0.5 s clip, so exactly one
    // more contact is due.
    runtime.Frame(0.25);  // past the loop's end: the next contact
    EXPECT_EQ(ActiveSplashes(*hits), 2);
}

TEST_F(PlayerHitParticleTest, TheTrailTakesTheMaterialOfTheCurrentSkin) {
    PlayerHitParticle* hits = MakeHits();
    GameObject* player = hits->gameObject();
    auto* trail = player->AddComponent<TrailRenderer>();
    // The trail is added after the effect was activated, so the test hands it over directly.
    hits->_trail = trail;
    auto red = std::make_shared<Material>("Red", Color(1, 0, 0, 1));
    auto blue = std::make_shared<Material>("Blue", Color(0, 0, 1, 1));

    GameObject* skin = GameObject::Create("Ball0", player->transform());
    skin->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
    runtime.Frame(0.02);
    // Shared pointers compare by address, so this demands the very same material object and not
    // one of equal colour.
    EXPECT_EQ(trail->material, red);

    Object::Destroy(skin);  // the shop swaps the skin
    GameObject::Create("Ball3", player->transform())->AddComponent<MeshRenderer>()->SetSharedMaterial(blue);
    // Two frames are run so that the old skin is gone and the trail has had a chance to pick up
    // the new one.
    runtime.Frame(0.02);
    runtime.Frame(0.02);
    EXPECT_EQ(trail->material, blue) << "the skin's own material object, not a copy";
}

TEST_F(PlayerHitParticleTest, EveryHitPlaysTheHitSoundAtHalfVolumeUnlessSoundIsOff) {
    auto* audio = GameObject::Create("AudioController")->AddComponent<AudioController>();
    auto data = std::make_shared<ProjectData>();
    data->playerHitAudioClip = AudioClip::Load("Sounds/hit.wav");
    ASSERT_TRUE(data->playerHitAudioClip);

    PlayerHitParticle* hits = MakeHits(nullptr);  // no splash to show: the sound plays all the same
    // The data is assigned after activation, which works because OnHit reads it at the time of the
    // hit.
    hits->projectData = data;
    hits->OnHit();
    ASSERT_EQ(audio->ActiveSounds().size(), 1u);
    const AudioSource* source = audio->ActiveSounds()[0];
    EXPECT_EQ(source->clip(), data->playerHitAudioClip);
    EXPECT_FLOAT_EQ(source->volume(), AudioController::GetSoundVolume() * 0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);

    PlayerPrefs::SetInt("Sound", 1);
    hits->OnHit();
    // No frame has passed, so the first sound is still listed. A count of one therefore means that
    // the second hit added nothing.
    EXPECT_EQ(audio->ActiveSounds().size(), 1u);
}

/*
 * Checks how the tower keeps a sliding window of rings: the build fills a queue from the top ring
 * downwards, and each smash removes the head and adds the next lower ring until ring 0 has been
 * built. Rings are numbered from the bottom, and height, turn, colour and pitch all follow from
 * that number. The tests set the level first and build the tower afterwards, then read the queue
 * and the ring transforms. The last test covers which parts are drawn for a given camera position.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "GameplayFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Platform.h"

using namespace engine;
using namespace game;
using gameplaytest::GameplayFixture;

namespace {

class LevelControllerTest : public GameplayFixture {
protected:
    // Looks a ring up by its object name, which is its index in decimal. Only queued rings are
    // found: a smashed ring has left the queue, and an index that is not built yet gives null, so
    // callers assert on the result where it could be missing.
    Platform* Ring(const std::string& name) {
        for (const auto& ring : tower->platformsQueue)
            if (ring && ring->gameObject()->name() == name) return ring.Get();
        return nullptr;
    }
    void SmashHead() { tower->DestructPlatform(tower->NextPlatform()); }
};

// Yaw of a rotation about +Y, in degrees in [0, 360).
float Yaw(const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    return RingLayout::AzimuthDeg(forward.x, forward.z);
}

// One row of the starting window: the level's ring count, the inclusive range of indices in the
// queue from head to tail, and the index that is due to be built next, with -1 once ring 0 exists.
struct WindowCase {
    int rings;
    int firstBuilt;
    int lastBuilt;
    int lastSpawnedAfter;
};

}  // namespace

TEST_F(LevelControllerTest, StartingWindowBuildsTheTopCountMinusOneRings) {
    // The window holds at most 19 rings. With 40 rings that is 39 down to 21, leaving 20 as the
    // next index; with 20 rings only ring 0 is left over; with 5 or 1 everything fits and the
    // index ends at -1.
    const WindowCase cases[] = {
        {20, 19, 1, 0},
        {40, 39, 21, 20},
        {5, 4, 0, -1},
        {1, 0, 0, -1},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE("rings " + std::to_string(c.rings));
        Restart();
        SetLevel(c.rings);
        BuildTower();
        EXPECT_EQ(QueueNames(), Names(c.firstBuilt, c.lastBuilt));
        EXPECT_EQ(tower->lastSpawnedPlatformIndex, c.lastSpawnedAfter);
        ASSERT_NE(tower->NextPlatform(), nullptr);
        EXPECT_EQ(tower->NextPlatform()->platformIndex, c.firstBuilt);
    }
}

TEST_F(LevelControllerTest, RingsStandAtTheirHeightAndTurnInsideTheTurnedContainer) {
    SetLevel(40);
    // The container has already turned when the ring is built: the ring's turn is relative to it.
    tower->platformsContainer->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    BuildTower();
    Platform* ring = Ring("37");
    ASSERT_NE(ring, nullptr);
    Transform* t = ring->transform();
    EXPECT_EQ(t->parent(), tower->platformsContainer.Get());
    EXPECT_NEAR(t->position().x, 0.0f, 1e-5f);
    // Half a unit per index: 37 * 0.5 = 18.5.
    EXPECT_NEAR(t->position().y, 18.5f, 1e-5f);
    EXPECT_NEAR(t->position().z, 0.0f, 1e-5f);
    // Five degrees per index: 37 * 5 = 185. The container's 30 degrees come on top in world space,
    // which gives the 215 below.
    EXPECT_NEAR(Yaw(t->localRotation()), 185.0f, 1e-3f);
    EXPECT_NEAR(Yaw(t->rotation()), 215.0f, 1e-3f);
    EXPECT_EQ(ring->platformIndex, 37);
}

TEST_F(LevelControllerTest, PillarIsStretchedToTheLevelHeight) {
    SetLevel(30);
    BuildTower();
    EXPECT_EQ(tower->pillarTransform->localScale(), glm::vec3(1.0f, 30.0f, 1.0f));
    // The offset is one less than the ring count: 30 rings give scale 30 and height 29.
    EXPECT_EQ(tower->pillarTransform->localPosition(), glm::vec3(0.0f, 29.0f, 0.0f));
}

TEST_F(LevelControllerTest, RingColourAndPitchFollowTheHeightFromEndToStartColour) {
    preset.endColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
    preset.startColor = Color(1.0f, 0.0f, 0.5f, 0.5f);
    SetLevel(5);
    BuildTower();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Platform* ring = Ring(std::to_string(i));
        ASSERT_NE(ring, nullptr);
        // The divisor is the ring count, not the highest index. Ring 0 gets 0, the pure end
        // colour, and ring 4 gets 0.8, so no ring of the level reaches the pure start colour.
        const float t = static_cast<float>(i) / 5.0f;
        EXPECT_FLOAT_EQ(ring->pitchValue, t);
        Color drawn;
        ASSERT_TRUE(ring->platformRenderer[0]->GetOverrideColor("_Color", drawn));
        const Color expected = Color::Lerp(preset.endColor, preset.startColor, t);
        EXPECT_FLOAT_EQ(drawn.r, expected.r);
        EXPECT_FLOAT_EQ(drawn.g, expected.g);
        EXPECT_FLOAT_EQ(drawn.b, expected.b);
        EXPECT_FLOAT_EQ(drawn.a, expected.a);
    }
    Color bottom;
    ASSERT_TRUE(Ring("0")->platformRenderer[3]->GetOverrideColor("_Color", bottom));
    EXPECT_EQ(bottom, preset.endColor);
}

TEST_F(LevelControllerTest, SingleRingLevelStandsAtZeroInEndColourAndEmptiesOnItsSmash) {
    preset.endColor = Color(0.3f, 0.2f, 0.1f, 1.0f);
    SetLevel(1);
    BuildTower();
    Platform* ring = tower->NextPlatform();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->gameObject()->name(), "0");
    EXPECT_FLOAT_EQ(ring->transform()->position().y, 0.0f);
    Color drawn;
    ASSERT_TRUE(ring->platformRenderer[0]->GetOverrideColor("_Color", drawn));
    EXPECT_EQ(drawn, preset.endColor);
    SmashHead();
    EXPECT_EQ(tower->PlatformsQueueCount(), 0);
    EXPECT_EQ(tower->NextPlatform(), nullptr);
}

TEST_F(LevelControllerTest, EachSmashBuildsTheNextLowerRingUntilRingZeroThenTheQueueShrinks) {
    const int n = 30;
    SetLevel(n);
    BuildTower();
    // The queue starts as 29..11. For 11 smashes (30 - 19) each removed head is matched by a new
    // tail, so its length stays 19; after the eleventh it is 18..0.
    for (int k = 1; k <= n - 19; ++k) {
        SmashHead();
        SCOPED_TRACE(k);
        EXPECT_EQ(QueueNames(), Names(n - 1 - k, n - 19 - k));
    }
    EXPECT_EQ(tower->lastSpawnedPlatformIndex, -1);
    // Nothing is left to build, so each smash now shortens the queue by one: 18 rings after the
    // twelfth, none after the thirtieth.
    for (int k = n - 19 + 1; k <= n; ++k) {
        SmashHead();
        EXPECT_EQ(tower->PlatformsQueueCount(), n - k);
    }
    EXPECT_EQ(tower->NextPlatform(), nullptr);
}

TEST_F(LevelControllerTest, TwentyRingLevelBuildsRingZeroOnTheFirstSmashAndFiveRingLevelNothing) {
    SetLevel(20);
    BuildTower();
    SmashHead();
    // The build gave 19..1, so this single smash takes off 19 and adds ring 0, the last one
    // missing.
    EXPECT_EQ(QueueNames(), Names(18, 0));

    Restart();
    SetLevel(5);
    BuildTower();
    SmashHead();
    EXPECT_EQ(QueueNames(), Names(3, 0));
}

TEST_F(LevelControllerTest, SmashedRingsReturnToThePoolAndAreBuiltAgainLower) {
    SetLevel(60);
    BuildTower();
    const size_t poolSizeAfterBuild = pool->pooledObjects.size();
    // One smash a second: each smashed ring is free again before the next ring is built.
    for (int k = 0; k < 10; ++k) {
        // The replacement ring is taken during the smash itself, so a ring can only be used again
        // if it was freed by an earlier smash. The 61 frames that follow give it time to switch
        // off.
        SmashHead();
        Frames(61);
    }
    EXPECT_EQ(pool->pooledObjects.size(), poolSizeAfterBuild);
    EXPECT_EQ(QueueNames(), Names(49, 31));
    for (const auto& ring : tower->platformsQueue) {
        EXPECT_TRUE(ring->gameObject()->activeSelf());
        // Reused objects carried a higher index before, so a stale height would show up here.
        EXPECT_FLOAT_EQ(ring->transform()->position().y, static_cast<float>(ring->platformIndex) * 0.5f);
    }
}

TEST_F(LevelControllerTest, ContainerTurnsAtRotateSpeedWhateverTheFrameRate) {
    SetLevel(20);
    BuildTower();
    tower->rotateSpeed = 60.0f;
    for (int i = 0; i < 30; ++i) runtime.Frame(1.0 / 30.0);
    const float atThirty = Yaw(tower->platformsContainer->localRotation());
    // The container is not reset between the two runs, so the second reading is the sum of both
    // seconds, 120 degrees.
    for (int i = 0; i < 60; ++i) runtime.Frame(1.0 / 60.0);
    const float atSixty = Yaw(tower->platformsContainer->localRotation());
    // Fixed steps of 0.02 s: one second is 50 steps of 1.2 degrees, give or take one step.
    EXPECT_NEAR(atThirty, 60.0f, 1.3f);
    EXPECT_NEAR(atSixty, 120.0f, 1.3f);
    // The rings keep their height while they turn.
    EXPECT_FLOAT_EQ(tower->NextPlatform()->transform()->position().y, 9.5f);
}

TEST_F(LevelControllerTest, PartsTurnedAwayBelowTheTopTwoRingsGoUndrawnUntilTheyComeUp) {
    SetLevel(30);
    BuildTower();
    auto drawn = [](const Platform* ring) {
        int count = 0;
        for (const auto& renderer : ring->platformRenderer) count += renderer->enabled() ? 1 : 0;
        return count;
    };
    // Without a camera nobody can be said not to see a part.
    tower->ShowSeenPartsOnly();
    for (const auto& ring : tower->platformsQueue) EXPECT_EQ(drawn(ring.Get()), PARTS);

    // Where the game's camera stands: in front of the ball, above the head.
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag(Camera::MAIN_CAMERA_TAG);
    cameraObject->AddComponent<Camera>();
    const float headY = tower->NextPlatform()->transform()->position().y;
    cameraObject->transform()->SetPosition({0.0f, headY + 3.0f, RingLayout::BALL_DISTANCE + 5.8f});
    // The tagged camera now exists, so hiding can start. The first two rings in the queue stay
    // whole whatever the view.
    tower->ShowSeenPartsOnly();
    ASSERT_GE(tower->PlatformsQueueCount(), 3);
    EXPECT_EQ(drawn(tower->platformsQueue[0].Get()), PARTS);
    EXPECT_EQ(drawn(tower->platformsQueue[1].Get()), PARTS);
    for (int i = 2; i < tower->PlatformsQueueCount(); ++i) {
        const Platform* ring = tower->platformsQueue[static_cast<size_t>(i)].Get();
        SCOPED_TRACE(ring->gameObject()->name());
        // Of eight 45° parts, the three facing the camera and the two at the outline stay.
        EXPECT_GE(drawn(ring), 4);
        EXPECT_LE(drawn(ring), 6);
        // Every part holding the camera's azimuth, or the outline's, is drawn.
        const float ringYaw = Yaw(ring->transform()->rotation());
        for (float towardsDeg : {0.0f, 75.0f, -75.0f}) {
            // Turns a world direction into the ring's own angle and then into a part index. For a
            // ring yawed 130, direction 0 becomes -130, wrapped to 230, and 230 / 45 gives part 5.
            // The wrap keeps the index from going negative, and the modulo catches an angle that
            // rounds up to a full turn.
            const float local = RingLayout::WrapDeg(towardsDeg - ringYaw);
            const int part = static_cast<int>(local / RingLayout::PartSpanDeg(PARTS)) % PARTS;
            EXPECT_TRUE(ring->platformRenderer[static_cast<size_t>(part)]->enabled()) << towardsDeg;
        }
    }

    // Nearly level with a ring, a sight line could pass between it and the ring above: such a
    // ring is drawn whole; the rings far below still hide their back.
    const float eyeY = tower->platformsQueue[6]->transform()->position().y + 0.5f;
    cameraObject->transform()->SetPosition({0.0f, eyeY, RingLayout::BALL_DISTANCE + 5.8f});
    tower->ShowSeenPartsOnly();
    for (const auto& ring : tower->platformsQueue) {
        // Negative for rings above the eye, which must be whole too. Rings 18 to 21 lie between
        // 1.5 and 3 below and are left unchecked, since the exact switching height is not part of
        // the rule.
        const float below = eyeY - ring->transform()->position().y;
        if (below < 1.5f) {
            EXPECT_EQ(drawn(ring.Get()), PARTS) << below;
        } else if (below > 3.0f) {
            EXPECT_LT(drawn(ring.Get()), PARTS) << below;
        }
    }
    // Back to the high view, so that the third ring has hidden parts again before the smash moves
    // it up.
    cameraObject->transform()->SetPosition({0.0f, headY + 3.0f, RingLayout::BALL_DISTANCE + 5.8f});
    tower->ShowSeenPartsOnly();

    // The ring that comes up under the ball, and the one flying off, are drawn whole.
    Platform* third = tower->platformsQueue[2].Get();
    Platform* head = tower->NextPlatform();
    SmashHead();
    // Read before visibility is updated again: the smash itself must bring the hidden parts back.
    EXPECT_EQ(drawn(head), PARTS);
    tower->ShowSeenPartsOnly();
    EXPECT_EQ(tower->platformsQueue[1].Get(), third);
    EXPECT_EQ(drawn(third), PARTS);
}

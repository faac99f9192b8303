/*
 * Checks that a shake shows in the camera's view shift and roll while the transform stays with the
 * follow rule. The fixture builds two cameras with the same follow settings on one ball and shakes
 * one of them, so the other gives the expected position at each frame. Trauma is the state behind
 * it all: Shake and AddTrauma raise it, frames or Advance let it decay, and the offset is scaled
 * by its square.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/CameraShake.h"

using namespace engine;
using namespace game;

namespace {

constexpr double DT = 1.0 / 60.0;

// Two cameras follow one ball the same way; only the first is shaken.
class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ball = GameObject::Create("Ball")->transform();
        ball->SetPosition({0.0f, 40.0f, 1.05f});
        shaken = MakeCamera("Shaken");
        shake = shaken->gameObject()->AddComponent<CameraShake>();
        still = MakeCamera("Still");
        runtime.Frame(0.0);
    }
    Transform* MakeCamera(const char* name) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition({0.0f, 0.0f, 6.85f});
        object->AddComponent<Camera>();
        auto* follow = object->AddComponent<CameraFollow>();
        follow->target = ball;
        follow->offsetY = 3.0f;
        // Init needs target and offsetY in place, as it puts the camera at its starting height
        // from them: 40 + 3 = 43 here.
        follow->Init();
        return object->transform();
    }
    Camera* ShakenCamera() const { return shaken->gameObject()->GetComponent<Camera>(); }

    Runtime runtime;
    Transform* ball = nullptr;
    Transform* shaken = nullptr;
    Transform* still = nullptr;
    CameraShake* shake = nullptr;
};

}  // namespace

TEST_F(CameraShakeTest, AShakeMovesOnlyTheViewAndDecaysToExactlyNothing) {
    // Trauma 1 falling by 1.8 per second lasts 1 / 1.8 = 0.56 s, which is 33.3 frames of 1/60 s,
    // so it reaches zero in the 34th.
    shake->Shake(1.0f);
    bool moved = false;
    int frames = 0;
    // The ball drives down meanwhile: the follow rule must place both cameras alike throughout.
    while (shake->trauma() > 0.0f && frames < 600) {
        ball->SetPosition(ball->position() - glm::vec3(0.0f, 0.1f, 0.0f));
        runtime.Frame(DT);
        ++frames;
        moved = moved || ShakenCamera()->viewShift() != glm::vec3(0.0f);
        // Compared exactly, without a tolerance: a shake that leaked into the transform would feed
        // back into the follow rule and add up over the frames.
        ASSERT_EQ(shaken->position(), still->position()) << "frame " << frames;
        ASSERT_EQ(shaken->rotation(), still->rotation()) << "frame " << frames;
    }
    EXPECT_TRUE(moved);
    // 1 / 1.8 per second: gone after about a second, not lingering at a tiny value.
    EXPECT_NEAR(frames, 34, 1);
    EXPECT_EQ(shake->trauma(), 0.0f);
    EXPECT_EQ(shake->offset(), glm::vec3(0.0f));
    EXPECT_EQ(shake->rollDeg(), 0.0f);
    EXPECT_EQ(ShakenCamera()->viewShift(), glm::vec3(0.0f));
    EXPECT_EQ(ShakenCamera()->viewRollDeg(), 0.0f);
    EXPECT_EQ(ShakenCamera()->worldToCameraMatrix(),
              still->gameObject()->GetComponent<Camera>()->worldToCameraMatrix());
}

TEST_F(CameraShakeTest, KnocksOfOneStrengthHoldItAddedTraumaStopsAtOneAndStopEndsAtOnce) {
    // Shake keeps the larger of the old and new strength, while AddTrauma sums: 0.4 + 0.5 = 0.9,
    // and a further 0.5 would make 1.4 but is held at 1.
    shake->Shake(0.4f);
    shake->Shake(0.4f);
    shake->Shake(0.2f);  // weaker: changes nothing
    EXPECT_FLOAT_EQ(shake->trauma(), 0.4f);
    shake->AddTrauma(0.5f);
    EXPECT_FLOAT_EQ(shake->trauma(), 0.9f);
    shake->AddTrauma(0.5f);
    EXPECT_FLOAT_EQ(shake->trauma(), 1.0f);
    // The trauma reaches the camera in a frame, so one must run before there is a shift for Stop
    // to clear. No frame runs after Stop, which shows that it resets the camera itself.
    runtime.Frame(DT);
    ASSERT_NE(ShakenCamera()->viewShift(), glm::vec3(0.0f));
    shake->Stop();
    EXPECT_EQ(shake->trauma(), 0.0f);
    EXPECT_EQ(ShakenCamera()->viewShift(), glm::vec3(0.0f));
    EXPECT_EQ(ShakenCamera()->viewRollDeg(), 0.0f);
}

TEST_F(CameraShakeTest, TheSameSeedShakesTheSameWayAndTheStrengthGoesWithTraumaSquared) {
    // Records 30 offsets from a fresh camera. Advance is called directly, so the path depends on
    // the seed, the trauma and the fixed step, not on the runtime's frames.
    auto path = [](std::uint32_t seed, float trauma) {
        GameObject* object = GameObject::Create("Camera");
        object->AddComponent<Camera>();
        auto* s = object->AddComponent<CameraShake>();
        s->seed = seed;
        s->decayPerSec = 0.0f;  // a steady strength, to compare the paths
        s->Shake(trauma);
        std::vector<glm::vec3> offsets;
        for (int i = 0; i < 30; ++i) {
            s->Advance(static_cast<float>(DT));
            offsets.push_back(s->offset());
        }
        return offsets;
    };
    const std::vector<glm::vec3> a = path(3, 1.0f), again = path(3, 1.0f), other = path(4, 1.0f), half = path(3, 0.5f);
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
    float largest = 0.0f;
    for (size_t i = 0; i < a.size(); ++i) {
        // With the same seed both paths have the same shape, so halving the trauma scales each
        // offset by 0.5 * 0.5 = 0.25.
        EXPECT_NEAR(half[i].x, a[i].x * 0.25f, 1e-6f);
        EXPECT_NEAR(half[i].y, a[i].y * 0.25f, 1e-6f);
        EXPECT_LE(std::abs(a[i].x), shake->maxOffset);
        EXPECT_LE(std::abs(a[i].y), shake->maxOffset);
        largest = std::max({largest, std::abs(a[i].x), std::abs(a[i].y)});
    }
    EXPECT_GT(largest, shake->maxOffset * 0.3f);  // it does shake, not just drift
}

/*
 * Checks how a camera follows a target's height: Init places it offsetY above the target, and each
 * step then closes a share of the remaining gap until the floor is reached. The moving tests place
 * the ball, call Init, move the ball and then step. Steps come from FollowStep directly or from
 * the runtime's frames, which need the empty frame run in SetUp first.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/gameplay/CameraFollow.h"

using namespace engine;
using namespace game;

namespace {

class CameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ball = GameObject::Create("Ball")->transform();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->transform()->SetPosition({0.5f, 0.0f, 7.0f});
        follow = cameraObject->AddComponent<CameraFollow>();
        follow->target = ball;
        camera = cameraObject->transform();
        runtime.Frame(0.0);  // started: fixed steps reach it from the next frame on
    }
    void PlaceBall(float y) { ball->SetPosition({0.0f, y, 1.05f}); }

    Runtime runtime;
    Transform* ball = nullptr;
    Transform* camera = nullptr;
    CameraFollow* follow = nullptr;
};

}  // namespace

TEST_F(CameraFollowTest, InitPutsTheCameraOffsetYAboveTheTargetKeepingXAndZ) {
    PlaceBall(20.45f);
    follow->Init();
    EXPECT_FLOAT_EQ(camera->position().y, 22.45f);
    EXPECT_FLOAT_EQ(camera->position().x, 0.5f);
    EXPECT_FLOAT_EQ(camera->position().z, 7.0f);
}

TEST_F(CameraFollowTest, ShareOfTheGapClosedPerStepIsStepTimesSpeedClampedToOne) {
    struct Case {
        float stepSec;
        float expectedY;  // from 22 towards a goal of 12
    };
    // Init puts the camera at 20 + 2 = 22 and the moved ball sets the goal at 10 + 2 = 12, a gap
    // of 10. At speed 5 a step of 0.02 s closes 0.02 * 5 = 0.1 of it, which leaves 21.
    const Case cases[] = {
        {0.02f, 21.0f},  // 10 % of the gap
        {0.1f, 17.0f},   // half
        {0.2f, 12.0f},   // the whole gap at once
        {0.5f, 12.0f},   // clamped: never past the goal
    };
    for (const Case& c : cases) {
        PlaceBall(20.0f);
        // Brings the camera back to 22, so that no case starts from where the one before ended.
        follow->Init();
        PlaceBall(10.0f);
        follow->FollowStep(c.stepSec);
        EXPECT_NEAR(camera->position().y, c.expectedY, 1e-4f) << "step " << c.stepSec;
        EXPECT_FLOAT_EQ(camera->position().x, 0.5f);
        EXPECT_FLOAT_EQ(camera->position().z, 7.0f);
    }
}

TEST_F(CameraFollowTest, FollowsInTheFixedStepOfTheFrame) {
    PlaceBall(20.0f);
    follow->Init();
    PlaceBall(10.0f);
    runtime.Frame(0.02);  // one fixed step of 0.02 s
    EXPECT_NEAR(camera->position().y, 21.0f, 1e-4f);
    runtime.Frame(0.02);
    runtime.Frame(0.02);
    // The first step left a gap of 9 and each further step keeps 0.9 of it: 9 * 0.81 = 7.29 above
    // the goal, so 19.29.
    EXPECT_NEAR(camera->position().y, 12.0f + 9.0f * 0.9f * 0.9f, 1e-3f);
}

TEST_F(CameraFollowTest, ACameraThatStartsAtOrBelowTheFloorNeverMoves) {
    for (float startY : {3.0f, 5.0f}) {
        // Taking the offset off makes Init land exactly on startY. The value 5 is the floor
        // itself, which already counts as reached.
        PlaceBall(startY - follow->offsetY);
        follow->Init();
        PlaceBall(-20.0f);
        for (int i = 0; i < 50; ++i) runtime.Frame(0.02);
        EXPECT_FLOAT_EQ(camera->position().y, startY);
    }
}

TEST_F(CameraFollowTest, StopsForGoodOnceItHasReachedTheFloor) {
    PlaceBall(3.2f);
    follow->Init();  // 5.2, just above the floor of 5
    PlaceBall(-10.0f);
    runtime.Frame(0.02);  // 5.2 + (-8 - 5.2) * 0.1
    // This comes to 3.88, below the floor of 5: the step that crosses the floor is not cut back to
    // it, but it is the last one that moves the camera.
    const float afterFirstStep = 5.2f + (-8.0f - 5.2f) * 0.1f;
    EXPECT_NEAR(camera->position().y, afterFirstStep, 1e-4f);
    PlaceBall(30.0f);  // even a target far above does not pull it back up
    for (int i = 0; i < 20; ++i) runtime.Frame(0.02);
    EXPECT_NEAR(camera->position().y, afterFirstStep, 1e-4f);
}

TEST_F(CameraFollowTest, WithoutATargetNothingMoves) {
    // Opened before Init so that its warning is counted.
    LogCapture log;
    follow->target.Reset();
    camera->SetPosition({0.0f, 9.0f, 7.0f});
    follow->Init();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    runtime.Frame(0.1);
    EXPECT_FLOAT_EQ(camera->position().y, 9.0f);
}

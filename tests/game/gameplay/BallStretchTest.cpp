/*
 * Steps a ball's stretch value by hand, first driving and then at rest, and checks the height and
 * width derived from it at both ends.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/gameplay/BallStretch.h"

using namespace engine;
using namespace game;

namespace {
constexpr float DT = 1.0f / 60.0f;
}

TEST(BallStretchTest, StretchesWhileDrivingSquashesOnComingToRestAndSettlesExactlyRound) {
    Runtime runtime;
    GameObject* rig = GameObject::Create("Player");
    auto* stretch = rig->AddComponent<BallStretch>();
    // Thirty steps of 1/60 s make half a second of driving, enough to bring the value within 0.05
    // of 1.
    for (int i = 0; i < 30; ++i) stretch->Step(DT, true);
    EXPECT_NEAR(stretch->stretch(), 1.0f, 0.05f);
    EXPECT_GT(BallStretch::HeightFor(stretch->stretch()), 1.3f);
    EXPECT_LT(BallStretch::WidthFor(stretch->stretch()), 0.85f);

    float lowest = 1.0f;
    int frames = 0;
    // The cap of 600 ends the loop if the value never lands on exactly zero, so the checks below
    // fail instead of the test hanging.
    while ((stretch->stretch() != 0.0f) && frames < 600) {
        stretch->Step(DT, false);
        lowest = std::min(lowest, stretch->stretch());
        ++frames;
    }
    EXPECT_LT(lowest, -0.2f) << "coming to rest squashes the ball";
    EXPECT_LT(frames, 90) << "and it is round again within a second and a half";
    EXPECT_EQ(stretch->stretch(), 0.0f);
    EXPECT_EQ(BallStretch::HeightFor(0.0f), 1.0f);
    EXPECT_EQ(BallStretch::WidthFor(0.0f), 1.0f);
}

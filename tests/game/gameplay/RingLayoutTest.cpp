#include "game/gameplay/RingLayout.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"

namespace {

using game::RingLayout;

TEST(RingLayoutTest, APositiveTurnAboutUpIncreasesAzimuth) {
    // The solver adds the container's turn and each ring's 5 degrees to the part azimuths;
    // that only holds if the engine's rotation carries azimuth a to a + turn.
    for (float turn : {5.0f, 37.0f, 185.0f, 300.0f}) {
        const glm::vec3 p = engine::Transform::EulerToQuat({0.0f, turn, 0.0f}) * RingLayout::Direction(20.0f);
        EXPECT_NEAR(RingLayout::AzimuthDeg(p.x, p.z), RingLayout::WrapDeg(20.0f + turn), 1e-3f) << turn;
    }
}

TEST(RingLayoutTest, PartsTileTheRingFromPlusZTowardsPlusX) {
    EXPECT_FLOAT_EQ(RingLayout::PartStartDeg(0, 8), 0.0f);
    EXPECT_FLOAT_EQ(RingLayout::PartEndDeg(2, 8), 135.0f);
    EXPECT_FLOAT_EQ(RingLayout::PartStartDeg(9, 10), 324.0f);
    const glm::vec3 quarter = RingLayout::Direction(90.0f);
    EXPECT_NEAR(quarter.x, 1.0f, 1e-6f);
    EXPECT_NEAR(quarter.z, 0.0f, 1e-6f);
    EXPECT_NEAR(RingLayout::BallPosition(2.0f).z, RingLayout::BALL_DISTANCE, 1e-6f);
}

TEST(RingLayoutTest, TheProbeTouchesNeighbouringPartsNearABoundary) {
    const float w = RingLayout::ProbeHalfWidthDeg();
    EXPECT_NEAR(w, 5.4657f, 1e-3f);  // asin(0.1 / 1.05)
    struct Case {
        float azimuth;
        int part;
        bool touches;
    };
    // Ring of 12 parts, 30 degrees each.
    const Case cases[] = {
        {15.0f, 0, true}, {15.0f, 1, false}, {15.0f, 11, false}, {27.0f, 1, true}, {36.0f, 0, false}, {35.0f, 0, true},
        {2.0f, 11, true}, {358.0f, 0, true}, {352.0f, 0, false}, {0.0f, 11, true}, {0.0f, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RingLayout::ProbeTouchesPart(c.azimuth, w, c.part, 12), c.touches) << c.azimuth << " part " << c.part;
}

TEST(RingLayoutTest, TheBallMeetsLowerRingsFurtherRound) {
    // Ring i stands turned by 5 i degrees, so the ball sits 5 degrees further back on each ring up.
    EXPECT_FLOAT_EQ(RingLayout::BallLocalAzimuthDeg(0, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(RingLayout::BallLocalAzimuthDeg(1, 0.0f), 355.0f);
    EXPECT_FLOAT_EQ(RingLayout::BallLocalAzimuthDeg(2, 10.0f), 340.0f);
}

}  // namespace

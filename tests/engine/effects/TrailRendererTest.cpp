/*
 * Drives a trail on a moving object through simulated frames and checks which points it keeps.
 * Each test builds its object through the fixture, moves it, then lets the frame loop record and
 * expire points before reading them back. Points leave by age or by a full buffer, so the tests
 * choose durations and capacities that isolate one cause at a time.
 */
#include "engine/effects/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class TrailRendererTest : public ::testing::Test {
protected:
    TrailRenderer* Make(int capacity = TrailRenderer::DEFAULT_CAPACITY) {
        GameObject* g = GameObject::Create("Ball");
        auto* trail = g->AddComponent<TrailRenderer>(capacity);
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
        return trail;
    }
    // Moves the object down one unit per frame of 0.1 s.
    void Drive(TrailRenderer* trail, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The move comes before the frame, so the point recorded in that frame lies at the new
            // position: after 20 frames the newest is at y = -20.
            trail->transform()->Translate({0.0f, -1.0f, 0.0f}, Space::World);
            runtime.Frame(0.1);
        }
    }
    // Constructed with the fixture, so a fresh runtime exists before a test body calls Make.
    Runtime runtime;
};

}  // namespace

TEST_F(TrailRendererTest, PointsOlderThanTimeAreDropped) {
    TrailRenderer* trail = Make();
    Drive(trail, 20);
    EXPECT_GE(trail->pointCount(), 4);
    EXPECT_LE(trail->pointCount(), 6);
    for (const TrailRenderer::Point& p : trail->Points()) EXPECT_LT(trail->AgeOf(p), 0.5f);
    EXPECT_FLOAT_EQ(trail->Points().back().position.y, -20.0f) << "newest last, where the object is";
    EXPECT_GT(trail->Points().front().position.y, trail->Points().back().position.y);

    // Six still frames last 0.6 s, longer than the 0.5 s lifetime, so the points left by the
    // movement expire.
    for (int i = 0; i < 6; ++i) runtime.Frame(0.1);
    EXPECT_EQ(trail->pointCount(), 1) << "standing still, only the point where it stands is left";
    trail->emitting = false;
    Drive(trail, 6);
    EXPECT_EQ(trail->pointCount(), 0) << "not emitting records nothing";
    trail->emitting = true;
    Drive(trail, 1);
    EXPECT_EQ(trail->pointCount(), 1);
}

TEST_F(TrailRendererTest, SmallMovesBelowTheMinimumDistanceAddNoPoints) {
    TrailRenderer* trail = Make();
    runtime.Frame(0.01);
    // Five moves add up to 0.05, under the 0.1 minimum; the later 0.1 move brings the total to
    // 0.15.
    for (int i = 0; i < 5; ++i) {
        trail->transform()->Translate({0.01f, 0.0f, 0.0f}, Space::World);
        runtime.Frame(0.01);
    }
    EXPECT_EQ(trail->pointCount(), 1);
    trail->transform()->Translate({0.1f, 0.0f, 0.0f}, Space::World);
    runtime.Frame(0.01);
    EXPECT_EQ(trail->pointCount(), 2);
}

TEST_F(TrailRendererTest, AFullRingDropsTheOldestPoint) {
    TrailRenderer* trail = Make(4);
    // Ten frames last only 1 s, so no point expires and capacity alone decides: of y = -1 to -10,
    // the last four stay.
    trail->time = 100.0f;
    Drive(trail, 10);
    ASSERT_EQ(trail->pointCount(), 4);
    EXPECT_FLOAT_EQ(trail->Points()[0].position.y, -7.0f);
    EXPECT_FLOAT_EQ(trail->Points()[3].position.y, -10.0f);
}

TEST_F(TrailRendererTest, ReactivationStartsAFreshTrail) {
    TrailRenderer* trail = Make();
    Drive(trail, 3);
    ASSERT_GT(trail->pointCount(), 0);
    trail->gameObject()->SetActive(false);
    // Moved while inactive: a surviving old point would stretch the trail across the jump.
    trail->transform()->SetPosition({50.0f, 0.0f, 0.0f});
    trail->gameObject()->SetActive(true);
    EXPECT_EQ(trail->pointCount(), 0);
    runtime.Frame(0.1);
    ASSERT_EQ(trail->pointCount(), 1);
    EXPECT_FLOAT_EQ(trail->Points()[0].position.x, 50.0f);
}

TEST_F(TrailRendererTest, WidthAndColourRunFromHeadToTail) {
    TrailRenderer* trail = Make();
    trail->startWidth = 0.4f;
    trail->endWidth = 0.0f;
    trail->SetColors(Color(1, 0, 0, 1), Color(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(trail->WidthAt(0.0f), 0.4f);
    EXPECT_FLOAT_EQ(trail->WidthAt(0.5f), 0.2f);
    // Past the tail the width stays at endWidth; unclamped interpolation would give -0.4.
    EXPECT_FLOAT_EQ(trail->WidthAt(2.0f), 0.0f);
    EXPECT_FLOAT_EQ(trail->ColorAt(0.25f).a, 0.75f);
    EXPECT_FLOAT_EQ(trail->ColorAt(0.25f).r, 1.0f);
    Drive(trail, 1);
    // The point ages 0.25 s of its 0.5 s lifetime, hence 0.5.
    runtime.Frame(0.25);
    EXPECT_NEAR(trail->NormalizedAgeOf(trail->Points()[0]), 0.5f, 1e-5f);
}

/*
 * Checks one ring through its life: taken from a pool, dressed by Init() from one byte per part,
 * pulsed, broken apart, switched off and used again. Init() changes only what the bytes ask for,
 * so a ring's look can depend on its previous use, and several tests take the same object twice to
 * show it. Pulse and break-up run as tweens over later frames, while colliders, meshes and tween
 * counts change at the call itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameplayFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Platform.h"
#include "tween/Tweens.h"

using namespace engine;
using namespace game;
using gameplaytest::GameplayFixture;

namespace {

class PlatformTest : public GameplayFixture {
protected:
    // One ring taken from a fresh pool of one object, so every use reuses the same object.
    Platform* TakeRing() {
        // The pool is created on first use and holds a single ring. A second take gives the same
        // object back only after the ring has been switched off, so the reuse tests see to that
        // first.
        if (!pool) pool = std::make_shared<Pool>("Platform", Templates::Find(ringTemplate), 1, false, nullptr);
        GameObject* g = pool->GetPooledObject(true);
        return g ? g->GetComponent<Platform>() : nullptr;
    }
    void InitRing(Platform* ring, const std::vector<std::uint8_t>& bytes, Color color = Color(0.2f, 0.6f, 0.4f)) {
        ring->Init(3, bytes, color, 0.25f, defaultMaterial, obstacleMaterial);
    }
    // Snapshot of one part, so that it can be compared after the ring has changed. The colour
    // counts only if hasColor is set; otherwise the renderer has no override and shows its
    // material as it is.
    struct Look {
        std::shared_ptr<Material> material;
        bool hasColor;
        Color color;
        std::string tag;
    };
    static Look LookOf(Platform* ring, int part) {
        Look look;
        MeshRenderer* renderer = ring->platformRenderer[part].Get();
        look.material = renderer->sharedMaterial();
        look.hasColor = renderer->GetOverrideColor("_Color", look.color);
        // The tag sits on the part's own object, not on the ring, so one ring can mix obstacle and
        // breakable parts.
        look.tag = ring->platformParts[part]->gameObject()->tag();
        return look;
    }
};

}  // namespace

TEST_F(PlatformTest, BytesOnAFreshRingSetMaterialColourAndTag) {
    Platform* ring = TakeRing();
    ASSERT_NE(ring, nullptr);
    const Color ringColor(0.2f, 0.6f, 0.4f);
    // Parts 6 and 7 have no byte: they keep the template's look.
    InitRing(ring, {0, 1, 2, 255, 0, 1}, ringColor);
    struct Expected {
        int part;
        std::shared_ptr<Material> material;
        bool hasColor;
        const char* tag;
    };
    const Expected cases[] = {
        {0, defaultMaterial, true, "Untagged"},
        {1, obstacleMaterial, false, "Obstacle"},
        {2, gameplaytest::TemplateMaterial(), false, "Untagged"},
        {3, gameplaytest::TemplateMaterial(), false, "Untagged"},
        {4, defaultMaterial, true, "Untagged"},
        {5, obstacleMaterial, false, "Obstacle"},
        {6, gameplaytest::TemplateMaterial(), false, "Untagged"},
        {7, gameplaytest::TemplateMaterial(), false, "Untagged"},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.part);
        const Look look = LookOf(ring, e.part);
        EXPECT_EQ(look.material, e.material);
        EXPECT_EQ(look.hasColor, e.hasColor);
        if (e.hasColor) {
            EXPECT_EQ(look.color, ringColor);
        }
        EXPECT_EQ(look.tag, e.tag);
    }
    // The shared materials are left as they were.
    EXPECT_EQ(defaultMaterial->color(), Color(0.9f, 0.9f, 0.9f, 1.0f));
}

TEST_F(PlatformTest, BytesOnAReusedRingStartFromItsPreviousUse) {
    Platform* ring = TakeRing();
    const Color firstColor(0.9f, 0.1f, 0.1f);
    InitRing(ring, {0, 1, 0, 1, 0, 0, 0, 0}, firstColor);
    // Frees the only ring of the pool, so that the next take returns it with the first use's look
    // still on it.
    ring->gameObject()->SetActive(false);

    Platform* again = TakeRing();
    ASSERT_EQ(again, ring);
    const Color secondColor(0.1f, 0.1f, 0.9f);
    // The four bytes cover obstacle after breakable, breakable after obstacle, and a 2 after each
    // kind; parts 4 to 7 get no byte.
    InitRing(again, {1, 0, 2, 2}, secondColor);

    // Breakable before, obstacle now: the old colour override is gone.
    Look look = LookOf(again, 0);
    EXPECT_EQ(look.material, obstacleMaterial);
    EXPECT_FALSE(look.hasColor);
    EXPECT_EQ(look.tag, "Obstacle");
    // Obstacle before, breakable now.
    look = LookOf(again, 1);
    EXPECT_EQ(look.material, defaultMaterial);
    EXPECT_EQ(look.color, secondColor);
    EXPECT_EQ(look.tag, "Untagged");
    // Byte 2 keeps the previous use's look and tag, not the template's.
    look = LookOf(again, 2);
    EXPECT_EQ(look.material, defaultMaterial);
    EXPECT_EQ(look.color, firstColor);
    EXPECT_EQ(look.tag, "Untagged");
    look = LookOf(again, 3);
    EXPECT_EQ(look.material, obstacleMaterial);
    EXPECT_EQ(look.tag, "Obstacle");
    // No byte at all: also the previous use's look.
    look = LookOf(again, 4);
    EXPECT_EQ(look.color, firstColor);
}

TEST_F(PlatformTest, BreakApartSwitchesCollidersOffAtOnceAndTheRingOffAfterOneSecond) {
    Platform* ring = TakeRing();
    ring->transform()->SetPosition({0.0f, 4.0f, 0.0f});
    InitRing(ring, gameplaytest::Bytes(PARTS, 0));
    // A point on the ring where the ball would touch it. Finding something here first makes the
    // empty result after the break meaningful.
    const glm::vec3 probe(0.0f, 4.0f, RingLayout::BALL_DISTANCE);
    ASSERT_FALSE(Physics::OverlapSphere(probe, 0.1f).empty());

    ring->DestructObject();
    // No frame has run since the break, so the ball can fall through in the same step.
    EXPECT_TRUE(Physics::OverlapSphere(probe, 0.1f).empty());
    for (const auto& collider : ring->platformColliders) EXPECT_FALSE(collider->enabled());
    // A move and a spin per part, all the ring's own.
    EXPECT_EQ(tween::Tweens::ActiveCount(), 2 * PARTS);

    // 55 frames are just under one second and 65 just over, which brackets the moment of switching
    // off without depending on the exact frame.
    Frames(55);
    EXPECT_TRUE(ring->gameObject()->activeSelf());
    Frames(10);
    EXPECT_FALSE(ring->gameObject()->activeSelf());
    for (const auto& part : ring->platformParts) {
        // Parts centred on the ring's axis fly to the negative side, ten up.
        EXPECT_LE(part->position().x, -8.0f);
        EXPECT_GE(part->position().x, -12.0f);
        EXPECT_NEAR(part->position().y, 14.0f, 1e-4f);
    }

    // Free in the pool; the next use puts every part back in place with its collider on.
    Platform* again = TakeRing();
    ASSERT_EQ(again, ring);
    InitRing(again, gameplaytest::Bytes(PARTS, 0));
    for (int i = 0; i < PARTS; ++i) {
        // Parts were left about ten units away and spun. Without this reset, a reused ring would
        // appear in pieces.
        EXPECT_EQ(again->platformParts[i]->localPosition(), glm::vec3(0.0f));
        EXPECT_EQ(again->platformParts[i]->localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(again->platformColliders[i]->enabled());
    }
    EXPECT_FALSE(Physics::OverlapSphere(probe, 0.1f).empty());
}

TEST_F(PlatformTest, PartsFlyToTheirOwnSide) {
    Templates::Register("PlatformTest.Spread", [] {
        GameObject* g = GameObject::Create("Spread");
        auto* platform = g->AddComponent<Platform>();
        // One part on each side and one exactly on the axis, which counts as the negative side.
        // The template has no renderers or colliders, so the break-up must also work with those
        // lists empty.
        for (float x : {-1.0f, 0.0f, 1.0f}) {
            GameObject* part = GameObject::Create("Part", g->transform());
            part->transform()->SetLocalPosition({x, 0.0f, 0.5f});
            platform->platformParts.emplace_back(part->transform());
        }
        return g;
    });
    GameObject* g = Templates::Instantiate(Templates::Find("PlatformTest.Spread"));
    // Moved off the origin to show that targets are relative to the ring: at x = 2 the left parts
    // aim at -8 and land at -7 at most, the right one aims at 12 and lands at 10 at least.
    g->transform()->SetPosition({2.0f, 1.0f, 0.0f});
    Platform* ring = g->GetComponent<Platform>();
    ring->DestructObject();
    Frames(65);
    // Targets are the ring's x -10 or +10, plus a jitter of -2..1.
    EXPECT_LE(ring->platformParts[0]->position().x, 2.0f - 9.0f);
    EXPECT_LE(ring->platformParts[1]->position().x, 2.0f - 9.0f);
    EXPECT_GE(ring->platformParts[2]->position().x, 2.0f + 8.0f);
}

TEST_F(PlatformTest, DestroyedRingCancelsItsMovesSpinsAndPulseInFlight) {
    Platform* ring = TakeRing();
    InitRing(ring, gameplaytest::Bytes(PARTS, 0));
    ring->ScalePlatform();
    ring->DestructObject();
    Frames(5);  // the spins (0.4 s) and the pulse's first half (0.15 s) still run
    // 16 part tweens and one for the pulse: breaking the ring does not stop a pulse that is
    // already running.
    EXPECT_EQ(tween::Tweens::ActiveCount(), 2 * PARTS + 1);
    Object::Destroy(ring->gameObject());
    // The tweens are counted after a frame has passed, once the destruction has taken effect.
    Frame();
    EXPECT_EQ(tween::Tweens::ActiveCount(), 0);
    Frames(60);  // nothing left to touch the deleted parts
}

TEST_F(PlatformTest, PulseDipsBelowOneAndEndsAtExactlyOne) {
    Platform* ring = TakeRing();
    // All obstacles: the pulse does not depend on the bytes.
    InitRing(ring, gameplaytest::Bytes(PARTS, 1));
    ring->ScalePlatform();
    float smallest = 1.0f;
    float largest = 1.0f;
    for (int i = 0; i < 30; ++i) {
        Frame();
        // Sampled every frame, because the overshoot and the dip exist only in between; the end
        // value alone would hide them. Height must stay at 1 throughout.
        smallest = std::min(smallest, ring->transform()->localScale().x);
        largest = std::max(largest, ring->transform()->localScale().x);
        EXPECT_FLOAT_EQ(ring->transform()->localScale().y, 1.0f);
    }
    EXPECT_LT(smallest, 1.0f);
    EXPECT_NEAR(largest, 1.4f, 1e-4f);
    // Exact comparison on purpose: a tiny remainder would stay on the ring after the pulse.
    EXPECT_EQ(ring->transform()->localScale(), glm::vec3(1.0f));
}

TEST_F(PlatformTest, PartsShowTheWholeMeshWhenPulsingOrFlyingAndTheStandingOneOnReuse) {
    Platform* ring = TakeRing();
    // Two empty meshes are enough, since the check compares pointers and never looks at geometry.
    ring->standingPartMesh = std::make_shared<Mesh>("Standing");
    ring->wholePartMesh = std::make_shared<Mesh>("Whole");
    auto meshesAre = [&](const std::shared_ptr<Mesh>& expected) {
        for (const auto& renderer : ring->platformRenderer)
            if (renderer->mesh() != expected) return false;
        return true;
    };
    InitRing(ring, gameplaytest::Bytes(PARTS, 0));
    ring->ResetPositions();
    EXPECT_TRUE(meshesAre(ring->standingPartMesh));
    ring->ScalePlatform();
    EXPECT_TRUE(meshesAre(ring->wholePartMesh));
    // The ring still shows the whole mesh from the pulse, so this proves that Init() switches it
    // back by itself, without a call to ResetPositions().
    InitRing(ring, gameplaytest::Bytes(PARTS, 1));  // back out of the pool for another use
    EXPECT_TRUE(meshesAre(ring->standingPartMesh));
    ring->DestructObject();
    // Checked before any frame runs: the mesh must change with the call, ahead of the first
    // movement of the parts.
    EXPECT_TRUE(meshesAre(ring->wholePartMesh));
}

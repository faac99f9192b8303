#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/AnnularSectorCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr double STEP = 0.02;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class RigidbodyTest : public ::testing::Test {
protected:
    Rigidbody* MakeBody(const char* name, const glm::vec3& position, float sphereRadius = 0.0f) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetLocalPosition(position);
        if (sphereRadius > 0.0f) g->AddComponent<SphereCollider>(glm::vec3(0.0f), sphereRadius);
        return g->AddComponent<Rigidbody>();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(STEP);
    }

    Runtime runtime;
};

struct ExplosionCase {
    const char* what;
    glm::vec3 body;
    float mass;
    float upwardsModifier;
    ForceMode mode;
    glm::vec3 expectedVelocity;
};

TEST_F(RigidbodyTest, AnExplosionPushesAwayFromItsCentreAndFadesLinearlyToItsRadius) {
    // Force 5, radius 10 at the origin, as the shattered ball uses it.
    const float tilt = 4.5f / std::sqrt(2.0f);
    const ExplosionCase cases[] = {
        {"at half the radius: half the force", {5, 0, 0}, 1, 0, ForceMode::Impulse, {2.5f, 0, 0}},
        {"at a fifth of the radius", {0, 0, 2}, 1, 0, ForceMode::Impulse, {0, 0, 4}},
        {"below the centre: pushed down", {0, -5, 0}, 1, 0, ForceMode::Impulse, {0, -2.5f, 0}},
        {"on the radius: nothing", {10, 0, 0}, 1, 0, ForceMode::Impulse, {0, 0, 0}},
        {"beyond the radius: nothing", {0, 12, 0}, 1, 0, ForceMode::Impulse, {0, 0, 0}},
        {"twice the mass: half the change", {5, 0, 0}, 2, 0, ForceMode::Impulse, {1.25f, 0, 0}},
        {"velocity change ignores the mass", {5, 0, 0}, 2, 0, ForceMode::VelocityChange, {2.5f, 0, 0}},
        // The centre lowered by 1 tilts the push to 45 degrees; the fall-off still counts from the centre.
        {"upward modifier tilts the push up", {1, 0, 0}, 1, 1, ForceMode::Impulse, {tilt, tilt, 0}},
        {"at the centre: straight up", {0, 0, 0}, 1, 0, ForceMode::Impulse, {0, 5, 0}},
    };
    for (const ExplosionCase& c : cases) {
        Rigidbody* body = MakeBody(c.what, c.body);
        body->mass = c.mass;
        body->AddExplosionForce(5.0f, glm::vec3(0.0f), 10.0f, c.upwardsModifier, c.mode);
        ExpectNear(body->velocity(), c.expectedVelocity, 1e-5f, c.what);
    }

    Rigidbody* kinematic = MakeBody("kinematic", {5, 0, 0});
    kinematic->isKinematic = true;
    kinematic->AddExplosionForce(5.0f, glm::vec3(0.0f), 10.0f, 0.0f, ForceMode::Impulse);
    ExpectNear(kinematic->velocity(), glm::vec3(0.0f), 0.0f, "kinematic");

    Rigidbody* unbounded = MakeBody("radius 0", {50, 0, 0});
    unbounded->AddExplosionForce(5.0f, glm::vec3(0.0f), 0.0f, 0.0f, ForceMode::Impulse);
    ExpectNear(unbounded->velocity(), {5, 0, 0}, 1e-5f, "radius 0: full force anywhere");
}

TEST_F(RigidbodyTest, AnExplosionAsAForceActsOverOneFixedStep) {
    Rigidbody* body = MakeBody("Shard", {5, 0, 0});
    body->useGravity = false;
    body->mass = 0.5f;
    body->AddExplosionForce(5.0f, glm::vec3(0.0f), 10.0f);
    ExpectNear(body->velocity(), glm::vec3(0.0f), 0.0f, "before the step");
    Steps(1);
    // 2.5 N on 0.5 kg for 0.02 s.
    ExpectNear(body->velocity(), {0.1f, 0, 0}, 1e-5f, "after one step");
    Steps(1);
    ExpectNear(body->velocity(), {0.1f, 0, 0}, 1e-5f, "the force does not last");
}

TEST_F(RigidbodyTest, ABodyFallsUnderGravityInTheFixedStepAndWritesItsTransform) {
    Rigidbody* falling = MakeBody("Falling", {0, 10, 0}, 0.1f);
    Rigidbody* floating = MakeBody("Floating", {5, 10, 0}, 0.1f);
    floating->useGravity = false;
    Steps(50);  // one second of fixed steps
    EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
    // g t^2 / 2 = 4.905; stepping adds up to one step's worth of fall (4.905 * 51 / 50 = 5.003).
    const float fell = 10.0f - falling->transform()->position().y;
    EXPECT_NEAR(fell, 4.905f, 0.15f);
    EXPECT_FLOAT_EQ(falling->transform()->position().x, 0.0f);
    EXPECT_FLOAT_EQ(floating->transform()->position().y, 10.0f);

    Physics::SetGravity({0, 0, -1});
    Steps(50);
    EXPECT_NEAR(falling->velocity().z, -1.0f, 1e-3f);
    Physics::SetGravity(Physics::DEFAULT_GRAVITY);
}

TEST_F(RigidbodyTest, AMoveByGameCodeCarriesTheBodyWithItsBoundsBeforeTheNextStep) {
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(4, 1, 4));  // top at y = 0.5
    Rigidbody* ball = MakeBody("Ball", {0, 2, 0}, 0.25f);
    Steps(100);
    // Resting on the floor: no gap, no sinking beyond the small margin.
    EXPECT_NEAR(ball->transform()->position().y, 0.75f, 0.02f);

    // Put down above a second floor far away: it lands there, not on stale bounds of the first.
    GameObject* farFloor = GameObject::Create("FarFloor");
    farFloor->transform()->SetLocalPosition({20, -3, 0});
    farFloor->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(4, 1, 4));  // top at y = -2.5
    ball->transform()->SetPosition({20, 0, 0});
    Steps(100);
    EXPECT_NEAR(ball->transform()->position().x, 20.0f, 0.05f);
    EXPECT_NEAR(ball->transform()->position().y, -2.25f, 0.02f);

    // The first floor moved from under the body by game code: it falls.
    floor->transform()->SetLocalPosition({0, -100, 0});
    ball->transform()->SetPosition({0, 2, 0});
    Steps(50);
    EXPECT_LT(ball->transform()->position().y, -1.0f);
}

TEST_F(RigidbodyTest, ShardsLandOnARingSegmentAndFallThroughItsHole) {
    GameObject* ring = GameObject::Create("Ring");
    for (int j = 0; j < 12; ++j) {
        GameObject* part = GameObject::Create(std::to_string(j), ring->transform());
        part->AddComponent<AnnularSectorCollider>(0.5f, 1.6f, 0.25f, 30.0f * j, 30.0f);
    }
    Rigidbody* onRing = MakeBody("OnRing", {0, 1, 1.05f}, 0.05f);
    // Dropped from just above into the hole at the middle of part 0, 0.487 from the axis: inside
    // one hull over the part's whole arc (its chord lies at 0.483), clear of the arc itself.
    const float middle = 15.0f * 3.14159265f / 180.0f;
    Rigidbody* inHole = MakeBody("InHole", {0.487f * std::sin(middle), 0.135f, 0.487f * std::cos(middle)}, 0.004f);
    Steps(100);
    EXPECT_NEAR(onRing->transform()->position().y, 0.125f + 0.05f, 0.02f);
    EXPECT_LT(inHole->transform()->position().y, -1.0f);
    EXPECT_EQ(PhysicsWorld::Get().StaticObstacleCount(), 12);

    // Parts switched off, as on a break-apart, stop holding anything up.
    for (Collider* c : ring->GetComponentsInChildren<Collider>()) c->SetEnabled(false);
    Steps(50);
    EXPECT_LT(onRing->transform()->position().y, -1.0f);
    EXPECT_EQ(PhysicsWorld::Get().StaticObstacleCount(), 0);
}

TEST_F(RigidbodyTest, MoreContactsThanTheSimulationsPoolsHoldAllStillHold) {
    // 600 resting pairs: past both pools (256 contact manifolds, 1024 pair algorithms), so the
    // rest come from the heap and must hold just the same.
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetLocalPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(10, 1, 10));  // top at y = 0
    std::vector<Rigidbody*> balls;
    for (int x = 0; x < 25; ++x)
        for (int z = 0; z < 24; ++z)
            balls.push_back(MakeBody(
                "Ball", {0.3f * static_cast<float>(x) - 3.6f, 0.2f, 0.3f * static_cast<float>(z) - 3.5f}, 0.1f));
    Steps(60);
    int resting = 0;
    for (Rigidbody* ball : balls) resting += std::abs(ball->transform()->position().y - 0.1f) < 0.02f ? 1 : 0;
    EXPECT_EQ(resting, static_cast<int>(balls.size()));
}

TEST_F(RigidbodyTest, ABodySwitchedOnAgainStartsAtRestAndTheLastOneOffEndsTheSimulation) {
    Rigidbody* shard = MakeBody("Shard", {0, 0, 0}, 0.1f);
    shard->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_TRUE(PhysicsWorld::Get().isSimulating());
    EXPECT_GT(shard->transform()->position().x, 0.25f);

    shard->gameObject()->SetActive(false);
    EXPECT_FALSE(PhysicsWorld::Get().isSimulating());
    const glm::vec3 parked = shard->transform()->position();
    Steps(5);
    ExpectNear(shard->transform()->position(), parked, 0.0f, "an inactive body does not move");

    shard->transform()->SetPosition({0, 0, 0});
    shard->gameObject()->SetActive(true);
    ExpectNear(shard->velocity(), glm::vec3(0.0f), 0.0f, "at rest when switched on");
    shard->useGravity = false;
    Steps(5);
    ExpectNear(shard->transform()->position(), glm::vec3(0.0f), 1e-6f, "stays where it was put");

    runtime.UnloadAll();
    EXPECT_FALSE(PhysicsWorld::Get().isSimulating());
    EXPECT_TRUE(PhysicsWorld::Get().Colliders().empty());
}

}  // namespace

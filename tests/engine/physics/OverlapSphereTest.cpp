#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/AnnularSectorCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

constexpr int PARTS = 12;
constexpr float INNER = 0.5f;
constexpr float OUTER = 1.6f;
constexpr float THICKNESS = 0.25f;
constexpr float PROBE = 0.1f;
constexpr float DEG = 3.14159265358979323846f / 180.0f;

// Azimuth from +Z towards +X, as the ring's parts are laid out.
glm::vec3 At(float azimuthDeg, float radius, float y = 0.0f) {
    return {std::sin(azimuthDeg * DEG) * radius, y, std::cos(azimuthDeg * DEG) * radius};
}

std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->gameObject()->name());
    return names;
}

// A ring of twelve 30-degree parts named "0".."11", part j spanning [30j, 30j + 30].
class RingProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ring = GameObject::Create("Ring");
        for (int j = 0; j < PARTS; ++j) {
            GameObject* part = GameObject::Create(std::to_string(j), ring->transform());
            parts.push_back(part->AddComponent<AnnularSectorCollider>(INNER, OUTER, THICKNESS, 30.0f * j, 30.0f));
        }
    }
    std::vector<std::string> Probe(const glm::vec3& p, float radius = PROBE) {
        return Names(Physics::OverlapSphere(p, radius));
    }

    Runtime runtime;
    GameObject* ring = nullptr;
    std::vector<AnnularSectorCollider*> parts;
};

using Found = std::vector<std::string>;

struct ProbeCase {
    const char* what;
    glm::vec3 point;
    Found found;
};

TEST_F(RingProbeTest, FindsExactlyThePartsTheProbeTouches) {
    const float halfTop = THICKNESS * 0.5f;
    // 1.05 * sin(6.56 deg) = 0.12 from the edge at 30 degrees; 1.05 * sin(4.37 deg) = 0.08.
    const ProbeCase cases[] = {
        {"middle of part 0", At(15, 1.05f), {"0"}},
        {"just inside the inner arc", At(45, INNER + 0.02f), {"1"}},
        {"in the hole, reaching the inner arc", At(105, INNER - 0.099f), {"3"}},
        // A convex hull over the 30-degree arc would reach this one (its chord lies at 0.483).
        {"in the hole, out of reach of the arc", At(105, INNER - 0.101f), {}},
        {"near the outer arc", At(75, OUTER - 0.02f), {"2"}},
        {"outside, reaching the outer arc", At(75, OUTER + 0.099f), {"2"}},
        {"outside, out of reach", At(75, OUTER + 0.101f), {}},
        {"on the axis", {0, 0, 0}, {}},
        {"above the ring, reaching its top", At(135, 1.05f, halfTop + 0.099f), {"4"}},
        {"above the ring, out of reach", At(135, 1.05f, halfTop + 0.101f), {}},
        {"below the ring, reaching its bottom", At(135, 1.05f, -halfTop - 0.099f), {"4"}},
        {"0.12 from the edge between 0 and 1", At(30 - 6.56f, 1.05f), {"0"}},
        {"0.08 from the edge between 0 and 1", At(30 - 4.37f, 1.05f), {"0", "1"}},
        {"on the edge between 0 and 1", At(30, 1.05f), {"0", "1"}},
        {"on the edge between 11 and 0", At(0, 1.05f), {"0", "11"}},
        {"on the edge between 5 and 6, in the hole", At(180, INNER - 0.05f), {"5", "6"}},
    };
    for (const ProbeCase& c : cases) EXPECT_EQ(Probe(c.point), c.found) << c.what;

    // A point on a shared edge lies in both closed sectors, even for a vanishing probe.
    EXPECT_EQ(Probe(At(60, 1.05f), 1e-4f), (Found{"1", "2"}));
    EXPECT_EQ(Probe({0, 0, 0}, INNER + 0.01f).size(), static_cast<size_t>(PARTS));
    EXPECT_TRUE(Probe(At(15, 1.05f), -1.0f).empty());
}

TEST_F(RingProbeTest, MovedTurnedAndScaledRingsAreFoundWhereTheyAreInTheSameFrame) {
    // Turning the ring by +30 degrees carries part 11 to world azimuths [0, 30].
    ring->transform()->SetLocalEulerAngles({0, 30, 0});
    EXPECT_EQ(Probe(At(15, 1.05f)), Found{"11"});
    EXPECT_EQ(Probe(At(45, 1.05f)), Found{"0"});

    ring->transform()->SetLocalPosition({0, 0.5f, 0});
    EXPECT_TRUE(Probe(At(45, 1.05f)).empty());
    EXPECT_EQ(Probe(At(45, 1.05f, 0.5f)), Found{"0"});

    // The pulse widens the ring to 1.4 times in x and z.
    ring->transform()->SetLocalScale({1.4f, 1.0f, 1.4f});
    EXPECT_EQ(Probe(At(45, OUTER * 1.4f + 0.099f, 0.5f)), Found{"0"});
    EXPECT_TRUE(Probe(At(45, INNER * 1.4f - 0.101f, 0.5f)).empty());
    EXPECT_EQ(Probe(At(45, INNER * 1.4f - 0.099f, 0.5f)), Found{"0"});

    // A turning parent above the ring moves the parts too.
    GameObject* tower = GameObject::Create("Tower");
    ring->transform()->SetParent(tower->transform(), false);
    tower->transform()->SetLocalEulerAngles({0, 60, 0});
    EXPECT_EQ(Probe(At(105, 1.05f * 1.4f, 0.5f)), Found{"0"});
}

TEST_F(RingProbeTest, SwitchedOffCollidersAndInactiveObjectsAreNotFound) {
    parts[0]->SetEnabled(false);
    EXPECT_TRUE(Probe(At(15, 1.05f)).empty());
    EXPECT_EQ(Probe(At(30, 1.05f)), Found{"1"});

    // Switched on again it is found, after the colliders that stayed on.
    parts[0]->SetEnabled(true);
    EXPECT_EQ(Probe(At(30, 1.05f)), (Found{"1", "0"}));

    parts[2]->gameObject()->SetActive(false);
    EXPECT_TRUE(Probe(At(75, 1.05f)).empty());

    ring->SetActive(false);
    for (int j = 0; j < PARTS; ++j) EXPECT_TRUE(Probe(At(30.0f * j + 15, 1.05f)).empty()) << j;
    ring->SetActive(true);
    EXPECT_EQ(Probe(At(45, 1.05f)), Found{"1"});
    EXPECT_TRUE(Probe(At(75, 1.05f)).empty());  // its own object is still off

    Object::Destroy(parts[1]->gameObject());
    runtime.Frame(0.02);
    EXPECT_TRUE(Probe(At(45, 1.05f)).empty());
}

TEST_F(RingProbeTest, CollidersUnderAnInactiveParentJoinOnlyWhenItIsSwitchedOn) {
    GameObject* spare = GameObject::Create("Spare");
    spare->SetActive(false);
    GameObject* child = GameObject::Create("SpareBox", spare->transform());
    child->transform()->SetLocalPosition({0, 5, 0});
    child->AddComponent<BoxCollider>();
    EXPECT_TRUE(Probe({0, 5, 0}).empty());
    spare->SetActive(true);
    EXPECT_EQ(Probe({0, 5, 0}), Found{"SpareBox"});
}

TEST_F(RingProbeTest, TheTagOfTheFoundPartTellsAnObstacle) {
    parts[3]->gameObject()->SetTag("Obstacle");
    const std::vector<Collider*> found = Physics::OverlapSphere(At(105, 1.05f), PROBE);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0]->CompareTag("Obstacle"));
    const std::vector<Collider*> next = Physics::OverlapSphere(At(135, 1.05f), PROBE);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_FALSE(next[0]->CompareTag("Obstacle"));
}

TEST_F(RingProbeTest, TheFillingOverloadAllocatesNothingOnceWarm) {
    std::vector<Collider*> found;
    found.reserve(PARTS);
    Physics::OverlapSphere({0, 0, 0}, 1.0f, found);
    const long before = testsupport::AllocationCount();
    const int count = Physics::OverlapSphere(At(30, 1.05f), PROBE, found);
    EXPECT_EQ(testsupport::AllocationCount(), before);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Names(found), (Found{"0", "1"}));
}

TEST(ColliderShapeTest, BoxesAndSpheresFollowTheirObjectsTurnAndScale) {
    Runtime runtime;
    // A long thin bar turned 45 degrees about +Y: local +X points along (0.707, 0, -0.707).
    GameObject* bar = GameObject::Create("Bar");
    bar->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(2.0f, 0.2f, 0.2f));
    bar->transform()->SetLocalEulerAngles({0, 45, 0});
    const glm::vec3 along = glm::normalize(glm::vec3(1, 0, -1));
    const glm::vec3 across = glm::normalize(glm::vec3(1, 0, 1));
    EXPECT_EQ(Names(Physics::OverlapSphere(along * 0.9f, 0.1f)), Found{"Bar"});
    // Inside the bar's world-axis bounding box, but 0.8 from the bar itself.
    EXPECT_TRUE(Physics::OverlapSphere(across * 0.9f, 0.1f).empty());

    GameObject* wide = GameObject::Create("Wide");
    wide->transform()->SetLocalPosition({0, 10, 0});
    wide->transform()->SetLocalScale({2, 1, 1});
    wide->AddComponent<BoxCollider>();
    EXPECT_EQ(Names(Physics::OverlapSphere({1.09f, 10, 0}, 0.1f)), Found{"Wide"});
    EXPECT_TRUE(Physics::OverlapSphere({1.11f, 10, 0}, 0.1f).empty());

    // Radius 0.5 at local (0, 1, 0), object scaled by 2: a ball of radius 1 at world (0, 22, 0).
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetLocalPosition({0, 20, 0});
    ball->transform()->SetLocalScale({2, 2, 2});
    ball->AddComponent<SphereCollider>(glm::vec3(0, 1, 0), 0.5f);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 23.09f, 0}, 0.1f)), Found{"Ball"});
    EXPECT_TRUE(Physics::OverlapSphere({0, 23.11f, 0}, 0.1f).empty());

    ball->SetLayer(3);
    EXPECT_TRUE(Physics::OverlapSphere({0, 22, 0}, 0.1f, ~(1 << 3)).empty());
    EXPECT_EQ(Physics::OverlapSphere({0, 22, 0}, 0.1f, 1 << 3).size(), 1u);
}

TEST(ColliderShapeTest, AWideSectorKeepsItsConcaveSideEmpty) {
    Runtime runtime;
    GameObject* half = GameObject::Create("Half");
    half->AddComponent<AnnularSectorCollider>(1.0f, 2.0f, 0.2f, 0.0f, 180.0f);
    // Between the arc's ends, where any convex hull of the half-ring would be solid.
    EXPECT_TRUE(Physics::OverlapSphere({0.3f, 0, 0}, 0.1f).empty());
    EXPECT_EQ(Physics::OverlapSphere({0.95f, 0, 0}, 0.1f).size(), 1u);
    // Past the sector's end edge at azimuth 180 (the -Z side): distance to the edge decides.
    EXPECT_EQ(Physics::OverlapSphere({-0.09f, 0, -1.5f}, 0.1f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({-0.11f, 0, -1.5f}, 0.1f).empty());
}

}  // namespace

/*
 * Checks how object pools fill, hand out, grow and take back copies of a template. The fixture
 * registers two templates, one bare and one carrying a Marker, and the tests compare the returned
 * pointers with the pools' public lists. A pool tells free from used by an object's active state,
 * so the tests switch objects on and off to steer the next request. No frame is run, so every
 * result follows directly from the calls before it.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "game/services/Pool.h"
#include "game/services/PoolComponent.h"

using namespace engine;
using namespace game;

namespace {

class Marker : public Behaviour {};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Templates::Register("PoolTest.Plain", [] {
            GameObject* g = GameObject::Create("Plain");
            // Non-zero coordinates let a test tell the template's own placement from a requested
            // position or a container offset; the container test relies on x being 1.
            g->transform()->SetPosition({1, 2, 3});
            return g;
        });
        Templates::Register("PoolTest.Marked", [] {
            GameObject* g = GameObject::Create("Marked");
            g->AddComponent<Marker>();
            return g;
        });
    }
    const Template* Plain() { return Templates::Find("PoolTest.Plain"); }
    Runtime runtime;
};

}  // namespace

TEST_F(PoolTest, FillsWithInactiveCopiesAndHandsOutTheLowestFreeIndex) {
    Pool pool("Platform", Plain(), 3, false, nullptr);
    ASSERT_EQ(pool.pooledObjects.size(), 3u);
    for (auto& o : pool.pooledObjects) EXPECT_FALSE(o->activeSelf());

    GameObject* first = pool.GetPooledObject(true);
    EXPECT_EQ(first, pool.pooledObjects[0].Get());
    EXPECT_TRUE(first->activeSelf());
    // Index 0 is active and so skipped, which makes index 1 the lowest free one. The requested y
    // of 5 replaces the template's 2.
    EXPECT_EQ(pool.GetPooledObject(glm::vec3(0, 5, 0), true), pool.pooledObjects[1].Get());
    EXPECT_FLOAT_EQ(pool.pooledObjects[1]->transform()->position().y, 5.0f);
    // Takes the third and last copy, so the next two requests meet a full pool.
    pool.GetPooledObject(true);

    EXPECT_EQ(pool.GetPooledObject(true), nullptr) << "growth off and everything in use";
    EXPECT_EQ(pool.GetHierarchyPooledObject(true), nullptr);

    pool.ReturnToPoolEverything();
    EXPECT_EQ(pool.GetPooledObject(true), pool.pooledObjects[0].Get());
}

TEST_F(PoolTest, SizeZeroGrowsOnFirstRequestAndInactiveRequestsRepeat) {
    Pool pool("Grow", Plain(), 0, true, nullptr);
    EXPECT_TRUE(pool.pooledObjects.empty());
    GameObject* a = pool.GetPooledObject(false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(pool.pooledObjects.size(), 1u);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.GetPooledObject(false), a) << "an object handed out inactive is still free";
    EXPECT_EQ(pool.pooledObjects.size(), 1u);
}

TEST_F(PoolTest, HierarchyModeCountsAnObjectUnderAnInactiveParentAsFree) {
    Pool pool("H", Plain(), 1, false, nullptr);
    GameObject* parent = GameObject::Create("Parent");
    GameObject* object = pool.GetPooledObject(true);
    object->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    // The object's own flag is still on, so the plain lookup takes it as in use and, with growth
    // off, returns null. The hierarchy lookup also counts the inactive parent and finds the same
    // object free.
    EXPECT_EQ(pool.GetPooledObject(false), nullptr);
    EXPECT_EQ(pool.GetHierarchyPooledObject(false), object);
}

TEST_F(PoolTest, ContainerPlacementDiffersBetweenFillingAndGrowth) {
    GameObject* container = GameObject::Create("Container");
    container->transform()->SetPosition({10, 0, 0});
    Pool pool("C", Plain(), 1, true, container->transform());
    GameObject* filled = pool.pooledObjects[0].Get();
    EXPECT_EQ(filled->transform()->parent(), container->transform());
    EXPECT_FLOAT_EQ(filled->transform()->position().x, 1.0f) << "initial copies keep the template's world placement";

    // Uses up the one filled copy, so that the next request has to grow the pool.
    pool.GetPooledObject(true);
    GameObject* grown = pool.GetPooledObject(true);
    EXPECT_FLOAT_EQ(grown->transform()->position().x, 11.0f) << "grown copies take it relative to the container";
}

TEST_F(PoolTest, NoTemplateLeavesThePoolEmpty) {
    Pool pool("None", nullptr, 5, true, nullptr);
    EXPECT_TRUE(pool.pooledObjects.empty());
    EXPECT_EQ(pool.GetPooledObject(true), nullptr);
}

TEST_F(PoolTest, ComponentPoolKeepsItsListsAlignedThroughGrowth) {
    PoolComponent<Marker> marked("HitParticle", Templates::Find("PoolTest.Marked"), 2, true, nullptr);
    ASSERT_EQ(marked.pooledComponents.size(), 2u);
    Marker* m = marked.GetPooledComponent(true);
    EXPECT_EQ(m, marked.pooledComponents[0].Get());
    EXPECT_FALSE(m->gameObject()->activeSelf()) << "the caller activates the object itself";
    m->gameObject()->SetActive(true);
    // Both entries must be active before the next request, or it would return an existing
    // component instead of adding index 2 to both lists.
    marked.pooledObjects[1]->SetActive(true);
    Marker* grown = marked.GetPooledComponent(true);
    ASSERT_EQ(marked.pooledObjects.size(), 3u);
    ASSERT_EQ(marked.pooledComponents.size(), 3u);
    EXPECT_EQ(grown->gameObject(), marked.pooledObjects[2].Get());

    PoolComponent<Marker> plain("NoMarker", Plain(), 1, false, nullptr);
    ASSERT_EQ(plain.pooledComponents.size(), 1u);
    EXPECT_EQ(plain.GetPooledComponent(true), nullptr) << "an object without the component gives an empty entry";
}

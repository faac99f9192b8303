/*
 * Exercises the life of game objects and their behaviours, from activation through frames to
 * destruction, and the arithmetic of transforms under moving parents. Recorder behaviours write
 * each hook they receive to one shared journal, which tests compare with the expected sequence
 * after driving the runtime by hand. Templates, activation, enabling and deferred destruction are
 * covered this way. The transform tests compare numbers instead, mostly within a small tolerance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"

using namespace engine;

namespace {

// Shared by all recorders, so that the order of hooks across components shows in one list. It
// outlives each test, and the fixture clears it before the next.
std::vector<std::string> journal;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string label) : label(std::move(label)) {}
    void Awake() override {
        journal.push_back(label + ".Awake");
        // The lookup may return this very component, in which case only the count reveals a
        // sibling. The flag is therefore true when another Recorder is on the object, whether or
        // not that one has had its own Awake yet.
        sawSiblingInAwake = GetComponent<Recorder>() != this || gameObject()->GetComponents<Recorder>().size() > 1;
    }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void FixedUpdate() override { journal.push_back(label + ".FixedUpdate"); }
    void Update() override { journal.push_back(label + ".Update"); }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }

    std::string label;
    bool sawSiblingInAwake = false;
};

class LifecycleTest : public ::testing::Test {
protected:
    // Clearing at set-up drops whatever the previous test left behind, its teardown included.
    void SetUp() override { journal.clear(); }
    Runtime runtime;
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInFrameOrderAndAwakeSeesTheWholeTemplate) {
    Templates::Register("Pair", [] {
        GameObject* g = GameObject::Create("Pair");
        g->AddComponent<Recorder>("a");
        g->AddComponent<Recorder>("b");
        return g;
    });
    // The journal checked below holds the hooks of the copy alone: building the template itself
    // runs no Awake. All components are in place before the first Awake, which is what lets a see
    // b.
    GameObject* pair = Templates::Instantiate(Templates::Find("Pair"));
    EXPECT_EQ(pair->name(), "Pair(Clone)");
    EXPECT_TRUE(pair->GetComponent<Recorder>()->sawSiblingInAwake);
    // Each component gets its Awake and OnEnable together before the next one's turn, not all the
    // Awakes first.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

    journal.clear();
    runtime.Frame(0.02);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}))
        << "FixedUpdate only runs for started behaviours, so the first frame has none";

    journal.clear();
    runtime.Frame(0.02);
    EXPECT_EQ(journal.front(), "a.FixedUpdate");

    journal.clear();
    // A Ref does not keep the object alive: it turns false once the object is destroyed, and
    // IsGone then reports true.
    Ref<GameObject> ref(pair);
    Object::Destroy(pair);
    EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
    runtime.Frame(0.02);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsGone());
    // The frame's ordinary hooks come before the destruction, so only the last four entries are
    // compared. All OnDisable calls come before the first OnDestroy.
    const std::vector<std::string> tail(journal.end() - 4, journal.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsParentsAndAwakeWaitsForActivation) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    // The parent must be inactive before the component is added, as an active object would run
    // Awake at once. The child's own flag stays true; only its state in the hierarchy changes.
    parent->SetActive(false);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(journal.empty()) << "no Awake while inactive";

    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    // A second round of deactivation and activation repeats OnDisable and OnEnable, but Awake runs
    // once in a component's life.
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));

    EXPECT_EQ(GameObject::Find("Child"), child);
    parent->SetActive(false);
    EXPECT_EQ(GameObject::Find("Child"), nullptr) << "Find sees active objects only";
}

TEST_F(LifecycleTest, DisabledBehaviourAwakesButGetsNoUpdate) {
    GameObject* g = GameObject::Create("G");
    // The batch holds activation back until it ends. Without it AddComponent would run Awake and
    // OnEnable at once, before SetEnabled(false) could take effect.
    runtime.BeginActivationBatch();
    auto* r = g->AddComponent<Recorder>("r");
    r->SetEnabled(false);
    runtime.EndActivationBatch();
    runtime.Frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake"}));
    // Enabling runs OnEnable, and Start, held back while the behaviour was disabled, follows in
    // the next frame ahead of its first Update.
    r->SetEnabled(true);
    runtime.Frame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAtTheEndOfTheFrame) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->AddComponent<Recorder>("c");
    Ref<GameObject> childRef(child);
    Object::Destroy(parent);
    Object::Destroy(child);  // destroyed twice in one frame: handled once
    runtime.Frame(0.02);
    EXPECT_FALSE(childRef);
    // The child is reached twice, by its own request and through its parent, and must still get a
    // single OnDestroy.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    GameObject* g = GameObject::Create("G");
    Ref<GameObject> ref(g);
    Object::Destroy(g, 0.1f);
    // Four frames make 0.08 s, short of the 0.1 s delay, and six make 0.12 s, past it. The fifth
    // would land on the limit, where rounding decides, so nothing is checked there.
    for (int i = 0; i < 4; ++i) runtime.Frame(0.02);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 2; ++i) runtime.Frame(0.02);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    GameObject* container = GameObject::Create("Container");
    container->transform()->SetPosition({10, 0, 0});
    container->transform()->SetLocalEulerAngles({0, 90, 0});
    container->transform()->SetLocalScale({2, 2, 2});

    GameObject* kept = GameObject::Create("Kept");
    kept->transform()->SetPosition({1, 2, 3});
    // With true the world placement stays and the local values are worked out anew: under a parent
    // scaled by 2, a world scale of 1 needs a local scale of 0.5.
    kept->transform()->SetParent(container->transform(), true);
    const glm::vec3 p = kept->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(kept->transform()->lossyScale().x, 1, 1e-4);

    GameObject* local = GameObject::Create("Local");
    local->transform()->SetPosition({1, 0, 0});
    // With false the local values stay as they are, so the object jumps in world space.
    local->transform()->SetParent(container->transform(), false);
    EXPECT_NEAR(local->transform()->localPosition().x, 1, 1e-4);
    const glm::vec3 w = local->transform()->position();  // (1,0,0) turned 90 about Y and doubled
    // Doubling gives (2, 0, 0), the turn takes that to (0, 0, -2), and the container's own
    // position adds 10 to x.
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.z, -2, 1e-4);
    EXPECT_EQ(container->transform()->Find("Local"), local->transform());
}

// A world-space placement uses the parent's inverse, kept between calls: it must follow every
// way the parent (or one above it) can move in between.
TEST_F(LifecycleTest, WorldPlacementFollowsEveryMoveAboveIt) {
    GameObject* tower = GameObject::Create("Tower");
    GameObject* ring = GameObject::Create("Ring", tower->transform());
    GameObject* part = GameObject::Create("Part", ring->transform());
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    // An offset and a turn of its own make this parent's matrix differ clearly from the one that
    // ring leaves.
    elsewhere->transform()->SetPosition({-3, 1, 0});
    elsewhere->transform()->SetLocalEulerAngles({0, 45, 0});
    Transform* t = part->transform();
    // The moves run in this order and add up, each starting from the state the one before left.
    // The last changes the parent of part itself, so the loop asks for the parent again each time.
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"ring moves",
         [&] {
             ring->transform()->SetLocalPosition({0, 4, 1});
         }},
        {"ring turns",
         [&] {
             ring->transform()->SetLocalEulerAngles({0, 30, 0});
         }},
        {"ring grows",
         [&] {
             ring->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
         }},
        {"tower turns",
         [&] {
             tower->transform()->Rotate({0, 5, 0});
         }},
        {"tower moves in world space",
         [&] {
             tower->transform()->SetPosition({2, -1, 0});
         }},
        {"ring changes parent", [&] { ring->transform()->SetParent(elsewhere->transform(), false); }},
        {"part changes parent", [&] { part->transform()->SetParent(tower->transform(), true); }},
    };
    for (const auto& [what, move] : moves) {
        t->SetPosition({1, 2, 3});  // the inverse of the parent as it stands is kept
        move();
        const glm::vec3 target(-4.0f, 0.5f, 7.0f);
        // If the inverse kept from before the move were used here, the part would land somewhere
        // other than the target.
        t->SetPosition(target);
        const glm::vec3 p = t->position();
        EXPECT_NEAR(p.x, target.x, 1e-4f) << what;
        EXPECT_NEAR(p.y, target.y, 1e-4f) << what;
        EXPECT_NEAR(p.z, target.z, 1e-4f) << what;
        // The same point is taken from the parent's space to the part's in two ways, here through
        // the transform's methods and below through matrices inverted on the spot. The final 1 in
        // the vec4 makes it a point, so translation counts.
        const glm::vec3 local = t->InverseTransformPoint(t->parent()->TransformPoint({0.5f, 0, 0}));
        const glm::vec3 expected = glm::vec3(glm::inverse(t->localToWorldMatrix()) * t->parent()->localToWorldMatrix() *
                                             glm::vec4(0.5f, 0, 0, 1));
        EXPECT_NEAR(glm::length(local - expected), 0.0f, 1e-4f) << what;
    }
}

TEST(TransformEuler, RoundTripsAndFollowsTheZxyOrder) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 200, 350}, {80, 15, 5}};
    for (const glm::vec3& e : cases) {
        const glm::vec3 back = Transform::QuatToEuler(Transform::EulerToQuat(e));
        const glm::quat q1 = Transform::EulerToQuat(e), q2 = Transform::EulerToQuat(back);
        // Angles may come back as a different triple for the same turn, such as -10 for 350, so
        // rotations are compared. A quaternion and its negative are the same rotation, hence the
        // absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    // Z applies first: a point on +X rolled 90 about Z goes to +Y, then yawing 90 keeps it on +Y.
    const glm::vec3 p = Transform::EulerToQuat({0, 90, 90}) * glm::vec3(1, 0, 0);
    // With the yaw first, the point would go to (0, 0, -1), which a turn about Z leaves in place,
    // and y would be 0.
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
}

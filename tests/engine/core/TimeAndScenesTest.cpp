/*
 * Checks the frame clock and scene loading by driving Runtime::Frame with chosen durations. The
 * time test follows one long frame and two short ones through the delta cap, the time scale and
 * the fixed-step remainder. The scene tests request loads and then look for marker objects by
 * name, because a load shows its result after a frame has run and not at the request.
 */
#include <gtest/gtest.h>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

class FixedCounter : public Behaviour {
public:
    int fixed = 0;
    void FixedUpdate() override {
        ++fixed;
        // Inside a fixed step deltaTime reports the step length, not the length of the frame
        // around it.
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    }
};

// Each scene builds one distinctively named object, so finding that object tells which scene was
// built.
void RegisterTwoScenes() {
    SceneManager::Register(0, "Init", [](Scene&) { GameObject::Create("Loader"); });
    SceneManager::Register(1, "Game", [](Scene&) { GameObject::Create("Tower"); });
}

}  // namespace

TEST(TimeTest, ScaledDeltaIsCappedAtAThirdOfASecondAndFixedStepsCarryOver) {
    Runtime runtime;
    auto* counter = GameObject::Create("C")->AddComponent<FixedCounter>();
    runtime.Frame(0.0);  // starts the counter
    runtime.Frame(1.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    // The capped third of a second holds 0.3333 / 0.02 = 16.67 steps: 16 run and about 0.0133 s is
    // left over.
    EXPECT_EQ(counter->fixed, 16);
    Time::SetTimeScale(0.5f);
    runtime.Frame(0.03);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.015f);
    // Real time ignores both the cap and the scale: 1.0 + 0.03.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.03, 1e-9);
    const int before = counter->fixed;
    // A scaled frame of 0.015 s is shorter than a 0.02 s step, so a step here depends on time
    // carried over from earlier frames.
    runtime.Frame(0.03);  // the two half-steps add up to one
    EXPECT_EQ(counter->fixed - before, 1);
}

TEST(SceneTest, LoadsTakeEffectAtTheEndOfTheFrameAndPersistentObjectsSurvive) {
    Runtime runtime;
    RegisterTwoScenes();
    int changes = 0;
    runtime.activeSceneChanged.Add([&](Scene*, Scene*) { ++changes; });
    EXPECT_TRUE(SceneManager::LoadScene("Init"));
    EXPECT_EQ(GameObject::Find("Loader"), nullptr);
    runtime.Frame(0.02);
    ASSERT_NE(GameObject::Find("Loader"), nullptr);
    // Must be marked before the next load takes effect, or the object would go with its scene.
    SceneManager::DontDestroyOnLoad(GameObject::Find("Loader"));

    EXPECT_TRUE(SceneManager::LoadScene(1));
    runtime.Frame(0.02);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    EXPECT_NE(GameObject::Find("Loader"), nullptr);
    EXPECT_NE(GameObject::Find("Tower"), nullptr);
    EXPECT_EQ(changes, 2);

    LogCapture capture;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene(7));
    runtime.Frame(0.02);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
}

TEST(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    Runtime runtime;
    RegisterTwoScenes();
    auto op = SceneManager::LoadSceneAsync("Game");
    ASSERT_TRUE(op);
    // Set before the first frame, so the load cannot activate in the meantime.
    op->allowSceneActivation = false;
    bool completed = false;
    op->completed.Add([&](AsyncOperation*) { completed = true; });
    for (int i = 0; i < 5; ++i) runtime.Frame(0.02);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("Tower"), nullptr);
    op->allowSceneActivation = true;
    runtime.Frame(0.02);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_NE(GameObject::Find("Tower"), nullptr);
}

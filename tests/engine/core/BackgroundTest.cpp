/*
 * Runs a Runtime through frames in the foreground and in the background and compares what still
 * happens. Timers starts one wait of each sort, all due after one second, while PhaseCounter
 * counts the calls a system gets. The first test goes away for longer than those waits last and
 * then returns, so a timer that kept counting would fire too early. The second sends a low memory
 * notice to two systems and an event handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Every kind of timer the game has: frames, a game-time and a real-time routine wait, a
// delayed call, and the systems' phases.
class Timers : public Behaviour {
public:
    int updates = 0;
    bool gameWaitDone = false, realWaitDone = false, invoked = false;
    std::vector<bool> pauses;

    void Awake() override {
        // Invoke finds its target by this name, so the binding is made in Awake, ahead of the
        // Invoke call in Start.
        BindMethod("Ring", [this] { invoked = true; });
    }
    void Start() override {
        StartCoroutine(GameWait());
        StartCoroutine(RealWait());
        Invoke("Ring", 1.0f);
    }
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

private:
    Routine GameWait() {
        co_await WaitForSeconds{1.0f};
        gameWaitDone = true;
    }
    Routine RealWait() {
        co_await WaitForSecondsRealtime{1.0f};
        realWaitDone = true;
    }
};

struct PhaseCounter : FrameSystem {
    int platformEvents = 0, advances = 0, renders = 0, lowMemory = 0;
    void OnPlatformEvents() override { ++platformEvents; }
    void OnAdvance(float, float) override { ++advances; }
    void OnRender() override { ++renders; }
    void OnLowMemory() override { ++lowMemory; }
};

TEST(BackgroundTest, InTheBackgroundOnlyPlatformEventsRunAndEveryTimerHoldsUntilTheGameIsBack) {
    Runtime runtime;
    PhaseCounter phases;
    runtime.AddSystem(&phases, SystemOrder::Script);
    auto* timers = GameObject::Create("Timers")->AddComponent<Timers>();
    runtime.Frame(0.1);  // starts the timers
    runtime.Frame(0.25);
    runtime.Frame(0.25);
    const double gameTime = Time::time(), unscaledTime = Time::unscaledTime();
    // The counts and times so far are the baseline: the background frames must leave them
    // unchanged.
    const int updates = timers->updates;

    runtime.SetInBackground(true);
    EXPECT_TRUE(runtime.inBackground());
    EXPECT_TRUE(runtime.applicationPaused());
    for (int i = 0; i < 30; ++i) runtime.Frame(0.1);  // three seconds away, each timer due after one
    // Three foreground frames and 30 background ones make 33 platform event calls, while advances
    // and renders stay at the first three.
    EXPECT_EQ(phases.platformEvents, 33);
    EXPECT_EQ(phases.advances, 3);
    EXPECT_EQ(phases.renders, 3);
    EXPECT_EQ(timers->updates, updates);
    EXPECT_FALSE(timers->gameWaitDone);
    EXPECT_FALSE(timers->realWaitDone);
    EXPECT_FALSE(timers->invoked);
    EXPECT_DOUBLE_EQ(Time::time(), gameTime);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), unscaledTime);
    // The last foreground frame lasted 0.25, so this value is the length of the background frames,
    // even though the total above stood still.
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);  // what a script's wait counts
    // Real time keeps running: 0.1 + 0.25 + 0.25 before, and 30 times 0.1 away, give 3.6.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 3.6, 1e-6);

    runtime.SetInBackground(false);
    EXPECT_FALSE(runtime.applicationPaused());
    EXPECT_EQ(timers->pauses, (std::vector<bool>{true, false}));
    // Counted from the frame after the start, the waits had reached 0.5 before the pause. This
    // frame brings them to 0.75, still short of 1, and the next one, of 0.3, to 1.05.
    runtime.Frame(0.25);
    EXPECT_FALSE(timers->realWaitDone) << "under 1 s of real time counted, not over 3";
    EXPECT_FALSE(timers->invoked);
    runtime.Frame(0.3);
    EXPECT_TRUE(timers->gameWaitDone);
    EXPECT_TRUE(timers->realWaitDone);
    EXPECT_TRUE(timers->invoked);
    // The runtime was given a pointer to a local that is destroyed before it, so the system is
    // taken out first.
    runtime.RemoveSystem(&phases);
}

TEST(BackgroundTest, LowMemoryReachesEverySystemAndTheEvent) {
    Runtime runtime;
    PhaseCounter first, second;
    runtime.AddSystem(&first, SystemOrder::Script);
    runtime.AddSystem(&second, SystemOrder::Script);
    int raised = 0;
    runtime.lowMemory.Add([&] { ++raised; });
    runtime.LowMemory();
    EXPECT_EQ(first.lowMemory, 1);
    EXPECT_EQ(second.lowMemory, 1);
    EXPECT_EQ(raised, 1);
    runtime.RemoveSystem(&first);
    runtime.RemoveSystem(&second);
}

}  // namespace

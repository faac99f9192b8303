/*
 * Tests coroutines and delayed calls on a Behaviour by running frames of a chosen length. The
 * Host's routines append to its log as they pass each wait, so the log shows which resumed and in
 * what order. Routines run under the runtime's scheduler but belong to the Host: deactivating or
 * destroying its object ends them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class Host : public Behaviour {
public:
    std::vector<std::string> log;

    Routine Timed(float sec) {
        log.push_back("begin");
        co_await WaitForSeconds{sec};
        log.push_back("frame " + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
    Routine Inner() {
        co_await WaitForSeconds{0.04f};
        log.push_back("inner");
    }
    Routine Outer() {
        // The outer routine goes on only after the inner one has finished, so "inner" is logged
        // first.
        co_await Inner();
        log.push_back("outer");
    }
    Routine Until(bool* flag) {
        // The flag is read through the pointer while the routine waits, so it has to outlive the
        // wait.
        co_await WaitUntil{[flag] { return *flag; }};
        log.push_back("until");
    }
    Routine OnOperation(std::shared_ptr<AsyncOperation> op) {
        co_await op;
        log.push_back("op");
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime{0.1f};
        log.push_back("real");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { host = GameObject::Create("Host")->AddComponent<Host>(); }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) runtime.Frame(dt);
    }
    Runtime runtime;
    Host* host = nullptr;
};

}  // namespace

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenResumesWhenTheTimeIsUp) {
    host->StartCoroutine(host->Timed(0.05f));
    EXPECT_EQ(host->log, std::vector<std::string>{"begin"});
    // Two frames make 0.04 s, short of 0.05, and the third passes it.
    Frames(2, 0.02);
    EXPECT_EQ(host->log.size(), 1u);
    Frames(1, 0.02);  // 0.06 s counted from the frame after the start
    ASSERT_EQ(host->log.size(), 2u);
    EXPECT_EQ(host->log[1], "frame 3");
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndStopCoroutineEndsOne) {
    RoutineHandle h = host->StartCoroutine(host->Forever());
    Frames(2);
    EXPECT_EQ(host->log.size(), 2u);
    // Deactivation ends the routine for good: activating the object again does not bring it back,
    // so the log stays at two ticks.
    host->gameObject()->SetActive(false);
    host->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(host->log.size(), 2u);
    EXPECT_FALSE(runtime.Routines().IsRunning(h));

    h = host->StartCoroutine(host->Forever());
    // The routine has run only to its first wait, so it is stopped before it logs a tick.
    host->StopCoroutine(h);
    Frames(2);
    EXPECT_EQ(host->log.size(), 2u);

    host->gameObject()->SetActive(false);
    LogCapture capture;
    // An inactive object cannot start a routine: the handle tests false and one warning is logged.
    EXPECT_FALSE(host->StartCoroutine(host->Forever()));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST_F(RoutineTest, WaitsOnAnotherRoutineAConditionAnOperationAndRealTime) {
    host->StartCoroutine(host->Outer());
    bool flag = false;
    host->StartCoroutine(host->Until(&flag));
    auto op = std::make_shared<AsyncOperation>();
    host->StartCoroutine(host->OnOperation(op));
    Time::SetTimeScale(0.0f);
    host->StartCoroutine(host->Realtime());
    // Six frames add up to 0.12 s of real time, enough for the 0.1 s wait, while the inner
    // routine's 0.04 s of game time has not begun to pass.
    Frames(6, 0.02);
    EXPECT_EQ(host->log, std::vector<std::string>{"real"}) << "game time stands still at time scale 0";
    Time::SetTimeScale(1.0f);
    Frames(3, 0.02);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real", "inner", "outer"}));
    flag = true;
    op->Complete();
    // Both conditions hold before this frame, so both routines resume in it, in the order they
    // were started.
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real", "inner", "outer", "until", "op"}));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    host->StartCoroutine(host->Forever());
    Object::Destroy(host->gameObject());
    // The object goes at the end of this frame, and its routine with it.
    Frames(1);
    EXPECT_EQ(runtime.Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, DelayedCallsByName) {
    int calls = 0;
    host->BindMethod("Ping", [&] { ++calls; });
    host->Invoke("Ping", 0.05f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    Frames(2, 0.02);
    EXPECT_EQ(calls, 0);
    Frames(1, 0.02);
    EXPECT_EQ(calls, 1);
    host->InvokeRepeating("Ping", 0.0f, 0.04f);
    // Over 0.10 s the calls due at 0, 0.04 and 0.08 s are made and the one at 0.12 is not, so the
    // count goes from 1 to 4.
    Frames(5, 0.02);
    EXPECT_EQ(calls, 4);
    host->CancelInvoke("Ping");
    Frames(5, 0.02);
    EXPECT_EQ(calls, 4);

    LogCapture capture;
    // A name that was never bound leads to one warning rather than a call.
    host->Invoke("Missing", 0.0f);
    Frames(2);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

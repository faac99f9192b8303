/*
 * Lends a fake GL context from the test thread to a worker and back, checking which thread asks
 * for each switch and when steps run. Each test hands the fake's switch function to the loan, then
 * calls Lend with a step that returns true while work is left, and Reclaim to get the context
 * back. The fake logs requests and tracks the holding thread under one mutex, since both threads
 * reach it.
 */
#include "engine/backend/sdl/GlContextLoan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// A context that is current on at most one thread, as GL's is, and says who asked for what.
struct FakeContext {
    struct Call {
        std::thread::id thread;
        bool current;
    };
    std::mutex mutex;
    std::vector<Call> calls;
    // Starts as the constructing thread, so a loan has to release here before a worker can bind.
    std::thread::id holder = std::this_thread::get_id();
    bool failRelease = false;
    bool failWorkerBind = false;

    // The returned function keeps a pointer to this object, so the tests declare the context
    // before the loan and it is destroyed after it.
    GlContextLoan::Switch Switch() {
        return [this](bool current) {
            std::lock_guard lock(mutex);
            const std::thread::id self = std::this_thread::get_id();
            // Logged before the outcome is known, so refused requests count too: exactly four
            // calls means no failed attempt or retry.
            calls.push_back({self, current});
            if (!current) {
                if (failRelease || holder != self) return false;
                holder = {};
                return true;
            }
            if (holder != std::thread::id{}) return false;  // still current elsewhere
            // Refuses every thread but the owner, so the context can still be taken back after the
            // worker fails.
            if (failWorkerBind && self != owner) return false;
            holder = self;
            return true;
        };
    }
    bool HeldHere() {
        std::lock_guard lock(mutex);
        return holder == owner;
    }
    const std::thread::id owner = std::this_thread::get_id();
};

// Gives up after 5000 sleeps of 1 ms, at least five seconds, without failing; the caller's own
// checks must catch a counter that fell short.
void WaitFor(const std::atomic<int>& counter, int atLeast) {
    for (int i = 0; i < 5000 && counter.load() < atLeast; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(GlContextLoanTest, TheStepsRunOnTheWorkerWithTheContextAndItComesBack) {
    FakeContext context;
    GlContextLoan loan;
    loan.SetSwitch(context.Switch());
    std::atomic<int> done{0};
    std::atomic<bool> onWorker{true};
    const std::thread::id here = std::this_thread::get_id();
    ASSERT_TRUE(loan.Lend([&] {
        if (std::this_thread::get_id() == here) onWorker = false;
        // Returns true at 1 and 2, then false at 3, which ends the work.
        return ++done < 3;
    }));
    EXPECT_TRUE(loan.lent());
    // Reclaiming earlier could stop the worker before its third step.
    WaitFor(done, 3);
    ASSERT_TRUE(loan.Reclaim());
    EXPECT_FALSE(loan.lent());
    EXPECT_EQ(done.load(), 3) << "the steps end when one says nothing is left";
    EXPECT_TRUE(onWorker);
    EXPECT_TRUE(context.HeldHere());
    // Let go here, taken and let go on the worker, taken back here.
    ASSERT_EQ(context.calls.size(), 4u);
    EXPECT_EQ(context.calls[0].thread, here);
    EXPECT_FALSE(context.calls[0].current);
    EXPECT_NE(context.calls[1].thread, here);
    EXPECT_TRUE(context.calls[1].current);
    EXPECT_FALSE(context.calls[2].current);
    EXPECT_EQ(context.calls[3].thread, here);
    EXPECT_TRUE(context.calls[3].current);
    EXPECT_TRUE(loan.Reclaim()) << "nothing lent: back at once";
    EXPECT_EQ(context.calls.size(), 4u);
}

TEST(GlContextLoanTest, ReclaimWaitsForTheStepInProgressAndStartsNoOther) {
    FakeContext context;
    GlContextLoan loan;
    loan.SetSwitch(context.Switch());
    std::atomic<int> started{0}, finished{0};
    ASSERT_TRUE(loan.Lend([&] {
        ++started;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++finished;
        return true;  // never out of work
    }));
    WaitFor(started, 1);
    ASSERT_TRUE(loan.Reclaim());
    EXPECT_EQ(finished.load(), started.load()) << "a step is never cut off";
    const int after = started.load();
    // Longer than one 20 ms step, so a worker still running would have started another.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(started.load(), after);
    EXPECT_TRUE(context.HeldHere());
}

TEST(GlContextLoanTest, WhereTheContextCannotMoveTheStepsWaitForThisThread) {
    struct Case {
        const char* what;
        bool failRelease, failWorkerBind;
        bool lends;
    };
    const Case cases[] = {
        {"this thread cannot let go", true, false, false},
        {"the worker cannot take it", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeContext context;
        context.failRelease = c.failRelease;
        context.failWorkerBind = c.failWorkerBind;
        GlContextLoan loan;
        loan.SetSwitch(context.Switch());
        std::atomic<int> steps{0};
        // The step asks for more work up to its hundredth run, so a zero count shows it never ran,
        // not that it finished early.
        EXPECT_EQ(loan.Lend([&] { return ++steps < 100; }), c.lends);
        EXPECT_TRUE(loan.Reclaim());
        EXPECT_EQ(steps.load(), 0);
        EXPECT_TRUE(context.HeldHere());
    }
    GlContextLoan unswitched;
    EXPECT_FALSE(unswitched.Lend([] { return false; })) << "no switch, nothing to lend";
}

}  // namespace

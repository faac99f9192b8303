#include "engine/backend/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::FramePacer;

// Plays frames on a made-up clock: each frame works `workSec`, then swaps for `swapSec` (a
// display with vsync holds the swap until its next refresh), then sleeps what the pacer says.
struct Display {
    double refreshSec = 0.0;  // 0: presents at once
    double workSec = 0.0;
    double swapSec = 0.0;  // what a swap costs besides the wait for the refresh

    struct Run {
        std::vector<double> starts;  // of each frame
        bool slept = false;          // whether the pacer ever asked for a wait
    };
    Run Play(FramePacer& pacer, int frames) const {
        Run run;
        double now = 0.0;
        for (int i = 0; i < frames; ++i) {
            run.starts.push_back(now);
            now += workSec;
            const double swapStart = now;
            now += swapSec;
            if (refreshSec > 0.0) now = (static_cast<long long>(now / refreshSec) + 1) * refreshSec;
            const double wait = pacer.AfterPresent(now, now - swapStart);
            EXPECT_GE(wait, 0.0);
            if (wait > 0.0) run.slept = true;
            now += wait;
        }
        return run;
    }
};

TEST(FramePacerTest, KeepsToTheRefreshOnlyWhereTheDisplayDoesNot) {
    constexpr double HZ60 = 1.0 / 60.0;
    struct Case {
        const char* what;
        double pacerHz;
        Display display;
        double expectedPeriod;  // mean frame time over the run
        bool slept;             // whether the pacer ever asked for a wait
    };
    const Case cases[] = {
        {"no vsync, a fast frame: paced to 60 Hz", 0.0, {0.0, 0.002, 0.0005}, HZ60, true},
        {"no vsync, the refresh the display names", 144.0, {0.0, 0.001, 0.0}, 1.0 / 144.0, true},
        {"no vsync, a slow frame: never waits, never catches up", 60.0, {0.0, 0.030, 0.001}, 0.031, false},
        {"vsync at 60 Hz: the display paces", 60.0, {HZ60, 0.002, 0.0}, HZ60, false},
        {"vsync a little faster than the nominal 60 Hz", 60.0, {1.0 / 60.05, 0.002, 0.0}, 1.0 / 60.05, false},
        {"vsync at 144 Hz", 144.0, {1.0 / 144.0, 0.001, 0.0}, 1.0 / 144.0, false},
        {"vsync with a slow frame: one refresh in two", 60.0, {HZ60, 0.020, 0.0}, 2.0 * HZ60, false},
        {"no vsync, a slow copy to the display (Xvfb)", 60.0, {0.0, 0.003, 0.006}, HZ60, true},
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.pacerHz);
        const Display::Run run = c.display.Play(pacer, 600);
        const std::vector<double>& starts = run.starts;
        const double mean = (starts.back() - starts[100]) / static_cast<double>(starts.size() - 101);
        EXPECT_NEAR(mean, c.expectedPeriod, c.expectedPeriod * 0.01) << c.what;
        EXPECT_EQ(run.slept, c.slept) << c.what;
    }
}

TEST(FramePacerTest, AnIdleLoopWithNothingSwappedIsPacedToo) {
    FramePacer pacer(60.0);
    double now = 0.0;
    double total = 0.0;
    for (int i = 0; i < 120; ++i) {
        now += 0.0001;  // the frame's work; in the background nothing is presented
        const double wait = pacer.AfterPresent(now, 0.0);
        now += wait;
        total += wait;
    }
    EXPECT_NEAR(now, 120.0 / 60.0, 1.0 / 60.0);
    EXPECT_GT(total, 1.9);
}

}  // namespace

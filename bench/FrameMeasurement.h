/*
 * Steps an already loaded runtime once per benchmark iteration, timing only the Frame call, then
 * sorts the times and publishes percentiles through the benchmark's counters. The scene must have
 * started before the call, because ring counting hooks onto the player instance that exists at
 * that moment.
 */
#pragma once

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/gameplay/PlayerController.h"
#include "support/AllocationCounter.h"

namespace benchsupport {

// Runs one game frame per benchmark iteration and reports the frame time's median, 99th
// percentile and maximum, the rings smashed meanwhile and heap allocations per frame.
inline void MeasureFrames(benchmark::State& state, engine::Runtime& runtime, double frameDt) {
    int smashed = 0;
    if (game::PlayerController::instance)
        game::PlayerController::instance->onPlayerDestructPlatform.Add([&smashed](game::Platform*) { ++smashed; });
    std::vector<double> frameMs;
    // Reserved before the allocation count is read, so storing up to 200000 frame times adds no
    // allocations to the measured loop.
    frameMs.reserve(200000);
    const long allocationsBefore = testsupport::AllocationCount();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        runtime.Frame(frameDt);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const long allocations = testsupport::AllocationCount() - allocationsBefore;
    if (frameMs.empty()) return;
    std::sort(frameMs.begin(), frameMs.end());
    // The rank is cut to a whole index: of 3000 sorted frames, 0.99 * 2999 = 2969.01 reads index
    // 2969.
    auto at = [&](double q) { return frameMs[static_cast<size_t>(q * static_cast<double>(frameMs.size() - 1))]; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = frameMs.back();
    state.counters["rings"] = smashed;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frameMs.size());
}

}  // namespace benchsupport

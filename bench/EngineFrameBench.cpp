// Frames of the bare engine: an empty scene, and 500 objects with an Update hook that
// moves them. Reports heap allocations per frame next to the time.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "support/AllocationCounter.h"

namespace {

class Spinner : public engine::Behaviour {
public:
    void Update() override { transform()->Rotate({0.0f, 60.0f * engine::Time::deltaTime(), 0.0f}); }
};

void RunFrames(benchmark::State& state, int objectCount) {
    engine::Runtime runtime;
    for (int i = 0; i < objectCount; ++i) engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
    for (int i = 0; i < 10; ++i) runtime.Frame(1.0 / 120.0);  // warm up: Start, first fixed steps
    const long before = testsupport::AllocationCount();
    long frames = 0;
    for (auto _ : state) {
        runtime.Frame(1.0 / 120.0);
        ++frames;
    }
    state.counters["allocs/frame"] =
        frames ? static_cast<double>(testsupport::AllocationCount() - before) / static_cast<double>(frames) : 0.0;
}

void BM_EmptySceneFrame(benchmark::State& state) { RunFrames(state, 0); }
void BM_FiveHundredUpdatesFrame(benchmark::State& state) { RunFrames(state, 500); }

}  // namespace

BENCHMARK(BM_EmptySceneFrame);
BENCHMARK(BM_FiveHundredUpdatesFrame);
BENCHMARK_MAIN();

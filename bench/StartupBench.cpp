// Work the first scene does before its first frame, on its own: parsing the shipped level
// database (the file every run reads at start).
#include <benchmark/benchmark.h>

#include "engine/core/Assets.h"
#include "game/gameplay/LevelDatabase.h"

namespace {

void BM_LevelDatabaseLoad(benchmark::State& state) {
    const std::string previousRoot = engine::Assets::Root();
    engine::Assets::SetRoot(RINGFALL_ASSETS_DIR);
    for (auto _ : state) {
        game::LevelDatabase db = game::LevelDatabase::LoadFromAsset();
        benchmark::DoNotOptimize(db.levels.data());
    }
    engine::Assets::SetRoot(previousRoot);
}

}  // namespace

BENCHMARK(BM_LevelDatabaseLoad)->Unit(benchmark::kMillisecond);

// Frames of the development scene while the ball drives down without stopping: the tower
// rebuilding from its pool, rings flying apart, splashes, trails, the combo meter. Reports
// the frame time's median, 99th percentile and maximum, and heap allocations per frame
// after warm-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "FrameMeasurement.h"
#include "LongLevelAssets.h"
#include "content/DevScene.h"
#include "content/GameContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessAudioDevice.h"
#include "engine/backend/headless/HeadlessEvents.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/PlayerController.h"
#include "support/AllocationCounter.h"

namespace {

void BM_DevSceneDescentFrame(benchmark::State& state) {
    constexpr double DT = 1.0 / 60.0;
    const benchsupport::LongLevelRun assets("bench", 3000);
    {
        engine::Runtime runtime;
        engine::HeadlessEvents events;
        benchsupport::Holding holding;
        runtime.AddSystem(&events, engine::SystemOrder::PlatformInput);
        runtime.AddSystem(&holding, engine::SystemOrder::Script);
        engine::AudioSystem audio(engine::HeadlessAudioDevice::Create());
        runtime.AddSystem(&audio, engine::SystemOrder::Audio);
        engine::UiSystem ui;
        runtime.AddSystem(&ui, engine::SystemOrder::Ui);
        engine::EffectsSystem::Ensure();
        content::RegisterGameContent();
        content::DevScene::SetLevelNumber(1);
        engine::SceneManager::LoadScene(content::DevScene::SCENE_NAME);
        for (int i = 0; i < 120; ++i) runtime.Frame(DT);  // the scene loads and starts
        holding.hold = true;
        for (int i = 0; i < 600; ++i) runtime.Frame(DT);  // the ring pool grows to its steady size

        benchsupport::MeasureFrames(state, runtime, DT);
        runtime.RemoveSystem(&ui);
        runtime.UnloadAll();
    }
}

}  // namespace

// 3000 frames: 50 s of play, about a thousand rings smashed.
BENCHMARK(BM_DevSceneDescentFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

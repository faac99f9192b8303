// Frames of the full Game scene during a run: the ball driving down a long level, the tower
// rebuilding from its pool, the HUD's progress bar and score changing with every ring, the
// wallet reading the balance from the preferences every frame, and the UI draw list built.
// Reports the frame time's median, 99th percentile and maximum, and heap allocations per
// frame after warm-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "FrameMeasurement.h"
#include "LongLevelAssets.h"
#include "content/GameContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessAudioDevice.h"
#include "engine/backend/headless/HeadlessEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/gameplay/PlayerController.h"
#include "support/AllocationCounter.h"

namespace {

void BM_GameSceneRunFrame(benchmark::State& state) {
    constexpr double DT = 1.0 / 60.0;
    const benchsupport::LongLevelRun assets("gamebench", 3000);
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetInt("PrivacyAccepted", 1);
    engine::PlayerPrefs::SetInt("SaveCoin", 480);
    {
        engine::Runtime runtime;
        engine::HeadlessEvents events;
        benchsupport::Holding holding;
        runtime.AddSystem(&events, engine::SystemOrder::PlatformInput);
        runtime.AddSystem(&holding, engine::SystemOrder::Script);
        engine::AudioSystem audio(engine::HeadlessAudioDevice::Create());
        runtime.AddSystem(&audio, engine::SystemOrder::Audio);
        engine::EventSystem eventSystem;
        runtime.AddSystem(&eventSystem, engine::SystemOrder::EventSystem);
        engine::UiSystem ui;
        runtime.AddSystem(&ui, engine::SystemOrder::Ui);
        engine::EffectsSystem::Ensure();
        content::RegisterGameContent();
        engine::SceneManager::LoadScene("Game");
        for (int i = 0; i < 60; ++i) runtime.Frame(DT);
        if (engine::GameObject* tap = engine::EventSystem::FindButtonByName("TapToPlayButton"))
            tap->GetComponent<engine::Button>()->onClick.Raise();
        holding.hold = true;
        for (int i = 0; i < 900; ++i) runtime.Frame(DT);  // pools and text layouts reach their steady size

        benchsupport::MeasureFrames(state, runtime, DT);
        runtime.RemoveSystem(&ui);
        runtime.RemoveSystem(&eventSystem);
        runtime.UnloadAll();
    }
    engine::PlayerPrefs::DeleteAll();
}

}  // namespace

// 3000 frames: 50 s of play, about a thousand rings smashed.
BENCHMARK(BM_GameSceneRunFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

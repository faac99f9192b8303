#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/SharedAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/HeadlessAudioDevice.h"
#include "engine/backend/headless/HeadlessEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/LevelDatabase.h"
#include "game/services/SceneLoader.h"
#include "game/ui/UIController.h"
#include "sdk/Adverts.h"

namespace scenetest {

constexpr double DT = 1.0 / 60.0;

// Holds the pointer for play (as Space does) while `hold` is set.
class Holding : public engine::FrameSystem {
public:
    void OnPlatformEvents() override { engine::Input::SetKey(engine::KeyCode::Space, hold); }
    bool hold = false;
};

// The real Game scene on a manual clock, over a level database the test writes. Every level
// uses the first ring type (8 parts); the shared database is restored afterwards.
class GameSceneFixture : public ::testing::Test {
protected:
    static constexpr int PARTS = 8;

    GameSceneFixture() {
        engine::PlayerPrefs::DeleteAll();
        engine::Input::Reset();
        engine::Time::SetTimeScale(1.0f);
        engine::Random::InitState(11);
        game::SceneLoader::ResetForTests();
        sdk::Adverts::ResetForTests();
        runtime.AddSystem(&events, engine::SystemOrder::PlatformInput);
        runtime.AddSystem(&holding, engine::SystemOrder::Script);
        runtime.AddSystem(&audio, engine::SystemOrder::Audio);
        engine::EffectsSystem::Ensure();
        content::RegisterGameContent();
        database = content::SharedAssets::Levels();
        saved = *database;
    }
    ~GameSceneFixture() override {
        runtime.UnloadAll();
        runtime.RemoveSystem(&holding);
        runtime.RemoveSystem(&events);
        *database = saved;
        engine::Time::SetTimeScale(1.0f);
        engine::Input::Reset();
        game::SceneLoader::ResetForTests();
        sdk::Adverts::ResetForTests();
    }

    static std::vector<std::uint8_t> Ring(std::uint8_t value) { return std::vector<std::uint8_t>(PARTS, value); }
    // `count` levels of `rings` rings each, every part `value` (0 breakable, 1 obstacle).
    void SetLevels(int count, int rings, std::uint8_t value) {
        database->levels.clear();
        for (int i = 0; i < count; ++i) {
            game::Level level;
            level.levelPlatformTypeID = 0;
            for (int r = 0; r < rings; ++r) level.levelPlatformsData.emplace_back(Ring(value));
            database->levels.push_back(level);
        }
        database->Init();
    }

    void LoadGame() {
        engine::SceneManager::LoadScene("Game");
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(DT);
    }
    void Run(double seconds) { Frames(static_cast<int>(seconds / DT + 0.5)); }

    static engine::GameObject* Object(const std::string& name) { return engine::GameObject::Find(name); }
    static bool Shown(const std::string& name) { return engine::GameObject::Find(name) != nullptr; }
    static std::string TextOf(const std::string& name) {
        engine::GameObject* g = engine::GameObject::Find(name);
        engine::Text* t = g ? g->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // Presses a button as the player would: its click handlers run (false when it is not shown).
    static bool Click(const std::string& name) {
        engine::GameObject* g = engine::EventSystem::FindButtonByName(name);
        engine::Button* b = g ? g->GetComponent<engine::Button>() : nullptr;
        if (!b || !b->IsInteractable()) return false;
        b->onClick.Raise();
        return true;
    }
    static game::GameController* Flow() { return game::GameController::instance; }
    static game::UIController* Ui() { return engine::GameObject::FindObjectOfType<game::UIController>(); }

    // Tap to play, then hold until the run ends in a win or a loss (or `maxSeconds` pass).
    void PlayUntilOver(double maxSeconds = 10.0) {
        ASSERT_TRUE(Click("TapToPlayButton"));
        Frames(1);
        holding.hold = true;
        for (int i = 0; i < static_cast<int>(maxSeconds / DT); ++i) {
            runtime.Frame(DT);
            if (Shown("WinPanel") || Shown("GameOverPanel")) break;
        }
        holding.hold = false;
        Frames(1);
    }

    // The game-over panel takes touches once it shows, a moment after the hit.
    void UntilThePanelShows() { Run(game::UIController::GAME_OVER_PANEL_DELAY_SEC + DT); }

    engine::Runtime runtime;
    engine::HeadlessEvents events;
    Holding holding;
    engine::AudioSystem audio{engine::HeadlessAudioDevice::Create()};
    std::shared_ptr<game::LevelDatabase> database;
    game::LevelDatabase saved;
};

}  // namespace scenetest

/*
 * Tests the global pause switch: its state, the time scale, paused tweens and the listeners told
 * about a change. SetPause takes the new state and whether to tell the listeners, and application
 * pauses, scene loads, the pause key and the panel's resume button all end in the same state. Two
 * listeners record what they hear in one shared list, which the tests compare as a whole to check
 * order and number. The manager must exist before any call, so the fixture's constructor creates
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/ui/PauseManager.h"
#include "game/ui/PausePanel.h"
#include "tween/Tweens.h"

using namespace engine;
using game::PauseManager;

namespace {

class PauseManagerTest : public ::testing::Test {
protected:
    Runtime runtime;
    std::vector<std::string> told;

    PauseManagerTest() {
        tween::Tweens::Init();
        GameObject::Create("PauseManager")->AddComponent<PauseManager>();
        // The first listener also records PauseState as it stands during the call, which reveals
        // whether the state changes before or after the listeners run.
        PauseManager::OnPauseStateChanged().Add([this](bool state) {
            told.push_back(std::string("first ") + (state ? "true" : "false") + " saw " +
                           (PauseManager::PauseState() ? "true" : "false"));
        });
        PauseManager::OnPauseStateChanged().Add(
            [this](bool state) { told.push_back(state ? "second true" : "second false"); });
    }
    ~PauseManagerTest() override {
        // Objects are unloaded while the fixture's members still exist, since the listeners
        // capture this. The time scale is global and would otherwise stay at 0 for the next test.
        runtime.UnloadAll();
        Time::SetTimeScale(1.0f);
    }
};

TEST_F(PauseManagerTest, ListenersAreToldInOrderBeforeTheStateChanges) {
    PauseManager::SetPause(true, true);
    EXPECT_TRUE(PauseManager::PauseState());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // "saw false" during a change to true means that the listeners run first and that PauseState
    // still gives the old value to them.
    EXPECT_EQ(told, (std::vector<std::string>{"first true saw false", "second true"}));
    told.clear();
    PauseManager::TogglePause();
    EXPECT_FALSE(PauseManager::PauseState());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(told, (std::vector<std::string>{"first false saw true", "second false"}));
}

TEST_F(PauseManagerTest, QuietPauseFreezesTimeAndTweensAndASecondPauseDoesNothing) {
    float value = 0.0f;
    tween::TweenHandle fade = tween::Tweens::Value(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; });
    PauseManager::SetPause(true, false);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(tween::Tweens::IsPaused(fade));
    // This call asks for the listeners to be told, but the game is already paused, so it must
    // return without telling them.
    PauseManager::SetPause(true, true);
    EXPECT_TRUE(told.empty());
    PauseManager::SetPause(false, false);
    EXPECT_FALSE(tween::Tweens::IsPaused(fade));
}

TEST_F(PauseManagerTest, BackgroundPausesAndComingBackReleases) {
    runtime.SetApplicationPaused(true);
    EXPECT_TRUE(PauseManager::PauseState());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    runtime.SetApplicationPaused(false);
    EXPECT_FALSE(PauseManager::PauseState());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // One round trip gives two entries per change, first listener before second, and no repeats.
    EXPECT_EQ(told, (std::vector<std::string>{"first true saw false", "second true", "first false saw true",
                                              "second false"}));

    // Already paused when the game goes to the background: it comes out released.
    PauseManager::SetPause(true, false);
    runtime.SetApplicationPaused(true);
    EXPECT_FALSE(PauseManager::PauseState());
}

TEST_F(PauseManagerTest, BackgroundReleasesATimeScaleSetElsewhere) {
    // The HUD's own pause menu sets the time scale itself.
    Time::SetTimeScale(0.0f);
    runtime.SetApplicationPaused(true);
    runtime.SetApplicationPaused(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PauseManagerTest, LoadingASceneReleasesThePause) {
    SceneManager::Register(0, "PauseTestScene", [](Scene&) {});
    // The service must survive the load to hear it.
    SceneManager::DontDestroyOnLoad(PauseManager::instance->gameObject());
    PauseManager::SetPause(true, true);
    // Drops the entries from pausing, so that the list holds only what the scene load causes.
    told.clear();
    SceneManager::LoadScene(0);
    // The load is given one frame to take effect before the state is read.
    runtime.Frame(0.02);
    EXPECT_FALSE(PauseManager::PauseState());
    EXPECT_EQ(told, (std::vector<std::string>{"first false saw true", "second false"}));
}

TEST_F(PauseManagerTest, PausePanelShowsWhilePausedAndItsResumeReleases) {
    // The view is a separate object from the one carrying the PausePanel component, so hiding the
    // view does not switch off the component that has to show it again.
    GameObject* panel = GameObject::Create("PausePanelView");
    panel->SetActive(false);
    auto* pausePanel = GameObject::Create("PausePanel")->AddComponent<game::PausePanel>();
    pausePanel->pausePanel = Ref<GameObject>(panel);
    PauseManager::SetPause(true, true);
    EXPECT_TRUE(panel->activeSelf());
    pausePanel->ResumeButton();
    EXPECT_FALSE(PauseManager::PauseState());
    EXPECT_FALSE(panel->activeSelf());

    // With the component's own object inactive, a pause may not open the view, even though the
    // listeners are told.
    pausePanel->gameObject()->SetActive(false);
    PauseManager::SetPause(true, true);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace

TEST_F(PauseManagerTest, ThePauseKeyOrAControllersStartTogglesThePause) {
    // The first press pauses and the second releases. The frame with the key coming up must leave
    // the state alone, or each press would undo itself.
    for (const bool expected : {true, false}) {
        Input::BeginFrame();
        Input::SetKey(KeyCode::Pause, true);
        // The clock is stopped after the first press, so this frame must still react to the key
        // while the time scale is 0.
        runtime.Frame(0.02);
        EXPECT_EQ(PauseManager::PauseState(), expected);
        Input::BeginFrame();
        Input::SetKey(KeyCode::Pause, false);
        runtime.Frame(0.02);
        EXPECT_EQ(PauseManager::PauseState(), expected) << "only the press toggles";
    }
    EXPECT_EQ(told, (std::vector<std::string>{"first true saw false", "second true", "first false saw true",
                                              "second false"}));
}

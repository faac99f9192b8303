#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Scene;
}

namespace game {

// The pause service: freezes or releases game time and every tween, and tells its listeners.
// The application going to the background pauses; coming back or any scene change releases.
class PauseManager : public engine::Behaviour {
public:
    static PauseManager* instance;

    PauseManager() = default;
    PauseManager(const PauseManager&) = delete;
    PauseManager& operator=(const PauseManager&) = delete;

    // Becomes the instance.
    void Awake() override;
    // Listens to active-scene changes while active.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    // The Pause key (a game controller's Start button) toggles the pause, listeners told.
    void Update() override;

    // Same state again: nothing at all. Listeners run before the state changes.
    static void SetPause(bool state, bool useCustomCallbacks);
    static void TogglePause();
    static void CustomPauseMethods();
    static void CustomResumeMethods();

    // The listeners (true = paused), in the order they were added. Without a service, an
    // empty list nobody raises.
    static engine::Event<bool>& OnPauseStateChanged();
    static bool PauseState();
    // This service's own listeners (OnPauseStateChanged is the instance's).
    engine::Event<bool>& pauseStateChanged() { return onPauseStateChanged; }

private:
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);

    engine::Event<bool> onPauseStateChanged;
    bool pauseState = false;
    int sceneHandler = 0;
};

}  // namespace game
